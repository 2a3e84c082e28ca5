"""Previews of the artwork for whoever changes it: the models from several
sides, and mock-ups of the game's screens put together the way the scenes
draw them (backgrounds, models at their game positions and sizes, captions as
billboards, the stage counter). Nothing here is written under data/.

    /usr/bin/python3 tools/art/preview.py OUTPUT_FOLDER
"""

import math
import os
import sys

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from common import DATA, to_array, to_image  # noqa: E402
from render3d import Canvas, load_mqo, world_to_screen  # noqa: E402

PLAYER_TURN = 2.4434609      # the piece starts turned 140 degrees about y
GOAL_TURN = 0.5235988        # the goal starts turned 30 degrees


def model(name):
    return load_mqo(os.path.join(DATA, name))


def background(name, size=(1280, 720)):
    img = Image.open(os.path.join(DATA, name)).convert("RGB").resize(size, Image.LANCZOS)
    return to_array(img)


def blit_rgba(rgb, image, box, opacity=1.0):
    """Alpha-blends an RGBA picture stretched to box (x0, y0, x1, y1) onto rgb."""
    x0, y0, x1, y1 = [int(round(v)) for v in box]
    pic = image.convert("RGBA").resize((x1 - x0, y1 - y0), Image.LANCZOS)
    arr = to_array(pic)
    h, w = rgb.shape[:2]
    sx0, sy0 = max(0, -x0), max(0, -y0)
    dx0, dy0 = max(0, x0), max(0, y0)
    dx1, dy1 = min(w, x1), min(h, y1)
    if dx0 >= dx1 or dy0 >= dy1:
        return
    src = arr[sy0:sy0 + dy1 - dy0, sx0:sx0 + dx1 - dx0]
    a = src[..., 3:4] * opacity
    rgb[dy0:dy1, dx0:dx1] = rgb[dy0:dy1, dx0:dx1] * (1 - a) + src[..., :3] * a


def billboard(rgb, name, centre, width, opacity):
    image = Image.open(os.path.join(DATA, name))
    cx, cy = world_to_screen(*centre)
    px_per_unit = world_to_screen(1, 0)[0] - world_to_screen(0, 0)[0]
    w = width * px_per_unit
    h = w * image.height / image.width
    blit_rgba(rgb, image, (cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2), opacity)


def digits(rgb, value, step, x, y, scale, opacity=1.0):
    sheet = Image.open(os.path.join(DATA, "Num.png")).convert("RGBA")
    text = str(value)
    for i, ch in enumerate(text):
        d = int(ch)
        cell = sheet.crop((d * 100, 0, d * 100 + 100, 150))
        cx = x + i * step
        blit_rgba(rgb, cell, (cx - 50 * scale, y - 75 * scale, cx + 50 * scale, y + 75 * scale), opacity)


def model_sheet(out):
    """Each model from five sides, enlarged, over mid grey and over the darkest
    background, with the touch circle of the piece and the obstacle drawn in."""
    names = ["Player.mqo", "Obstacle.mqo", "Goal.mqo", "Rail.mqo"]
    zoom = {"Player.mqo": 3.6, "Obstacle.mqo": 3.6, "Goal.mqo": 1.7, "Rail.mqo": 22.0}
    turns = [0.0, math.pi / 4, math.pi / 2, PLAYER_TURN, math.pi]
    rows = []
    for name in names:
        mesh = model(name)
        tiles = []
        for t in turns:
            bg = np.full((300, 300, 3), 0.18)
            c = Canvas(300, 300, bg, supersample=2)
            c.draw(mesh, (0, 0, 0), (0, t, 0), zoom[name],
                   additive_objects=(0,) if name == "Rail.mqo" else ())
            rgb, _ = c.result()
            tiles.append(rgb)
        rows.append(np.concatenate(tiles, axis=1))
    to_image(np.concatenate(rows, axis=0)).save(os.path.join(out, "models.png"))


