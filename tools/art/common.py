"""Shared pieces of the artwork generator: output paths, the palette, fonts,
deterministic noise and a few picture helpers (glowing text, gradients,
vignettes). Every random choice goes through a seeded generator, so that a
re-run writes the same files."""

import math
import os

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
DATA = os.path.join(ROOT, "data")
ICON_PATH = os.path.join(ROOT, "platform", "sdl", "icon.png")
# The desktop's icons, in the hicolor theme's layout under dist/icons/.
DESKTOP_ICON_SIZES = (48, 64, 128, 256)
APP_ID = "org.velorin.Velorin"
# The page's icons, named by its web app manifest (platform/web/).
WEB_ICON_SIZES = (192, 512)


def desktop_icon_path(size):
    return os.path.join(ROOT, "dist", "icons", "hicolor", "%dx%d" % (size, size), "apps", APP_ID + ".png")


def web_icon_path(size):
    return os.path.join(ROOT, "platform", "web", "icons", "velorin-%d.png" % size)


WIDTH, HEIGHT = 1280, 720

# One palette for the whole game: luminous colours on deep blue.
DEEP = (5, 9, 24)
NAVY = (12, 22, 58)
INDIGO = (26, 30, 88)
CYAN = (70, 232, 255)
TEAL = (40, 200, 190)
MAGENTA = (255, 72, 196)
VIOLET = (150, 100, 255)
GOLD = (255, 206, 84)
WHITE = (236, 248, 255)
HUD_YELLOW = (255, 226, 0)   # the play screen's caption colour

FONT_DIR = "/usr/share/fonts/truetype/dejavu"
FONTS = {
    "sans": os.path.join(FONT_DIR, "DejaVuSans.ttf"),
    "bold": os.path.join(FONT_DIR, "DejaVuSans-Bold.ttf"),
    "light": os.path.join(FONT_DIR, "DejaVuSans-ExtraLight.ttf"),
    "cond": os.path.join(FONT_DIR, "DejaVuSansCondensed-Bold.ttf"),
    "mono": os.path.join(FONT_DIR, "DejaVuSansMono-Bold.ttf"),
    "gothic": "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
}


def font(kind, size):
    return ImageFont.truetype(FONTS[kind], size)


def rng(seed):
    return np.random.default_rng(seed)


def data_path(*parts):
    path = os.path.join(DATA, *parts)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    return path


# ---------------------------------------------------------------- arrays and images

def to_image(rgb, alpha=None):
    """Float arrays in 0..1 (h x w x 3, optional h x w alpha) to a PIL image."""
    rgb8 = np.clip(rgb * 255.0 + 0.5, 0, 255).astype(np.uint8)
    if alpha is None:
        return Image.fromarray(rgb8, "RGB")
    a8 = np.clip(alpha * 255.0 + 0.5, 0, 255).astype(np.uint8)
    return Image.fromarray(np.dstack([rgb8, a8]), "RGBA")


def to_array(image):
    return np.asarray(image).astype(np.float64) / 255.0


def colour(c):
    return np.array(c[:3], dtype=np.float64) / 255.0


def grid(w, h):
    """Pixel centre coordinates, x and y arrays of shape (h, w)."""
    ys, xs = np.mgrid[0:h, 0:w].astype(np.float64)
    return xs + 0.5, ys + 0.5


