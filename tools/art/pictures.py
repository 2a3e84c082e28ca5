"""The game's pictures: the logo, the title, the rule screen, the four menu
captions, the staff screen, the all-stages-cleared picture, the digit sheet
and the window icon. All share the neon-on-deep-blue look of the backgrounds;
the rule screen and the title show the real models, drawn by render3d."""

import math
import os

import numpy as np
from PIL import Image, ImageDraw

import backgrounds
from common import (CYAN, DATA, DESKTOP_ICON_SIZES, GOLD, HEIGHT, HUD_YELLOW, ICON_PATH, MAGENTA, NAVY, ROOT,
                    TEAL, VIOLET, WEB_ICON_SIZES, WHITE, desktop_icon_path, web_icon_path, WIDTH, colour, fbm, font, gaussian, glow_text, grid, over, paint,
                    rng, rounded_rect_mask, save_jpeg, save_png, text_mask, to_image,
                    vertical_gradient, vignette)
from render3d import Canvas, load_mqo, screen_to_world, world_to_screen

W, H = WIDTH, HEIGHT
PLAYER_TURN = 2.4434609
GOAL_TURN = 0.5235988


# ---------------------------------------------------------------- drawing helpers

def blank(w, h):
    return np.zeros((h, w, 3)), np.zeros((h, w))


def polyline_mask(w, h, points, width, ss=4):
    img = Image.new("L", (w * ss, h * ss), 0)
    d = ImageDraw.Draw(img)
    d.line([(x * ss, y * ss) for x, y in points], fill=255, width=int(width * ss), joint="curve")
    r = width * ss / 2
    for x, y in (points[0], points[-1]):
        d.ellipse((x * ss - r, y * ss - r, x * ss + r, y * ss + r), fill=255)
    return np.asarray(img.resize((w, h), Image.BOX), dtype=np.float64) / 255.0


def shape_mask(w, h, draw_fn, ss=4):
    img = Image.new("L", (w * ss, h * ss), 0)
    draw_fn(ImageDraw.Draw(img), ss)
    return np.asarray(img.resize((w, h), Image.BOX), dtype=np.float64) / 255.0


def glow_stroke(rgb, alpha, points, width, core=WHITE, halo=CYAN, spread=6.0, strength=1.0):
    """A luminous stroke like the game's rail: a white core in a coloured halo."""
    h, w = alpha.shape
    m = polyline_mask(w, h, points, width)
    wide = polyline_mask(w, h, points, width * 2.2)
    rgb, alpha = paint(rgb, alpha, np.clip(gaussian(m, spread * 2.5) * 1.6 * strength, 0, 1), halo, 0.55)
    rgb, alpha = paint(rgb, alpha, np.clip(gaussian(wide, spread) * 1.5 * strength, 0, 1), halo, 0.9)
    rgb, alpha = paint(rgb, alpha, m, core)
    return rgb, alpha