def rail_path(start, end, count_step=3.0):
    """A wavy stroke from the piece to the goal, one piece per 3 units."""
    pts = []
    x = start[0]
    while x < end[0] - 5:
        y = 120 * math.sin((x - start[0]) / 170.0) * (1 - (x - start[0]) / (end[0] - start[0]))
        pts.append((x, y, 0.0))
        x += count_step
    return pts


def play_mock(out, back=1, stage=0):
    rgb = background("BackGraphic/%d.jpg" % back)
    c = Canvas(1280, 720, rgb, supersample=2)
    c.draw(model("Goal.mqo"), (450, 0, 0), (0, GOAL_TURN + 0.4, 0))
    obstacle = model("Obstacle.mqo")
    for (x, y), size in (((-100, 150), 40), ((120, -120), 40), ((250, 180), 55), ((0, -40), 25)):
        c.draw(obstacle, (x, y, 0), (0, 0.5, 0), size / 31.0)
    rail = model("Rail.mqo")
    for p in rail_path((-400, 0), (450, 0)):
        c.draw(rail, p, (0, 0, 0), 1.0, additive_objects=(0,))
    c.draw(model("Player.mqo"), (-400, 0, 0), (0, PLAYER_TURN, 0))
    rgb, _ = c.result()
    digits(rgb, 30 - stage, 50, 1080, 670, 0.5)
    to_image(rgb).save(os.path.join(out, "play_%d.png" % back))


def title_mock(out):
    rgb = to_array(Image.open(os.path.join(DATA, "Title.png")).convert("RGB"))
    c = Canvas(1280, 720, rgb, supersample=2)
    player = model("Player.mqo")
    for x, y, t in ((-300, -30, 2.8), (300, 150, 1.6), (-150, -200, 0.4)):
        c.draw(player, (x, y, 0), (0, t, 0))
    rgb, _ = c.result()
    billboard(rgb, "NewStart.png", (0, -100), 500, 1.0)
    billboard(rgb, "Continued.png", (0, -200), 300, 50 / 255)
    to_image(rgb).save(os.path.join(out, "title.png"))


def clear_mock(out):
    rgb = to_array(Image.open(os.path.join(DATA, "Clear.jpg")).convert("RGB"))
    c = Canvas(1280, 720, rgb, supersample=2)
    player = model("Player.mqo")
    c.draw(player, (-400, -120, 100), (0, 2.0, 0), 3.0)
    c.draw(player, (400, -250, 100), (0, 4.0, 0), 3.0)
    rgb, _ = c.result()
    billboard(rgb, "TitleBack.png", (0, -50), 600, 1.0)
    billboard(rgb, "FreePlay.png", (0, -150), 600, 50 / 255)
    to_image(rgb).save(os.path.join(out, "clear.png"))


def staff_mock(out):
    rgb = background("BackGraphic/3.jpg")
    blit_rgba(rgb, Image.open(os.path.join(DATA, "Staff.png")), (0, 0, 1280, 720))
    to_image(rgb).save(os.path.join(out, "staff.png"))


def free_play_mock(out):
    rgb = background("BackGraphic/6.jpg")
    c = Canvas(1280, 720, rgb, supersample=2)
    c.draw(model("Goal.mqo"), (400, 0, 0), (0, GOAL_TURN + 1.2, 0))
    rail = model("Rail.mqo")
    for p in rail_path((-400, 0), (400, 0))[:150]:
        c.draw(rail, p, (0, 0, 0), 1.0, additive_objects=(0,))
    c.draw(model("Player.mqo"), (-400, 0, 0), (0, PLAYER_TURN, 0))
    rgb, _ = c.result()
    digits(rgb, 42, 100, 590, 100, 1.0)
    to_image(rgb).save(os.path.join(out, "freeplay.png"))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "/tmp/velorin-preview"
    os.makedirs(out, exist_ok=True)
    model_sheet(out)
    for back in range(1, 10):
        play_mock(out, back, stage=back * 3)
    title_mock(out)
    clear_mock(out)
    staff_mock(out)
    free_play_mock(out)
    print("previews in", out)


if __name__ == "__main__":
    main()
