"""The four models of the game, built from a few solids and written as
Metasequoia text documents.

Coordinates are the modeller's: right-handed, x right, y up, z towards the
viewer of the front view. The game negates z, so the front view is what the
game camera (at z = -500, looking along +z) sees. Faces are built here with
their vertices counter-clockwise seen from outside and written reversed: the
modeller lists a face's vertices clockwise as seen from its front.

Sizes follow the game's geometry: the piece touches at radius 30 and reaches
+-60; an obstacle is drawn at size / 31, so its model has radius 31; the goal
is 76 x 106 across its face, within its 100 x 140 box; a rail piece is a few units across and
hundreds of them are laid 3 units apart."""

import math

import numpy as np

from common import data_path


class Material:
    def __init__(self, name, col, dif=0.8, amb=0.6, emi=0.0, spc=0.0, power=5.0):
        self.name, self.col = name, col
        self.dif, self.amb, self.emi, self.spc, self.power = dif, amb, emi, spc, power

    def line(self):
        r, g, b, a = self.col
        return ('"%s" shader(3) col(%.3f %.3f %.3f %.3f) dif(%.3f) amb(%.3f) emi(%.3f) '
                'spc(%.3f) power(%.2f)' % (self.name, r, g, b, a, self.dif, self.amb,
                                           self.emi, self.spc, self.power))


class Part:
    """One Object chunk: vertices and faces (counter-clockwise from outside)."""

    def __init__(self, name, smooth=True, facet=59.5):
        self.name, self.smooth, self.facet = name, smooth, facet
        self.vertices = []
        self.faces = []          # (vertex indices, material index)

    def vertex(self, p):
        self.vertices.append(tuple(float(c) for c in p))
        return len(self.vertices) - 1

    def face(self, indices, material):
        self.faces.append((tuple(indices), material))

    def add(self, points, faces, material):
        """Adds a solid given as points and faces of local indices."""
        base = [self.vertex(p) for p in points]
        for f in faces:
            self.face([base[i] for i in f], material)


class Model:
    def __init__(self, materials, parts):
        self.materials, self.parts = materials, parts

    def text(self):
        out = ["Metasequoia Document", "Format Text Ver 1.0", "",
               "Scene {", "\tpos 0.0000 0.0000 1500.0000", "\tlookat 0.0000 0.0000 0.0000",
               "\thead -0.5236", "\tpich 0.5236", "\tortho 0", "\tzoom2 5.0000",
               "\tamb 0.250 0.250 0.250", "}",
               "Material %d {" % len(self.materials)]
        out += ["\t" + m.line() for m in self.materials]
        out.append("}")
        for part in self.parts:
            out += ['Object "%s" {' % part.name, "\tdepth 0", "\tfolding 0",
                    "\tscale 1.000000 1.000000 1.000000",
                    "\trotation 0.000000 0.000000 0.000000",
                    "\ttranslation 0.000000 0.000000 0.000000",
                    "\tvisible 15", "\tlocking 0",
                    "\tshading %d" % (1 if part.smooth else 0),
                    "\tfacet %.1f" % part.facet,
                    "\tcolor 0.898 0.498 0.698", "\tcolor_type 0",
                    "\tvertex %d {" % len(part.vertices)]
            out += ["\t\t%.4f %.4f %.4f" % v for v in part.vertices]
            out.append("\t}")
            out.append("\tface %d {" % len(part.faces))
            for indices, material in part.faces:
                clockwise = tuple(reversed(indices))
                out.append("\t\t%d V(%s) M(%d)" % (len(clockwise), " ".join(map(str, clockwise)),
                                                   material))
            out.append("\t}")
            out.append("}")
        out.append("Eof")
        return "\n".join(out) + "\n"

    def face_count(self):
        return sum(len(p.faces) for p in self.parts)

    def bounds(self):
        pts = np.array([v for p in self.parts for v in p.vertices])
        return pts.min(axis=0), pts.max(axis=0)


# ---------------------------------------------------------------- solids

def sphere_patch(radius, lon0, lon1, lat0, lat1, nlon, nlat, centre=(0, 0, 0)):
    """A patch of a sphere between longitudes and latitudes (radians). Longitude
    0 points at +z, growing towards +x; latitude grows towards +y. Faces point
    outwards."""
    cx, cy, cz = centre
    pts = []
    for j in range(nlat + 1):
        lat = lat0 + (lat1 - lat0) * j / nlat
        for i in range(nlon + 1):
            lon = lon0 + (lon1 - lon0) * i / nlon
            pts.append((cx + radius * math.cos(lat) * math.sin(lon),
                        cy + radius * math.sin(lat),
                        cz + radius * math.cos(lat) * math.cos(lon)))
    faces = []
    row = nlon + 1
    for j in range(nlat):
        for i in range(nlon):
            a, b = j * row + i, j * row + i + 1
            c, d = (j + 1) * row + i + 1, (j + 1) * row + i
            faces.append((a, b, c, d))
    return fix_outward(pts, faces, centre)


