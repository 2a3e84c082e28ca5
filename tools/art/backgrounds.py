"""The nine play backgrounds, BackGraphic/1.jpg .. 9.jpg: calm, dark scenes in
the game's deep-blue palette, each with its own motif, so that the piece, the
obstacles, the goal and the glowing rail stay the brightest things on screen.
The third is also the backdrop of the staff screen."""

import math

import numpy as np
from PIL import Image, ImageDraw

from common import (HEIGHT, WIDTH, colour, fbm, gaussian, grid, rng, save_jpeg, to_image,
                    value_noise, vertical_gradient, vignette)

W, H = WIDTH, HEIGHT
SS = 2   # supersampling of line drawings


def line_layer(draw_fn, width=W, height=H):
    """Coverage (0..1) of lines drawn by draw_fn(draw, scale) at 2x, filtered down."""
    img = Image.new("L", (width * SS, height * SS), 0)
    draw_fn(ImageDraw.Draw(img), SS)
    img = img.resize((width, height), Image.BOX)
    return np.asarray(img, dtype=np.float64) / 255.0


def stars(seed, count, brightness=0.8, mask=None):
    """A sparse field of small soft stars (h x w intensity)."""
    g = rng(seed)
    layer = np.zeros((H, W))
    xs = g.integers(0, W, count)
    ys = g.integers(0, H, count)
    level = brightness * g.random(count) ** 2.5
    layer[ys, xs] = level
    soft = gaussian(layer, 0.8) * 3.0 + layer * 0.6
    if mask is not None:
        soft *= mask
    return np.clip(soft, 0, 1)


def tint(intensity, col):
    return intensity[..., None] * colour(col)


def finish(rgb, seed, ceiling=0.42, vig=0.5):
    """Vignette, a brightness ceiling that keeps the field darker than the
    models, and a touch of grain against banding in the JPEG."""
    rgb = rgb * vignette(W, H, vig)[..., None]
    lum = rgb @ np.array([0.3, 0.55, 0.15])
    over = np.maximum(lum / ceiling, 1.0)
    rgb = rgb / over[..., None] ** 0.7
    grain = (rng(seed + 999).random((H, W, 1)) - 0.5) / 255.0 * 2.0
    return np.clip(rgb + grain, 0, 1)


# ---------------------------------------------------------------- the nine scenes

def horizon_grid():
    """1: a dim perspective grid running to a violet horizon under a starry sky."""
    horizon = 430
    rgb = vertical_gradient(W, H, [(0, (4, 6, 22)), (0.5, (16, 14, 52)),
                                   (horizon / H, (52, 26, 92)), (horizon / H + 0.001, (10, 8, 30)),
                                   (1, (4, 5, 18))])
    xs, ys = grid(W, H)

    def draw(d, s):
        vx = W / 2
        for k in range(-26, 27):
            x_far = vx + k * 18
            x_near = vx + k * 260
            d.line([(x_far * s, horizon * s), (x_near * s, H * s)], fill=255, width=s)
        depth = 1.0
        while True:
            y = horizon + 900.0 / depth
            if y > H:
                depth += 1
                continue
            if y - horizon < 2:
                break
            d.line([(0, y * s), (W * s, y * s)], fill=255, width=s)
            depth *= 1.35
            if depth > 400:
                break

    lines = line_layer(draw)
    fade = np.clip((ys - horizon) / (H - horizon), 0, 1) ** 0.8
    lines *= (ys > horizon) * (0.25 + 0.75 * fade)
    rgb += tint(lines, (90, 60, 200)) * 0.55 + tint(gaussian(lines, 3), (120, 60, 220)) * 0.5
    glow = np.exp(-((ys - horizon) / 38.0) ** 2) * (0.7 + 0.3 * np.cos((xs - W / 2) / W * math.pi))
    rgb += tint(glow, (120, 50, 160)) * 0.45
    rgb += tint(stars(11, 900, 0.9, mask=(ys < horizon - 20) * 1.0), (200, 220, 255))
    return finish(rgb, 1)