def value_noise(w, h, cells, seed):
    """Smooth noise in 0..1: a coarse random grid of about `cells` cells
    across, upsampled with bicubic interpolation."""
    g = rng(seed)
    cw = max(2, int(cells))
    ch = max(2, int(round(cells * h / w)))
    coarse = g.random((ch + 3, cw + 3))
    img = Image.fromarray(coarse.astype(np.float32), "F")
    big = img.resize((w * (cw + 3) // cw, h * (ch + 3) // ch), Image.BICUBIC)
    arr = np.asarray(big, dtype=np.float64)[:h, :w]
    return np.clip(arr, 0, 1)


def fbm(w, h, cells, octaves, seed, falloff=0.5):
    """Fractal noise: octaves of value noise, each twice as fine."""
    total = np.zeros((h, w))
    amp, norm = 1.0, 0.0
    for o in range(octaves):
        total += amp * value_noise(w, h, cells * (2 ** o), seed * 101 + o)
        norm += amp
        amp *= falloff
    return total / norm


def vignette(w, h, strength=0.55, power=2.2):
    xs, ys = grid(w, h)
    dx = (xs - w / 2) / (w / 2)
    dy = (ys - h / 2) / (h / 2)
    r = np.sqrt(dx * dx * 0.8 + dy * dy)
    return 1.0 - strength * np.clip(r / 1.25, 0, 1) ** power


def vertical_gradient(w, h, stops):
    """stops: list of (position 0..1, rgb tuple 0..255)."""
    ys = (np.arange(h) + 0.5) / h
    pos = [s[0] for s in stops]
    out = np.zeros((h, 3))
    for c in range(3):
        out[:, c] = np.interp(ys, pos, [s[1][c] / 255.0 for s in stops])
    return np.repeat(out[:, None, :], w, axis=1)


def _box(arr, half, axis):
    """Running mean over 2 * half + 1 samples along an axis, edges extended."""
    pad = [(0, 0)] * arr.ndim
    pad[axis] = (half + 1, half)
    padded = np.pad(arr, pad, mode="edge")
    c = np.cumsum(padded, axis=axis)
    n = arr.shape[axis]
    hi = np.take(c, np.arange(2 * half + 1, 2 * half + 1 + n), axis=axis)
    lo = np.take(c, np.arange(0, n), axis=axis)
    return (hi - lo) / (2 * half + 1)


def gaussian(arr, sigma):
    """Gaussian-like blur (three box passes per axis) of an h x w or h x w x c
    float array; sigma in pixels."""
    if sigma <= 0.3:
        return arr.copy()
    half = max(1, int(round((math.sqrt(12 * sigma * sigma / 3 + 1) - 1) / 2)))
    out = arr.astype(np.float64)
    for axis in (0, 1):
        for _ in range(3):
            out = _box(out, half, axis)
    return out


def screen(base, layer):
    return 1.0 - (1.0 - base) * (1.0 - layer)


def over(dst_rgb, dst_a, src_rgb, src_a):
    """Porter-Duff 'over' on straight-alpha float arrays."""
    a = src_a + dst_a * (1 - src_a)
    safe = np.where(a > 1e-6, a, 1.0)
    rgb = (src_rgb * src_a[..., None] + dst_rgb * (dst_a * (1 - src_a))[..., None]) / safe[..., None]
    return rgb, a


# ---------------------------------------------------------------- text

def text_mask(w, h, xy, text, fnt, anchor="mm", stroke=0, spacing=0):
    """Coverage mask (float h x w) of a line of text."""
    img = Image.new("L", (w, h), 0)
    d = ImageDraw.Draw(img)
    if spacing:
        # Letter-spaced text: place each glyph by hand around the anchor.
        widths = [d.textlength(ch, font=fnt) for ch in text]
        total = sum(widths) + spacing * (len(text) - 1)
        x, y = xy
        if anchor[0] == "m":
            x -= total / 2
        elif anchor[0] == "r":
            x -= total
        for ch, cw in zip(text, widths):
            d.text((x, y), ch, font=fnt, fill=255, anchor="l" + anchor[1],
                   stroke_width=stroke, stroke_fill=255)
            x += cw + spacing
    else:
        d.text(xy, text, font=fnt, fill=255, anchor=anchor, stroke_width=stroke, stroke_fill=255)
    return np.asarray(img, dtype=np.float64) / 255.0


def paint(rgb, alpha, mask, col, opacity=1.0):
    """Paint a solid colour through a coverage mask onto straight-alpha arrays."""
    src = np.broadcast_to(colour(col), rgb.shape)
    return over(rgb, alpha, src, np.clip(mask * opacity, 0, 1))


def glow_text(rgb, alpha, xy, text, fnt, fill, glow, glow_radius=10, glow_strength=1.0,
              outline=None, outline_width=0, anchor="mm", spacing=0):
    """Neon text: a blurred halo, an optional dark outline, then the letters."""
    h, w = alpha.shape
    core = text_mask(w, h, xy, text, fnt, anchor, spacing=spacing)
    if glow is not None and glow_strength > 0:
        halo = np.clip(gaussian(core, glow_radius) * 2.2 * glow_strength, 0, 1)
        halo2 = np.clip(gaussian(core, glow_radius * 3) * 1.2 * glow_strength, 0, 1)
        rgb, alpha = paint(rgb, alpha, halo2, glow, 0.6)
        rgb, alpha = paint(rgb, alpha, halo, glow, 0.9)
    if outline is not None and outline_width > 0:
        ring = text_mask(w, h, xy, text, fnt, anchor, stroke=outline_width, spacing=spacing)
        rgb, alpha = paint(rgb, alpha, ring, outline)
    rgb, alpha = paint(rgb, alpha, core, fill)
    return rgb, alpha


def rounded_rect_mask(w, h, box, radius, supersample=4):
    s = supersample
    img = Image.new("L", (w * s, h * s), 0)
    d = ImageDraw.Draw(img)
    x0, y0, x1, y1 = box
    d.rounded_rectangle((x0 * s, y0 * s, x1 * s, y1 * s), radius * s, fill=255)
    img = img.resize((w, h), Image.LANCZOS)
    return np.asarray(img, dtype=np.float64) / 255.0


def save_png(image, *parts):
    path = data_path(*parts)
    image.save(path, "PNG", optimize=True)
    return path


def save_jpeg(image, *parts, quality=88):
    path = data_path(*parts)
    image.convert("RGB").save(path, "JPEG", quality=quality, optimize=True, subsampling=0)
    return path