def uv_sphere(radius, segments, rings, centre=(0, 0, 0)):
    """A closed sphere with single poles (triangles at the caps)."""
    cx, cy, cz = centre
    pts = [(cx, cy + radius, cz), (cx, cy - radius, cz)]
    for j in range(1, rings):
        lat = math.pi / 2 - math.pi * j / rings
        for i in range(segments):
            lon = 2 * math.pi * i / segments
            pts.append((cx + radius * math.cos(lat) * math.sin(lon), cy + radius * math.sin(lat),
                        cz + radius * math.cos(lat) * math.cos(lon)))

    def ring(j, i):
        return 2 + (j - 1) * segments + (i % segments)

    faces = []
    for i in range(segments):
        faces.append((0, ring(1, i), ring(1, i + 1)))
    for j in range(1, rings - 1):
        for i in range(segments):
            faces.append((ring(j, i), ring(j + 1, i), ring(j + 1, i + 1), ring(j, i + 1)))
    for i in range(segments):
        faces.append((1, ring(rings - 1, i + 1), ring(rings - 1, i)))
    return fix_outward(pts, faces, centre)


def fix_outward(pts, faces, centre):
    """Orders every face counter-clockwise seen from outside a convex-ish solid
    around centre (flips the faces whose normal points inwards)."""
    c = np.array(centre, dtype=float)
    out = []
    for f in faces:
        p = np.array([pts[i] for i in f])
        n = np.cross(p[1] - p[0], p[2] - p[0])
        if np.linalg.norm(n) < 1e-9 and len(f) == 4:
            n = np.cross(p[2] - p[0], p[3] - p[0])
        out.append(tuple(reversed(f)) if np.dot(n, p.mean(axis=0) - c) < 0 else tuple(f))
    return pts, out


def octahedron(rx, ry, rz, centre=(0, 0, 0)):
    cx, cy, cz = centre
    pts = [(cx + rx, cy, cz), (cx - rx, cy, cz), (cx, cy + ry, cz), (cx, cy - ry, cz),
           (cx, cy, cz + rz), (cx, cy, cz - rz)]
    faces = [(4, 0, 2), (4, 2, 1), (4, 1, 3), (4, 3, 0),
             (5, 2, 0), (5, 1, 2), (5, 3, 1), (5, 0, 3)]
    return fix_outward(pts, faces, centre)


def icosahedron(radius):
    t = (1 + math.sqrt(5)) / 2
    raw = [(-1, t, 0), (1, t, 0), (-1, -t, 0), (1, -t, 0), (0, -1, t), (0, 1, t),
           (0, -1, -t), (0, 1, -t), (t, 0, -1), (t, 0, 1), (-t, 0, -1), (-t, 0, 1)]
    s = radius / math.sqrt(1 + t * t)
    pts = [(x * s, y * s, z * s) for x, y, z in raw]
    faces = [(0, 11, 5), (0, 5, 1), (0, 1, 7), (0, 7, 10), (0, 10, 11), (1, 5, 9), (5, 11, 4),
             (11, 10, 2), (10, 7, 6), (7, 1, 8), (3, 9, 4), (3, 4, 2), (3, 2, 6), (3, 6, 8),
             (3, 8, 9), (4, 9, 5), (2, 4, 11), (6, 2, 10), (8, 6, 7), (9, 8, 1)]
    return fix_outward(pts, faces, (0, 0, 0))


def ring_band(r_in, r_out, half_height, segments, y=0.0):
    """A flat ring around the y axis with a rectangular cross-section: four
    faces per segment (top, outer, bottom, inner)."""
    pts = []
    for i in range(segments):
        a = 2 * math.pi * i / segments
        s, c = math.sin(a), math.cos(a)
        for r, h in ((r_in, half_height), (r_out, half_height), (r_out, -half_height),
                     (r_in, -half_height)):
            pts.append((r * s, y + h, r * c))
    faces = []
    for i in range(segments):
        a, b = 4 * i, 4 * ((i + 1) % segments)
        for k in range(4):
            k2 = (k + 1) % 4
            # Counter-clockwise from outside the tube's cross-section.
            faces.append((a + k, a + k2, b + k2, b + k))
    return orient_tube(pts, faces, segments, 4, lambda i: (0.0, y, 0.0))


def orient_tube(pts, faces, segments, sides, centre_of):
    """Orients the faces of a swept tube outwards from its centreline."""
    out = []
    for idx, f in enumerate(faces):
        seg = idx // sides
        p = np.array([pts[i] for i in f])
        n = np.cross(p[1] - p[0], p[2] - p[0])
        # The tube's centreline point between the two cross-sections.
        c0 = np.array(centre_of(seg))
        c1 = np.array(centre_of((seg + 1) % segments))
        c = (c0 + c1) / 2
        out.append(tuple(reversed(f)) if np.dot(n, p.mean(axis=0) - c) < 0 else tuple(f))
    return pts, out