def nebula():
    """2: slow clouds of indigo and teal gas in front of a field of stars."""
    base = vertical_gradient(W, H, [(0, (6, 8, 26)), (1, (10, 6, 30))])
    n1 = fbm(W, H, 3, 5, 21)
    n2 = fbm(W, H, 4, 5, 22)
    n3 = fbm(W, H, 6, 4, 23)
    cloud_a = np.clip((n1 - 0.36) * 2.4, 0, 1) ** 1.6
    cloud_b = np.clip((n2 - 0.48) * 2.8, 0, 1) ** 1.8
    dust = np.clip((0.55 - n3) * 3, 0, 1)
    rgb = base + tint(cloud_a, (70, 40, 150)) * 0.55 + tint(cloud_b, (20, 110, 140)) * 0.45
    rgb *= (1 - 0.5 * dust[..., None])
    rgb += tint(stars(12, 1400, 1.0), (210, 225, 255)) * (1 - 0.7 * dust[..., None])
    return finish(rgb, 2)


def aurora():
    """3: curtains of green-teal light over a dark sky and a still horizon."""
    xs, ys = grid(W, H)
    rgb = vertical_gradient(W, H, [(0, (3, 8, 22)), (0.65, (8, 22, 46)), (0.78, (6, 14, 30)),
                                   (1, (2, 5, 12))])
    total = np.zeros((H, W))
    for k, (amp, freq, phase, top, thick) in enumerate(((60, 1.3, 0.4, 190, 140),
                                                       (45, 2.1, 2.0, 260, 110),
                                                       (35, 3.0, 4.1, 150, 90))):
        curve = top + amp * np.sin(xs / W * 2 * math.pi * freq + phase) \
            + 20 * np.sin(xs / W * 2 * math.pi * freq * 3.1 + phase * 2)
        below = ys - curve
        curtain = np.where(below > 0, np.exp(-below / thick), np.exp(below / 12.0))
        streaks = 0.55 + 0.45 * value_noise(W, 1, 160, 30 + k)[0][None, :]
        swell = np.clip(value_noise(W, 1, 3, 40 + k)[0][None, :] * 1.6 - 0.3, 0, 1)
        total += curtain * streaks * swell * (0.8 - 0.15 * k)
    total *= np.clip((560 - ys) / 160.0, 0, 1)
    rgb += tint(total, (40, 220, 160)) * 0.2 + tint(gaussian(total, 20), (60, 120, 220)) * 0.14
    rgb += tint(stars(13, 700, 0.8, mask=np.clip((520 - ys) / 200, 0, 1)), (220, 235, 255))
    # A still lake that mirrors a little of the light.
    lake = ys > 560
    mirror = np.flipud(total)[..., None] * lake[..., None]
    rgb += mirror * colour((30, 150, 130)) * 0.12
    ridge = 560 - 18 * fbm(W, 1, 12, 3, 31)[0][None, :] - 6
    rgb = np.where((ys > ridge)[..., None] & (ys < 562)[..., None], colour((3, 8, 14)), rgb)
    return finish(rgb, 3)


def hex_lattice():
    """4: a faint honeycomb over deep indigo, lit from the centre."""
    xs, ys = grid(W, H)
    rgb = vertical_gradient(W, H, [(0, (8, 8, 34)), (1, (14, 10, 44))])
    size = 46.0

    def draw(d, s):
        dx = size * math.sqrt(3)
        for row in range(-1, int(H / (size * 1.5)) + 2):
            for col in range(-1, int(W / dx) + 2):
                cx = col * dx + (dx / 2 if row % 2 else 0)
                cy = row * size * 1.5
                pts = [((cx + size * 0.94 * math.cos(math.radians(60 * k + 30))) * s,
                        (cy + size * 0.94 * math.sin(math.radians(60 * k + 30))) * s) for k in range(7)]
                d.line(pts, fill=255, width=max(1, int(1.2 * s)))

    lines = line_layer(draw)
    n = fbm(W, H, 5, 3, 41)
    patch = np.clip((n - 0.35) * 2.2, 0, 1)
    r = np.hypot(xs - W * 0.5, (ys - H * 0.45) * 1.4) / W
    light = np.exp(-r * r * 5)
    rgb += tint(lines * (0.25 + 0.75 * patch) * (0.35 + 0.65 * light), (110, 90, 255)) * 0.45
    rgb += tint(gaussian(lines * patch, 4), (90, 60, 220)) * 0.35
    rgb += tint(light, (40, 30, 110)) * 0.35
    return finish(rgb, 4)