def bezier(points, samples=200):
    """A smooth curve through control points (Catmull-Rom)."""
    p = [np.array(points[0])] + [np.array(q, dtype=float) for q in points] + [np.array(points[-1])]
    out = []
    segs = len(points) - 1
    per = max(2, samples // segs)
    for i in range(1, len(p) - 2):
        p0, p1, p2, p3 = p[i - 1], p[i], p[i + 1], p[i + 2]
        for k in range(per):
            t = k / per
            t2, t3 = t * t, t * t * t
            out.append(0.5 * ((2 * p1) + (-p0 + p2) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t2 +
                              (-p0 + 3 * p1 - 3 * p2 + p3) * t3))
    out.append(np.array(points[-1], dtype=float))
    return [tuple(q) for q in out]


def sparkle(rgb, alpha, x, y, size, col, strength=1.0):
    """A four-pointed twinkle."""
    h, w = alpha.shape
    xs, ys = grid(w, h)
    dx, dy = np.abs(xs - x), np.abs(ys - y)
    star = (np.exp(-dx / (size * 0.08)) * np.exp(-dy / size) +
            np.exp(-dy / (size * 0.08)) * np.exp(-dx / size))
    core = np.exp(-(dx * dx + dy * dy) / (size * size * 0.05))
    return paint(rgb, alpha, np.clip((star * 0.8 + core) * strength, 0, 1), col)


def render_models(items, size=(W, H), background=None, ss=2):
    """Draws models with the game camera; items: (file, position, rotation,
    scale, additive objects). Returns straight-alpha RGB and coverage."""
    c = Canvas(size[0], size[1], background, supersample=ss)
    cache = {}
    for name, pos, rot, scale, additive in items:
        if name not in cache:
            cache[name] = load_mqo(os.path.join(DATA, name))
        c.draw(cache[name], pos, rot, scale, additive_objects=additive)
    return c.result()


def composite(rgb, alpha, src_rgb, src_a, opacity=1.0):
    return over(rgb, alpha, src_rgb, np.clip(src_a * opacity, 0, 1))


def starfield(seed, count, w=W, h=H, brightness=0.9):
    g = rng(seed)
    layer = np.zeros((h, w))
    layer[g.integers(0, h, count), g.integers(0, w, count)] = brightness * g.random(count) ** 2.5
    return np.clip(gaussian(layer, 0.8) * 3 + layer * 0.6, 0, 1)


# ---------------------------------------------------------------- digits

def num_sheet():
    """Num.png: 1000 x 150, the digits 0-9 in ten 100 x 150 cells on a
    transparent ground, bold, light and edged in dark so that they read at
    half size over any background."""
    w, h = 1000, 150
    rgb, alpha = blank(w, h)
    fnt = font("bold", 128)
    shadow = np.zeros((h, w))
    edge = np.zeros((h, w))
    core = np.zeros((h, w))
    for d in range(10):
        cx, cy = d * 100 + 50, 76
        core = np.maximum(core, text_mask(w, h, (cx, cy), str(d), fnt, "mm"))
        edge = np.maximum(edge, text_mask(w, h, (cx, cy), str(d), fnt, "mm", stroke=7))
        shadow = np.maximum(shadow, text_mask(w, h, (cx + 2, cy + 4), str(d), fnt, "mm", stroke=7))
    # Keep every mark inside its own cell.
    xs, _ = grid(w, h)
    inside = ((xs % 100) > 1.5) & ((xs % 100) < 98.5)
    shadow = np.clip(gaussian(shadow, 2.5) * 1.2, 0, 1) * inside
    edge *= inside
    rgb, alpha = paint(rgb, alpha, shadow, (0, 0, 10), 0.6)
    rgb, alpha = paint(rgb, alpha, edge, (6, 12, 40), 0.95)
    # Light fill: white at the top turning to pale cyan at the bottom.
    _, ys = grid(w, h)
    t = np.clip((ys - 20) / 110, 0, 1)[..., None]
    fill = colour(WHITE) * (1 - t) + colour((120, 230, 255)) * t
    a = core * inside
    rgb = rgb * (1 - a[..., None]) + fill * a[..., None]
    alpha = np.maximum(alpha, a)
    return to_image(rgb, alpha)


# ---------------------------------------------------------------- captions

def caption(text, w=1024, h=160, text_size=100):
    """A menu caption: light letters with a cyan glow on a dark, translucent
    pill with a thin bright border, on a transparent ground."""
    rgb, alpha = blank(w, h)
    pad = 14
    pill = rounded_rect_mask(w, h, (pad, pad, w - pad, h - pad), (h - 2 * pad) / 2)
    inner = rounded_rect_mask(w, h, (pad + 3, pad + 3, w - pad - 3, h - pad - 3), (h - 2 * pad) / 2 - 3)
    rgb, alpha = paint(rgb, alpha, np.clip(gaussian(pill, 6) * 1.2, 0, 1), CYAN, 0.25)
    rgb, alpha = paint(rgb, alpha, pill, (130, 230, 255), 0.9)
    rgb, alpha = paint(rgb, alpha, inner, (8, 16, 48), 0.82)
    _, ys = grid(w, h)
    sheen = inner * np.clip(1 - (ys - pad) / (h * 0.55), 0, 1) * 0.18
    rgb, alpha = paint(rgb, alpha, sheen, (120, 180, 255), 1.0)
    rgb, alpha = glow_text(rgb, alpha, (w / 2, h / 2 + 2), text, font("bold", text_size), WHITE,
                           CYAN, glow_radius=5, glow_strength=0.8, anchor="mm")
    return to_image(rgb, alpha)


# ---------------------------------------------------------------- logo and icon

def logo():
    """Logo.png: the team's emblem, a rail stroke folding into a V with the
    piece at its start and a gate at its end, over the team's name."""
    w, h = 640, 360
    rgb, alpha = blank(w, h)
    path = bezier([(186, 70), (226, 150), (284, 238), (320, 262), (356, 238), (414, 150),
                   (454, 70)], 240)
    rgb, alpha = glow_stroke(rgb, alpha, path, 9, spread=5)
    # The piece: a bright orb with a band.
    orb = shape_mask(w, h, lambda d, s: d.ellipse(((186 - 20) * s, (70 - 20) * s,
                                                   (186 + 20) * s, (70 + 20) * s), fill=255))
    rgb, alpha = paint(rgb, alpha, np.clip(gaussian(orb, 8) * 1.5, 0, 1), CYAN, 0.7)
    rgb, alpha = paint(rgb, alpha, orb, WHITE)
    band = shape_mask(w, h, lambda d, s: d.rounded_rectangle(((186 - 26) * s, (72 - 4) * s,
                                                              (186 + 26) * s, (72 + 4) * s),
                                                             4 * s, fill=255))
    rgb, alpha = paint(rgb, alpha, band, CYAN)
    # The gate: a golden rounded frame.
    gate_outer = shape_mask(w, h, lambda d, s: d.rounded_rectangle(
        ((454 - 22) * s, (70 - 32) * s, (454 + 22) * s, (70 + 32) * s), 12 * s, fill=255))
    gate_inner = shape_mask(w, h, lambda d, s: d.rounded_rectangle(
        ((454 - 14) * s, (70 - 24) * s, (454 + 14) * s, (70 + 24) * s), 8 * s, fill=255))
    ring = np.clip(gate_outer - gate_inner, 0, 1)
    rgb, alpha = paint(rgb, alpha, np.clip(gaussian(ring, 6) * 1.5, 0, 1), GOLD, 0.6)
    rgb, alpha = paint(rgb, alpha, gate_inner, (120, 220, 255), 0.5)
    rgb, alpha = paint(rgb, alpha, ring, GOLD)
    rgb, alpha = glow_text(rgb, alpha, (w / 2, 312), "VELORIN TEAM", font("bold", 44), WHITE,
                           CYAN, glow_radius=4, glow_strength=0.6, spacing=10)
    return to_image(rgb, alpha)


def icon(size=64):
    """The window icon, 64 x 64, and the desktop's icons at other sizes: the
    emblem's V stroke and orb on a dark tile, drawn at four times the size
    and scaled down."""
    s = 4 * size // 64 if size % 16 == 0 else 4 * size / 64
    w = h = int(64 * s)
    rgb, alpha = blank(w, h)
    tile = rounded_rect_mask(w, h, (2 * s, 2 * s, 62 * s, 62 * s), 13 * s)
    rgb, alpha = paint(rgb, alpha, tile, NAVY)
    _, ys = grid(w, h)
    rgb, alpha = paint(rgb, alpha, tile * np.clip(1 - ys / h, 0, 1) * 0.5, (40, 60, 140))
    path = bezier([(16 * s, 20 * s), (24 * s, 36 * s), (32 * s, 47 * s), (40 * s, 36 * s),
                   (48 * s, 20 * s)], 120)
    rgb, alpha = glow_stroke(rgb, alpha, path, 5.5 * s, spread=3 * s)
    orb = shape_mask(w, h, lambda d, k: d.ellipse((9 * s * k, 12 * s * k, 23 * s * k, 26 * s * k),
                                                   fill=255), ss=1)
    rgb, alpha = paint(rgb, alpha, orb, WHITE)
    band = shape_mask(w, h, lambda d, k: d.rounded_rectangle(
        (7 * s * k, 18 * s * k, 25 * s * k, 21 * s * k), 1.5 * s * k, fill=255), ss=1)
    rgb, alpha = paint(rgb, alpha, band, CYAN)
    gate = shape_mask(w, h, lambda d, k: d.rounded_rectangle(
        (43 * s * k, 10 * s * k, 55 * s * k, 28 * s * k), 4 * s * k, outline=255,
        width=int(3 * s * k)), ss=1)
    rgb, alpha = paint(rgb, alpha, gate, GOLD)
    alpha = np.minimum(alpha, tile)
    return to_image(rgb, alpha).resize((size, size), Image.LANCZOS)


def build_icons():
    """The window icon, and the same emblem for the desktop's hicolor theme
    and for the page's web app manifest."""
    os.makedirs(os.path.dirname(ICON_PATH), exist_ok=True)
    icon().save(ICON_PATH, "PNG", optimize=True)
    paths = [(desktop_icon_path(size), size) for size in DESKTOP_ICON_SIZES]
    paths += [(web_icon_path(size), size) for size in WEB_ICON_SIZES]
    for path, size in paths:
        os.makedirs(os.path.dirname(path), exist_ok=True)
        icon(size).save(path, "PNG", optimize=True)
        print("  %-36s %4d x %-4d %7d bytes" % (os.path.relpath(path, ROOT), size, size, os.path.getsize(path)))


# ---------------------------------------------------------------- title

def title():
    """Title.png: the name over a night sky and a dim grid floor, with a
    glowing rail sweeping under it. The lower middle, where the menu captions
    stand, stays calm."""
    rgb = vertical_gradient(W, H, [(0, (3, 5, 20)), (0.45, (12, 14, 50)), (0.62, (30, 20, 78)),
                                   (0.621, (8, 8, 30)), (1, (3, 4, 14))])
    xs, ys = grid(W, H)
    horizon = 0.62 * H
    rgb += starfield(201, 700)[..., None] * colour((210, 225, 255)) * (ys < horizon - 10)[..., None]
    clouds = np.clip((fbm(W, H, 3, 5, 202) - 0.45) * 2.5, 0, 1) ** 1.5 * (ys < horizon)
    rgb += clouds[..., None] * colour((60, 40, 140)) * 0.35

    def grid_lines(d, s):
        for k in range(-30, 31):
            d.line([((W / 2 + k * 16) * s, horizon * s), ((W / 2 + k * 240) * s, H * s)],
                   fill=255, width=s)
        depth = 1.0
        while depth < 300:
            y = horizon + 700.0 / depth
            if y < H:
                d.line([(0, y * s), (W * s, y * s)], fill=255, width=s)
            depth *= 1.4

    lines = shape_mask(W, H, grid_lines, ss=2) * (ys > horizon)
    # The floor fades out towards the middle, where the captions stand.
    calm = 1 - 0.85 * np.exp(-(((xs - W / 2) / 330) ** 2) - (((ys - 560) / 150) ** 2))
    rgb += lines[..., None] * colour((110, 70, 220)) * 0.3 * calm[..., None]
    rgb += np.exp(-((ys - horizon) / 30) ** 2)[..., None] * colour((120, 60, 170)) * 0.35
    alpha = np.ones((H, W))

    # The rail: from the piece at the left, over a swell, into the gate at the right.
    path = bezier([(-20, 350), (200, 372), (420, 312), (640, 348), (860, 306), (1040, 332),
                   (1150, 322)], 400)
    rgb, alpha = glow_stroke(rgb, alpha, path, 5, spread=5, strength=0.9)
    gx, gy = screen_to_world(1150, 322)
    # The goal at the size play draws it (the model's own), as the title's
    # hopping pieces are drawn at play's size over this picture.
    items = [("Goal.mqo", (gx, gy, 0), (0, GOAL_TURN + 0.25, 0), 1.0, ())]
    mrgb, ma = render_models(items)
    rgb, alpha = composite(rgb, alpha, mrgb, ma)

    # The name.
    rgb, alpha = glow_text(rgb, alpha, (W / 2, 170), "VELORIN", font("bold", 150), WHITE, CYAN,
                           glow_radius=10, glow_strength=1.0, outline=(10, 30, 80), outline_width=3,
                           spacing=18)
    rgb, alpha = glow_text(rgb, alpha, (W / 2, 262), "DRAW THE RAIL  \u00b7  RIDE TO THE GOAL",
                           font("sans", 26), (200, 225, 255), VIOLET, glow_radius=4,
                           glow_strength=0.5, spacing=4)
    return to_image(np.clip(rgb, 0, 1))


# ---------------------------------------------------------------- rule screen

def key_cap(rgb, alpha, box, label, fnt):
    h, w = alpha.shape
    m = rounded_rect_mask(w, h, box, 8)
    x0, y0, x1, y1 = box
    inner = rounded_rect_mask(w, h, (x0 + 2, y0 + 2, x1 - 2, y1 - 2), 6)
    rgb, alpha = paint(rgb, alpha, m, (150, 220, 255))
    rgb, alpha = paint(rgb, alpha, inner, (16, 26, 70))
    rgb, alpha = paint(rgb, alpha, text_mask(w, h, ((x0 + x1) / 2, (y0 + y1) / 2 + 1), label, fnt),
                       WHITE)
    return rgb, alpha


def rule():
    """Rule.png: the game in one glance. A stage seen from the camera with the
    rail drawn around the obstacles, three numbered steps, and the keys."""
    rgb = vertical_gradient(W, H, [(0, (6, 10, 34)), (1, (3, 5, 18))])
    alpha = np.ones((H, W))
    xs, ys = grid(W, H)
    rgb += starfield(301, 300, brightness=0.5)[..., None] * colour((200, 220, 255))

    rgb, alpha = glow_text(rgb, alpha, (W / 2, 54), "HOW TO PLAY", font("bold", 46), WHITE, CYAN,
                           glow_radius=6, glow_strength=0.7, spacing=8)

    # The stage diagram: a real stage, drawn with the game's camera and models.
    px0, py0, pw, ph = 150, 96, 980, 352
    half_w = 540.0
    half_h = half_w * ph / pw
    view_w = 1360       # a little wider than the game's view, for the field's edges
    diagram_bg = np.asarray(to_image(backgrounds.horizon_grid() * 0.9).resize((view_w, H), Image.LANCZOS),
                            dtype=np.float64) / 255.0
    obstacles = [(-130, 95, 40), (110, -105, 40), (290, 110, 34)]
    rail_pts = bezier([(-400, 0), (-300, -30), (-180, -40), (-40, 10), (30, 100), (150, 70),
                       (230, -10), (380, 0), (450, 0)], 900)
    pieces, last = [], None
    for p in rail_pts:
        if last is None or math.hypot(p[0] - last[0], p[1] - last[1]) >= 3.0:
            pieces.append(p)
            last = p
    items = [("Goal.mqo", (450, 0, 0), (0, GOAL_TURN + 0.3, 0), 1.0, ())]
    items += [("Obstacle.mqo", (x, y, 0), (0, 0.4 * i, 0), s / 31.0, ()) for i, (x, y, s) in
              enumerate(obstacles)]
    items += [("Rail.mqo", (x, y, 0), (0, 0, 0), 1.0, (0,)) for x, y in pieces]
    items += [("Player.mqo", (-400, 0, 0), (0, PLAYER_TURN, 0), 1.0, ())]
    scene_rgb, _ = render_models(items, size=(view_w, H), background=diagram_bg)
    # The field spans x -500..500, y -280..280: crop it from the full view.
    left, top = world_to_screen(-half_w, half_h, view_w, H)
    right, bottom = world_to_screen(half_w, -half_h, view_w, H)
    crop = to_image(scene_rgb).crop((int(left), int(top), int(right), int(bottom)))
    crop = crop.resize((pw, ph), Image.LANCZOS)
    panel = np.asarray(crop, dtype=np.float64) / 255.0
    frame = rounded_rect_mask(W, H, (px0 - 3, py0 - 3, px0 + pw + 3, py0 + ph + 3), 14)
    rgb, alpha = paint(rgb, alpha, np.clip(gaussian(frame, 8), 0, 1), CYAN, 0.35)
    rgb, alpha = paint(rgb, alpha, frame, (120, 200, 255))
    inside = rounded_rect_mask(W, H, (px0, py0, px0 + pw, py0 + ph), 12)[py0:py0 + ph, px0:px0 + pw]
    region = rgb[py0:py0 + ph, px0:px0 + pw]
    rgb[py0:py0 + ph, px0:px0 + pw] = region * (1 - inside[..., None]) + panel * inside[..., None]

    def to_panel(x, y):
        return (px0 + (x + half_w) / (2 * half_w) * pw, py0 + (half_h - y) / (2 * half_h) * ph)

    label_font = font("bold", 22)
    # Each label a little below or above its thing; the goal's lower edge is at -53.
    labels = [((-400, -58), "YOUR PIECE", WHITE), ((450, -80), "GOAL", GOLD),
              ((-130, 150), "OBSTACLE", (255, 140, 220)), ((-190, -92), "THE RAIL", CYAN)]
    for (x, y), text, col in labels:
        cx, cy = to_panel(x, y)
        rgb, alpha = glow_text(rgb, alpha, (cx, cy), text, label_font, col, (0, 0, 0),
                               glow_radius=3, glow_strength=1.0, outline=(0, 0, 0),
                               outline_width=3)

    # Three steps.
    steps = [
        ("1", "DRAW", ["Steer the rail from your piece", "to the goal in one stroke", "with the stick or arrow keys."]),
        ("2", "DON'T LET GO", ["Keep steering until the rail", "reaches the goal. Letting go", "early loses the stage."]),
        ("3", "RIDE", ["Press Enter or the pad's", "confirm button to ride.", "Don't touch the obstacles!"]),
    ]
    box_w, box_h, gap = 380, 176, 20
    x = (W - 3 * box_w - 2 * gap) / 2
    y0 = 468
    for number, head, body in steps:
        box = rounded_rect_mask(W, H, (x, y0, x + box_w, y0 + box_h), 16)
        rgb, alpha = paint(rgb, alpha, box, (14, 24, 66), 0.9)
        edge = np.clip(box - rounded_rect_mask(W, H, (x + 2, y0 + 2, x + box_w - 2, y0 + box_h - 2), 14), 0, 1)
        rgb, alpha = paint(rgb, alpha, edge, (70, 120, 220))
        disc = shape_mask(W, H, lambda d, s, cx=x + 38, cy=y0 + 38: d.ellipse(
            ((cx - 22) * s, (cy - 22) * s, (cx + 22) * s, (cy + 22) * s), fill=255))
        rgb, alpha = paint(rgb, alpha, np.clip(gaussian(disc, 5) * 1.5, 0, 1), CYAN, 0.5)
        rgb, alpha = paint(rgb, alpha, disc, CYAN)
        rgb, alpha = paint(rgb, alpha, text_mask(W, H, (x + 38, y0 + 39), number, font("bold", 28)),
                           NAVY)
        rgb, alpha = glow_text(rgb, alpha, (x + 72, y0 + 39), head, font("bold", 28), WHITE, CYAN,
                               glow_radius=3, glow_strength=0.5, anchor="lm")
        for k, line in enumerate(body):
            rgb, alpha = paint(rgb, alpha, text_mask(W, H, (x + 24, y0 + 84 + k * 30), line,
                                                     font("sans", 22), "lm"), (210, 225, 250))
        x += box_w + gap

    # The keys along the bottom.
    kf = font("bold", 18)
    rgb, alpha = key_cap(rgb, alpha, (150, 666, 206, 698), "Esc", kf)
    rgb, alpha = paint(rgb, alpha, text_mask(W, H, (218, 683), "quits and saves your stage", font("sans", 21), "lm"),
                       (200, 215, 245))
    rgb, alpha = glow_text(rgb, alpha, (1130, 683), "PRESS ANY KEY TO START", font("bold", 24),
                           GOLD, (255, 150, 40), glow_radius=4, glow_strength=0.6, anchor="rm",
                           spacing=2)
    rgb = rgb * vignette(W, H, 0.3)[..., None]
    return to_image(np.clip(rgb, 0, 1))


# ---------------------------------------------------------------- staff screen

CREDITS = [
    ("SDL2, SDL2_image, SDL2_mixer, SDL2_ttf", "zlib License"),
    ("OpenGL / Mesa", "MIT License"),
    ("fontconfig", "MIT-style License"),
    ("IPAGothic font", "IPA Font License"),
    ("DejaVu fonts", "Bitstream Vera License"),
    ("GoogleTest, Google Benchmark", "BSD 3-Clause License"),
]


def staff():
    """Staff.png: a translucent panel with the credits, drawn over the third
    background when the game closes."""
    rgb, alpha = blank(W, H)
    box = (190, 60, 1090, 660)
    panel = rounded_rect_mask(W, H, box, 26)
    rgb, alpha = paint(rgb, alpha, np.clip(gaussian(panel, 14) * 1.3, 0, 1), (0, 0, 8), 0.5)
    rgb, alpha = paint(rgb, alpha, panel, (6, 12, 38), 0.78)
    edge = np.clip(panel - rounded_rect_mask(W, H, (box[0] + 2, box[1] + 2, box[2] - 2, box[3] - 2), 24), 0, 1)
    rgb, alpha = paint(rgb, alpha, edge, (110, 200, 255), 0.8)

    rgb, alpha = glow_text(rgb, alpha, (W / 2, 122), "VELORIN", font("bold", 64), WHITE, CYAN,
                           glow_radius=7, glow_strength=0.8, spacing=10)
    rgb, alpha = paint(rgb, alpha, text_mask(W, H, (W / 2, 178), "Thank you for playing!",
                                             font("sans", 26)), (200, 225, 255))
    rgb, alpha = glow_text(rgb, alpha, (W / 2, 232), "MADE BY THE VELORIN TEAM", font("bold", 24),
                           GOLD, (255, 160, 40), glow_radius=3, glow_strength=0.4, spacing=3)
    rgb, alpha = paint(rgb, alpha, text_mask(W, H, (W / 2, 266),
                                             "Programming, art and music. Every picture, model, sound and",
                                             font("sans", 20)), (190, 205, 235))
    rgb, alpha = paint(rgb, alpha, text_mask(W, H, (W / 2, 292),
                                             "tune was made by the project's own generators.",
                                             font("sans", 20)), (190, 205, 235))
    rgb, alpha = glow_text(rgb, alpha, (W / 2, 350), "BUILT WITH", font("bold", 22), CYAN, CYAN,
                           glow_radius=3, glow_strength=0.3, spacing=4)
    y = 392
    divider = W / 2 + 110
    for name, licence in CREDITS:
        rgb, alpha = paint(rgb, alpha, text_mask(W, H, (divider - 20, y), name, font("bold", 21), "rm"),
                           WHITE)
        rgb, alpha = paint(rgb, alpha, text_mask(W, H, (divider + 20, y), licence, font("sans", 21), "lm"),
                           (150, 220, 255))
        y += 38
    line = shape_mask(W, H, lambda d, s: d.line((divider * s, 378 * s, divider * s, (y - 22) * s),
                                                 fill=255, width=s))
    rgb, alpha = paint(rgb, alpha, line, (90, 140, 220), 0.7)
    rgb, alpha = paint(rgb, alpha, text_mask(W, H, (W / 2, 628), "See you on the rails.",
                                             font("sans", 20)), (160, 180, 220))
    return to_image(rgb, alpha)


# ---------------------------------------------------------------- all stages cleared

def clear():
    """Clear.jpg: a burst of light and fireworks over the thirty stages, all
    lit, and the words of the occasion. The captions sit in the lower middle;
    two big copies of the piece jump at the sides."""
    xs, ys = grid(W, H)
    rgb = vertical_gradient(W, H, [(0, (10, 8, 40)), (0.55, (20, 16, 64)), (1, (4, 6, 20))])
    alpha = np.ones((H, W))
    cx, cy = W / 2, 150.0
    ang = np.arctan2(ys - cy, xs - cx)
    r = np.hypot(xs - cx, ys - cy)
    rays = (0.5 + 0.5 * np.cos(ang * 18)) ** 6 * np.exp(-r / 520)
    rgb += rays[..., None] * colour((110, 90, 200)) * 0.35
    rgb += np.exp(-(r / 300) ** 2)[..., None] * colour((90, 60, 170)) * 0.5
    rgb += starfield(401, 600)[..., None] * colour((220, 230, 255))

    # Fireworks.
    g = rng(402)
    for fx, fy, radius, col in ((200, 150, 110, MAGENTA), (1080, 130, 120, CYAN), (330, 360, 80, GOLD),
                                (960, 380, 85, VIOLET), (640, 520, 60, TEAL)):
        layer = np.zeros((H, W))
        for k in range(48):
            a = 2 * math.pi * k / 48 + g.uniform(-0.05, 0.05)
            length = radius * g.uniform(0.75, 1.0)
            for t in np.linspace(0.35, 1.0, 14):
                px, py = fx + math.cos(a) * length * t, fy + math.sin(a) * length * t + 10 * t * t
                if 0 <= px < W and 0 <= py < H:
                    layer[int(py), int(px)] += t ** 2
        spark = np.clip(gaussian(layer, 1.0) * 2.5, 0, 1)
        rgb += spark[..., None] * colour(col) * 0.9 + gaussian(spark, 6)[..., None] * colour(col) * 0.6

    # Thirty stars, one for every stage, in an arc.
    def star_shape(d, s, x, y, rr):
        pts = []
        for k in range(10):
            a = -math.pi / 2 + k * math.pi / 5
            q = rr if k % 2 == 0 else rr * 0.45
            pts.append(((x + q * math.cos(a)) * s, (y + q * math.sin(a)) * s))
        d.polygon(pts, fill=255)

    stars_mask = shape_mask(W, H, lambda d, s: [star_shape(d, s, W / 2 + 500 * math.cos(math.radians(a)),
                                                           430 - 162 * math.sin(math.radians(a)), 11)
                                                for a in np.linspace(162, 18, 30)])
    rgb = np.clip(rgb, 0, 1)
    rgb, alpha = paint(rgb, alpha, np.clip(gaussian(stars_mask, 5) * 2, 0, 1), GOLD, 0.55)
    rgb, alpha = paint(rgb, alpha, stars_mask, (255, 236, 160))

    # Calm the lower middle where the captions stand.
    calm = np.exp(-(((xs - W / 2) / 360) ** 2) - (((ys - 480) / 90) ** 2))
    rgb = rgb * (1 - 0.55 * calm[..., None])
    rgb = rgb * vignette(W, H, 0.35)[..., None]
    rgb, alpha = glow_text(rgb, alpha, (W / 2, 120), "ALL STAGES CLEARED", font("bold", 82), (255, 250, 228),
                           GOLD, glow_radius=9, glow_strength=1.3, outline=(60, 30, 0), outline_width=3,
                           spacing=4)
    rgb, alpha = glow_text(rgb, alpha, (W / 2, 210), "Congratulations! Thirty rails, thirty goals.",
                           font("sans", 30), WHITE, CYAN, glow_radius=4, glow_strength=0.5)
    return to_image(np.clip(rgb, 0, 1))


# ---------------------------------------------------------------- all of them

def build_pictures():
    save_png(logo(), "Logo.png")
    save_png(title(), "Title.png")
    save_png(rule(), "Rule.png")
    save_png(caption("New Start"), "NewStart.png")
    save_png(caption("Continue"), "Continued.png")
    save_png(staff(), "Staff.png")
    save_jpeg(clear(), "Clear.jpg", quality=90)
    save_png(caption("Free Play", h=128, text_size=82), "FreePlay.png")
    save_png(caption("Back to Title", h=128, text_size=82), "TitleBack.png")
    save_png(num_sheet(), "Num.png")
    for name in ("Logo.png", "Title.png", "Rule.png", "NewStart.png", "Continued.png", "Staff.png",
                 "Clear.jpg", "FreePlay.png", "TitleBack.png", "Num.png"):
        img = Image.open(os.path.join(DATA, name))
        print("  %-14s %4d x %-4d %s %7d bytes" % (name, img.width, img.height, img.mode,
                                                   os.path.getsize(os.path.join(DATA, name))))