def rounded_rect_path(hw, hh, radius, per_corner):
    """Points of a rounded rectangle in the xy plane, counter-clockwise from +z."""
    pts = []
    corners = [(hw - radius, hh - radius, 0), (-hw + radius, hh - radius, 90),
               (-hw + radius, -hh + radius, 180), (hw - radius, -hh + radius, 270)]
    for cx, cy, start in corners:
        for k in range(per_corner + 1):
            a = math.radians(start + 90.0 * k / per_corner)
            pts.append((cx + radius * math.cos(a), cy + radius * math.sin(a)))
    return pts


def frame_tube(path, half_width, half_depth):
    """A closed frame along a path in the xy plane, square cross-section
    (half_width across the path, half_depth along z). Returns points, faces
    and, per face, which side it is: 0 front (+z), 1 outer, 2 back, 3 inner."""
    n = len(path)
    pts = []
    centres = []
    for i in range(n):
        x, y = path[i]
        px, py = path[i - 1]
        nx_, ny_ = path[(i + 1) % n]
        tx, ty = nx_ - px, ny_ - py
        ln = math.hypot(tx, ty)
        # Outward normal of a counter-clockwise path is the tangent turned right.
        ox, oy = ty / ln, -tx / ln
        for w, d in ((-half_width, half_depth), (half_width, half_depth),
                     (half_width, -half_depth), (-half_width, -half_depth)):
            pts.append((x + ox * w, y + oy * w, d))
        centres.append((x, y, 0.0))
    faces, sides = [], []
    for i in range(n):
        a, b = 4 * i, 4 * ((i + 1) % n)
        for k in range(4):
            k2 = (k + 1) % 4
            faces.append((a + k, a + k2, b + k2, b + k))
            sides.append(k)
    pts, faces = orient_tube(pts, faces, n, 4, lambda i: centres[i])
    return pts, faces, sides


# ---------------------------------------------------------------- the models

def player():
    """The piece: a round rover with a glowing band, a dark visor with two eyes
    and an antenna. Its face looks along the modeller's -z; drawn turned 140
    degrees about y, it shows the camera a three-quarter view of its face."""
    mats = [Material("shell", (0.86, 0.93, 1.00, 1.0), dif=0.70, amb=0.50, emi=0.12, spc=0.25, power=40),
            Material("visor", (0.04, 0.07, 0.20, 1.0), dif=0.6, amb=0.4, emi=0.05, spc=1.0, power=60),
            Material("band", (0.27, 0.91, 1.00, 1.0), dif=0.6, amb=0.6, emi=0.85, spc=0.5, power=20),
            Material("eye", (0.80, 1.00, 1.00, 1.0), dif=0.5, amb=0.5, emi=1.00),
            Material("beacon", (1.00, 0.80, 0.33, 1.0), dif=0.6, amb=0.6, emi=0.90),
            Material("hull", (0.22, 0.50, 0.95, 1.0), dif=0.70, amb=0.50, emi=0.15, spc=0.3, power=30)]
    body = Part("body", smooth=True, facet=60.0)
    pts, faces = uv_sphere(26.0, 12, 8)
    # White above the band, blue below it.
    base = [body.vertex(p) for p in pts]
    for f in faces:
        below = np.mean([pts[i][1] for i in f]) < -4.0
        body.face([base[i] for i in f], 5 if below else 0)
    # The visor wraps the face side (longitude 180 = -z), a little above the equator.
    pts, faces = sphere_patch(26.6, math.radians(180 - 55), math.radians(180 + 55),
                              math.radians(6), math.radians(38), 6, 2)
    body.add(pts, faces, 1)
    # Antenna stem: a thin four-sided spike from the crown.
    stem = [(-1.6, 24.0, -1.6), (1.6, 24.0, -1.6), (1.6, 24.0, 1.6), (-1.6, 24.0, 1.6), (0, 38.0, 0)]
    stem_pts, stem_faces = fix_outward(stem, [(0, 1, 4), (1, 2, 4), (2, 3, 4), (3, 0, 4)], (0, 30, 0))
    body.add(stem_pts, stem_faces, 0)

    glow = Part("glow", smooth=False)
    pts, faces = ring_band(24.0, 31.0, 3.2, 16, y=-4.0)
    glow.add(pts, faces, 2)
    for side in (-1, 1):
        lon = math.radians(180 + side * 20)
        pts, faces = sphere_patch(27.4, lon - math.radians(8), lon + math.radians(8),
                                  math.radians(14), math.radians(30), 2, 2)
        glow.add(pts, faces, 3)
    pts, faces = octahedron(3.5, 3.5, 3.5, centre=(0, 40.0, 0))
    glow.add(pts, faces, 4)
    return Model(mats, [body, glow])