def circuit():
    """5: faint circuit traces on dark blue-green, a few of them glowing."""
    g = rng(51)
    rgb = vertical_gradient(W, H, [(0, (3, 14, 22)), (1, (4, 20, 30))])
    traces, bright = [], []
    step = 24
    for _ in range(170):
        x = int(g.integers(0, W // step)) * step
        y = int(g.integers(0, H // step)) * step
        pts = [(x, y)]
        direction = int(g.integers(0, 4))
        for _ in range(int(g.integers(3, 9))):
            length = int(g.integers(2, 9)) * step
            dx, dy = ((1, 0), (0, 1), (-1, 0), (0, -1))[direction]
            if g.random() < 0.35:    # a 45 degree jog
                ddx, ddy = ((1, 1), (-1, 1), (-1, -1), (1, -1))[direction]
                x, y = x + ddx * step, y + ddy * step
                pts.append((x, y))
            x, y = x + dx * length, y + dy * length
            pts.append((x, y))
            direction = (direction + int(g.choice([-1, 1]))) % 4
        (bright if g.random() < 0.06 else traces).append(pts)

    def draw_set(paths, width):
        def draw(d, s):
            for pts in paths:
                d.line([(px * s, py * s) for px, py in pts], fill=255, width=int(width * s),
                       joint="curve")
                for px, py in (pts[0], pts[-1]):
                    r = 3.5 * s
                    d.ellipse((px * s - r, py * s - r, px * s + r, py * s + r), outline=255,
                              width=int(1.5 * s))
        return line_layer(draw)

    dim = draw_set(traces, 1.6)
    lit = draw_set(bright, 2.0)
    fade = 0.4 + 0.6 * fbm(W, H, 4, 3, 52)
    rgb += tint(dim * fade, (30, 100, 120)) * 0.28
    rgb += tint(lit, (50, 160, 170)) * 0.22 + tint(gaussian(lit, 4), (30, 120, 150)) * 0.3
    return finish(rgb, 5)


def deep_sea():
    """6: light rippling on the floor of a deep blue sea, rays from above."""
    xs, ys = grid(W, H)
    rgb = vertical_gradient(W, H, [(0, (10, 40, 70)), (0.5, (5, 22, 46)), (1, (3, 10, 26))])
    warp = fbm(W, H, 2, 3, 61) * 90
    u, v = xs + warp, (ys - 260) * 2.2 + warp
    c = np.zeros((H, W))
    for a, f in ((0.3, 0.009), (2.4, 0.0075), (4.4, 0.011)):
        c += np.cos((u * math.cos(a) + v * math.sin(a)) * f * 2 * math.pi)
    caustic = gaussian(np.clip(1 - np.abs(c) / 0.7, 0, 1) ** 2, 1.5)
    caustic *= np.clip((ys - 300) / 400, 0, 1)
    rgb += tint(caustic, (80, 200, 230)) * 0.16
    rays = np.zeros((H, W))
    for k in range(7):
        x0 = 120 + k * 180 + 40 * math.sin(k * 2.3)
        slope = 0.35 + 0.05 * math.cos(k)
        d = np.abs(xs - (x0 + (ys * slope)))
        rays += np.exp(-(d / (30 + 12 * (k % 3))) ** 2) * np.exp(-ys / 420.0)
    rgb += tint(rays, (90, 170, 210)) * 0.16
    g = rng(62)
    specks = np.zeros((H, W))
    specks[g.integers(0, H, 500), g.integers(0, W, 500)] = g.random(500) * 0.6
    rgb += tint(gaussian(specks, 1.2) * 4, (150, 220, 240)) * 0.5
    return finish(rgb, 6)


def ripples():
    """7: rings spreading from two points on dark violet water."""
    xs, ys = grid(W, H)
    rgb = vertical_gradient(W, H, [(0, (16, 6, 34)), (1, (8, 4, 24))])
    lines = np.zeros((H, W))
    glow = np.zeros((H, W))
    for cx, cy, wl, reach in ((260, 210, 46.0, 520.0), (1040, 560, 54.0, 600.0)):
        r = np.hypot(xs - cx, ys * 1.15 - cy * 1.15)
        phase = (r / wl) % 1.0
        ring = np.clip(1 - np.abs(phase - 0.5) / 0.06, 0, 1) * np.exp(-r / reach)
        lines = np.maximum(lines, ring)
        glow += np.exp(-(r / (reach * 0.6)) ** 2)
    rgb += tint(lines, (170, 80, 220)) * 0.3 + tint(gaussian(lines, 5), (120, 40, 170)) * 0.3
    rgb += tint(glow, (60, 24, 100)) * 0.35
    return finish(rgb, 7)


def bokeh():
    """8: out-of-focus city lights, soft discs over a blue-teal dusk."""
    g = rng(81)
    xs, ys = grid(W, H)
    rgb = vertical_gradient(W, H, [(0, (4, 10, 26)), (0.6, (8, 26, 44)), (1, (4, 12, 24))])
    layer = np.zeros((H, W, 3))
    palette = [(60, 200, 255), (130, 100, 255), (255, 90, 200), (70, 230, 190), (255, 200, 90)]
    for k in range(70):
        cx, cy = g.uniform(-40, W + 40), g.uniform(-40, H + 40)
        r = g.uniform(14, 70)
        col = colour(palette[int(g.integers(0, len(palette)))])
        d = np.hypot(xs - cx, ys - cy)
        disc = np.clip((r - d) / 2.5, 0, 1) * (0.55 + 0.45 * np.clip(d / r, 0, 1) ** 3)
        layer += disc[..., None] * col * g.uniform(0.04, 0.14)
    rgb += gaussian(layer, 2.5)
    return finish(rgb, 8)


def dusk_ridges():
    """9: layered mountain ridges under a ringed planet at dusk."""
    xs, ys = grid(W, H)
    rgb = vertical_gradient(W, H, [(0, (6, 6, 26)), (0.45, (26, 16, 64)), (0.62, (60, 30, 84)),
                                   (1, (10, 8, 30))])
    rgb += tint(stars(91, 800, 0.8, mask=np.clip((380 - ys) / 200, 0, 1)), (220, 230, 255))
    # The planet and its ring, faint, upper right.
    px, py, pr = 980.0, 170.0, 70.0
    d = np.hypot(xs - px, ys - py)
    body = np.clip((pr - d) / 1.5, 0, 1)
    shade = np.clip(0.3 + 0.7 * ((px - xs) + (py - ys)) / (2 * pr), 0, 1)
    rgb = rgb * (1 - body[..., None] * 0.8) + tint(body * shade, (120, 110, 190)) * 0.5
    ex = (xs - px) / 170.0
    ey = (ys - py - (xs - px) * 0.18) / 26.0
    ringd = np.abs(np.hypot(ex, ey) - 1.0)
    ring = np.clip(1 - ringd / 0.05, 0, 1) * (1 - body * (ey < 0))
    rgb += tint(ring, (170, 150, 230)) * 0.3
    rgb += tint(np.exp(-(d - pr).clip(0) / 30) * (1 - body), (90, 70, 170)) * 0.2
    # Ridges from far (light, hazy) to near (dark).
    layers = [(430, 90, (46, 30, 92)), (480, 80, (30, 20, 70)), (540, 70, (18, 12, 46)),
              (610, 60, (8, 6, 24))]
    for k, (base_y, amp, col) in enumerate(layers):
        n = fbm(W, 1, 5 + 3 * k, 4, 92 + k)[0]
        ridge = base_y - amp * (n - 0.3)
        inside = ys > ridge[None, :]
        haze = np.clip((ys - ridge[None, :]) / 200, 0, 1)
        fill = colour(col) * (1 - 0.3 * haze[..., None])
        rgb = np.where(inside[..., None], fill, rgb)
    return finish(rgb, 9, ceiling=0.4)


SCENES = [horizon_grid, nebula, aurora, hex_lattice, circuit, deep_sea, ripples, bokeh, dusk_ridges]


def build_backgrounds():
    for n, scene in enumerate(SCENES, start=1):
        rgb = scene()
        path = save_jpeg(to_image(rgb), "BackGraphic", "%d.jpg" % n, quality=90)
        lum = rgb @ np.array([0.3, 0.55, 0.15])
        print("  BackGraphic/%d.jpg  mean luminance %.3f, 99th percentile %.3f" %
              (n, lum.mean(), np.percentile(lum, 99)))


def aurora_scene():
    return aurora()