def obstacle():
    """A spiked star: an icosahedron with a pyramid on every face, reaching
    radius 31; the spikes' tips glow."""
    mats = [Material("shell", (0.62, 0.10, 0.42, 1.0), dif=0.75, amb=0.55, emi=0.18, spc=0.25, power=40),
            Material("hot", (1.00, 0.42, 0.80, 1.0), dif=0.6, amb=0.6, emi=0.95, spc=0.4, power=20)]
    part = Part("spikes", smooth=False)
    pts, faces = icosahedron(19.0)
    P = [np.array(p) for p in pts]
    tip_start = 0.62
    for f in faces:
        a, b, c = (P[i] for i in f)
        centre = (a + b + c) / 3
        apex = centre / np.linalg.norm(centre) * 31.0
        for u, v in ((a, b), (b, c), (c, a)):
            u2 = u + (apex - u) * tip_start
            v2 = v + (apex - v) * tip_start
            base = [part.vertex(p) for p in (u, v, v2, u2)]
            part.face(base, 0)
            tip = [part.vertex(p) for p in (u2, v2, apex)]
            part.face(tip, 1)
    return Model(mats, [part])


# The goal stands at x = 450 and turns about y; from the camera at z = -500 the
# field shows +-513 at z = 0, and an edge turned towards the camera looks wider.
# A frame of outer half-width 38 stays on screen at every turn (widest at about
# 504), where the full 50 x 70 of the goal's box would be cut by the right edge.
GOAL_SCALE = 0.76


def goal():
    """A portal: a golden rounded frame 76 x 106 with a glowing rim, a
    translucent light sheet seen from both sides and a star at its heart, all
    within the goal's box and on screen at every turn (GOAL_SCALE)."""
    k = GOAL_SCALE
    mats = [Material("frame", (1.00, 0.76, 0.30, 1.0), dif=0.60, amb=0.50, emi=0.30, spc=0.2, power=40),
            Material("rim", (0.55, 0.95, 1.00, 1.0), dif=0.5, amb=0.6, emi=0.95),
            Material("star", (1.00, 0.95, 0.70, 1.0), dif=0.6, amb=0.6, emi=0.95, spc=0.5, power=20),
            Material("sheet", (0.55, 0.92, 1.00, 0.30), dif=0.2, amb=0.5, emi=1.00)]
    path = rounded_rect_path(44.0 * k, 64.0 * k, 22.0 * k, 5)
    frame = Part("frame", smooth=False)
    pts, faces, sides = frame_tube(path, 6.0 * k, 6.0 * k)
    base = [frame.vertex(p) for p in pts]
    for f, side in zip(faces, sides):
        frame.face([base[i] for i in f], 1 if side == 3 else 0)

    star = Part("star", smooth=False)
    pts, faces = octahedron(11.0 * k, 16.0 * k, 11.0 * k)
    star.add(pts, faces, 2)

    sheet = Part("sheet", smooth=False)
    inner = rounded_rect_path(38.5 * k, 58.5 * k, 17.0 * k, 3)
    centre = sheet.vertex((0.0, 0.0, 0.0))
    ring = [sheet.vertex((x, y, 0.0)) for x, y in inner]
    n = len(ring)
    for i in range(n):
        a, b = ring[i], ring[(i + 1) % n]
        sheet.face((centre, a, b), 3)      # front, seen from +z
        sheet.face((centre, b, a), 3)      # back
    return Model(mats, [frame, star, sheet])


def rail():
    """One rail piece: a glowing diamond facing the camera, drawn additively, so
    the overlapping pieces of a line add up to a bright core. Thousands stand on
    screen at once, so it is one flat face seen from the front only (the rail
    never turns)."""
    mats = [Material("glow", (0.26, 0.82, 1.00, 0.60), dif=0.0, amb=0.3, emi=1.00)]
    glow = Part("glow", smooth=False)
    r = 3.6
    diamond = [glow.vertex(p) for p in ((r, 0, 0), (0, r, 0), (-r, 0, 0), (0, -r, 0))]
    glow.face(diamond, 0)
    return Model(mats, [glow])


MODELS = {"Player.mqo": player, "Obstacle.mqo": obstacle, "Goal.mqo": goal, "Rail.mqo": rail}


def build_models():
    built = {}
    for name, make in MODELS.items():
        model = make()
        with open(data_path(name), "w", newline="\n") as f:
            f.write(model.text())
        lo, hi = model.bounds()
        print("  %-13s %4d faces, %d objects, box %s .. %s" % (
            name, model.face_count(), len(model.parts),
            np.round(lo, 1).tolist(), np.round(hi, 1).tolist()))
        built[name] = model
    return built
