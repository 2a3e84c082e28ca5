"""A small software renderer for the game's models: reads a Metasequoia text
document the way the game does (z negated, faces seen from the front only,
listed clockwise from the front) and draws it lit by one light shining along
+z, seen from the game camera at (0, 0, -500) with a 60 degree vertical field
of view. The generator uses it to put the real models into the pictures, and
tools/art/preview.py to check their size, orientation and winding."""

import math
import re

import numpy as np

CAMERA_Z = -500.0
FOV_Y = math.radians(60.0)
AMBIENT_LIGHT = 0.5


class Mesh:
    def __init__(self):
        self.materials = []      # dicts: col, dif, amb, emi, spc, power
        self.objects = []        # dicts: name, smooth, facet, vertices (n x 3, game coords), faces


def parse_mqo(text):
    """Reads the subset of the format the game reads; raises on malformed input."""
    lines = [l.strip() for l in text.replace("\r\n", "\n").split("\n")]
    if lines[0] != "Metasequoia Document" or not lines[1].startswith("Format Text Ver "):
        raise ValueError("not a Metasequoia document")
    mesh = Mesh()
    i = 2

    def item(line, key, count, default):
        m = re.search(r"\b%s\(([^)]*)\)" % key, line)
        if not m:
            return default
        vals = [float(v) for v in m.group(1).split()]
        assert len(vals) == count, (key, line)
        return vals if count > 1 else vals[0]

    while i < len(lines):
        line = lines[i]
        if line.startswith("Material"):
            n = int(line.split()[1])
            for k in range(n):
                l = lines[i + 1 + k]
                mesh.materials.append({
                    "col": item(l, "col", 4, [1, 1, 1, 1]), "dif": item(l, "dif", 1, 0.8),
                    "amb": item(l, "amb", 1, 0.6), "emi": item(l, "emi", 1, 0.0),
                    "spc": item(l, "spc", 1, 0.0), "power": item(l, "power", 1, 5.0)})
            assert lines[i + 1 + n] == "}"
            i += n + 2
        elif line.startswith("Object"):
            obj = {"name": line.split('"')[1], "smooth": True, "facet": 59.5, "visible": True}
            i += 1
            while lines[i] != "}":
                l = lines[i]
                if l.startswith("shading"):
                    obj["smooth"] = int(l.split()[1]) == 1
                elif l.startswith("facet"):
                    obj["facet"] = float(l.split()[1])
                elif l.startswith("visible"):
                    obj["visible"] = int(l.split()[1]) != 0
                elif l.startswith("vertex"):
                    n = int(l.split()[1])
                    v = np.array([[float(c) for c in lines[i + 1 + k].split()] for k in range(n)])
                    v[:, 2] = -v[:, 2]           # the modeller is right-handed, the game left-handed
                    obj["vertices"] = v
                    assert lines[i + 1 + n] == "}"
                    i += n + 1
                elif l.startswith("face"):
                    n = int(l.split()[1])
                    faces = []
                    for k in range(n):
                        fl = lines[i + 1 + k]
                        cnt = int(fl.split()[0])
                        idx = [int(v) for v in re.search(r"V\(([^)]*)\)", fl).group(1).split()]
                        assert len(idx) == cnt
                        m = re.search(r"M\((-?\d+)\)", fl)
                        faces.append((idx, int(m.group(1)) if m else -1))
                    obj["faces"] = faces
                    assert lines[i + 1 + n] == "}"
                    i += n + 1
                i += 1
            for idx, _ in obj["faces"]:
                assert all(0 <= j < len(obj["vertices"]) for j in idx)
            mesh.objects.append(obj)
            i += 1
        elif line == "Eof":
            return mesh
        else:
            i += 1
    raise ValueError("no Eof")


def load_mqo(path):
    with open(path) as f:
        return parse_mqo(f.read())


def rotation_matrix(rx, ry, rz):
    """Rotation about x, then y, then z, for column vectors in the game's
    left-handed axes (a positive turn about y takes +z towards +x)."""
    cx, sx = math.cos(rx), math.sin(rx)
    cy, sy = math.cos(ry), math.sin(ry)
    cz, sz = math.cos(rz), math.sin(rz)
    mx = np.array([[1, 0, 0], [0, cx, -sx], [0, sx, cx]])
    my = np.array([[cy, 0, sy], [0, 1, 0], [-sy, 0, cy]])
    mz = np.array([[cz, -sz, 0], [sz, cz, 0], [0, 0, 1]])
    return mz @ my @ mx


class Canvas:
    """An RGB float image with a depth buffer, the size of the game screen
    (or any size; the field of view stays 60 degrees vertically)."""

    def __init__(self, width, height, background=None, supersample=2):
        self.ss = supersample
        self.w, self.h = width * supersample, height * supersample
        self.out_w, self.out_h = width, height
        if background is None:
            self.rgb = np.zeros((self.h, self.w, 3))
        else:
            bg = np.asarray(background, dtype=np.float64)
            self.rgb = np.repeat(np.repeat(bg, supersample, axis=0), supersample, axis=1).copy()
        self.alpha = np.zeros((self.h, self.w))
        self.depth = np.full((self.h, self.w), np.inf)
        self.focal = (self.h / 2) / math.tan(FOV_Y / 2)
        self.camera_z = CAMERA_Z

    def project(self, p):
        z = p[:, 2] - self.camera_z
        x = self.w / 2 + self.focal * p[:, 0] / z
        y = self.h / 2 - self.focal * p[:, 1] / z
        return np.stack([x, y], axis=1), z

    def result(self):
        """The picture, box-filtered down to the output size (and its coverage)."""
        s = self.ss
        rgb = self.rgb.reshape(self.out_h, s, self.out_w, s, 3).mean(axis=(1, 3))
        a = self.alpha.reshape(self.out_h, s, self.out_w, s).mean(axis=(1, 3))
        return rgb, a

    def draw(self, mesh, position=(0, 0, 0), rotation=(0, 0, 0), scale=1.0, opacity=1.0,
             additive_objects=(), wire=False):
        rot = rotation_matrix(*rotation)
        pos = np.array(position, dtype=float)
        opaque_pass, blend_pass = [], []
        for oi, obj in enumerate(mesh.objects):
            if not obj["visible"]:
                continue
            world = (obj["vertices"] * scale) @ rot.T + pos
            tris = []
            for idx, m in obj["faces"]:
                if len(idx) < 3:
                    continue
                for k in range(1, len(idx) - 1):
                    tris.append(((idx[0], idx[k], idx[k + 1]), m))
            normals = self._normals(world, tris, obj)
            for (t, m), ns in zip(tris, normals):
                mat = mesh.materials[m] if 0 <= m < len(mesh.materials) else None
                alpha = (mat["col"][3] if mat else 1.0) * opacity
                additive = oi in additive_objects
                entry = (world[list(t)], ns, mat, alpha, additive)
                (blend_pass if additive or alpha < 0.999 else opaque_pass).append(entry)
        for e in opaque_pass:
            self._triangle(*e, write_depth=True, wire=wire)
        # Blended faces back to front, without writing depth.
        blend_pass.sort(key=lambda e: -e[0][:, 2].mean())
        for e in blend_pass:
            self._triangle(*e, write_depth=False, wire=wire)

    def _normals(self, world, tris, obj):
        face_n = []
        for t, _ in tris:
            p = world[list(t)]
            n = np.cross(p[1] - p[0], p[2] - p[0])
            ln = np.linalg.norm(n)
            face_n.append(n / ln if ln > 1e-12 else np.array([0, 0, -1.0]))
        if not obj["smooth"]:
            return [[n, n, n] for n in face_n]
        cos_facet = math.cos(math.radians(obj["facet"]))
        at_vertex = {}
        for fi, (t, _) in enumerate(tris):
            for v in t:
                at_vertex.setdefault(v, []).append(fi)
        out = []
        for fi, (t, _) in enumerate(tris):
            ns = []
            for v in t:
                acc = np.zeros(3)
                for fj in at_vertex[v]:
                    if np.dot(face_n[fi], face_n[fj]) >= cos_facet:
                        acc += face_n[fj]
                ns.append(acc / max(np.linalg.norm(acc), 1e-12))
            out.append(ns)
        return out

    def _shade(self, n, mat, centre):
        if mat is None:
            col, dif, amb, emi, spc, power = (1, 1, 1), 0.8, 0.6, 0.0, 0.0, 5.0
        else:
            col, dif, amb, emi = mat["col"][:3], mat["dif"], mat["amb"], mat["emi"]
            spc, power = mat["spc"], mat["power"]
        col = np.array(col)
        to_light = np.array([0, 0, -1.0])
        lambert = np.clip(n @ to_light, 0, 1)[:, None]
        view = np.array([0, 0, self.camera_z]) - centre
        view = view / np.linalg.norm(view)
        half = (to_light + view) / np.linalg.norm(to_light + view)
        highlight = np.clip(n @ half, 0, 1)[:, None] ** power * spc
        return np.clip(col * (dif * lambert + amb * AMBIENT_LIGHT + emi) + highlight, 0, 1)

    def _triangle(self, p, ns, mat, alpha, additive, write_depth, wire):
        if alpha <= 0:
            return
        xy, z = self.project(p)
        if np.any(z <= 0.1):
            return
        area = ((xy[1, 0] - xy[0, 0]) * (xy[2, 1] - xy[0, 1]) -
                (xy[2, 0] - xy[0, 0]) * (xy[1, 1] - xy[0, 1]))
        # Screen y points down here, so a face listed clockwise as the camera
        # sees it (y up) has a positive area: the others show their backs.
        if area <= 1e-9:
            return
        x0, x1 = int(max(0, math.floor(xy[:, 0].min()))), int(min(self.w - 1, math.ceil(xy[:, 0].max())))
        y0, y1 = int(max(0, math.floor(xy[:, 1].min()))), int(min(self.h - 1, math.ceil(xy[:, 1].max())))
        if x0 > x1 or y0 > y1:
            return
        ys, xs = np.mgrid[y0:y1 + 1, x0:x1 + 1].astype(np.float64)
        xs += 0.5
        ys += 0.5

        def edge(a, b):
            return (xs - xy[a, 0]) * (xy[b, 1] - xy[a, 1]) - (ys - xy[a, 1]) * (xy[b, 0] - xy[a, 0])

        w0, w1, w2 = edge(1, 2) / area, edge(2, 0) / area, edge(0, 1) / area
        inside = (w0 <= 0) & (w1 <= 0) & (w2 <= 0)
        w0, w1, w2 = -w0, -w1, -w2
        if wire:
            inside &= (np.minimum(np.minimum(w0, w1), w2) < 0.04)
        if not inside.any():
            return
        # Perspective-correct depth and normal interpolation.
        iz = w0 / z[0] + w1 / z[1] + w2 / z[2]
        depth = 1.0 / np.where(inside, iz, 1.0)
        region = self.depth[y0:y1 + 1, x0:x1 + 1]
        visible = inside & (depth < region)
        if not visible.any():
            return
        b0, b1, b2 = (w0 / z[0]) * depth, (w1 / z[1]) * depth, (w2 / z[2]) * depth
        n = (b0[..., None] * ns[0] + b1[..., None] * ns[1] + b2[..., None] * ns[2])[visible]
        n /= np.maximum(np.linalg.norm(n, axis=1, keepdims=True), 1e-12)
        shaded = self._shade(n, mat, p.mean(axis=0))
        rgb = self.rgb[y0:y1 + 1, x0:x1 + 1]
        if additive:
            rgb[visible] = np.clip(rgb[visible] + shaded * alpha, 0, 1)
        else:
            rgb[visible] = rgb[visible] * (1 - alpha) + shaded * alpha
        a = self.alpha[y0:y1 + 1, x0:x1 + 1]
        a[visible] = np.clip(a[visible] + alpha * (1 - a[visible]), 0, 1)
        if write_depth:
            region[visible] = depth[visible]


def world_to_screen(x, y, width=1280, height=720):
    """Where a point of the plane z = 0 shows on the game screen."""
    focal = (height / 2) / math.tan(FOV_Y / 2)
    return width / 2 + focal * x / -CAMERA_Z, height / 2 - focal * y / -CAMERA_Z


def screen_to_world(px, py, width=1280, height=720):
    """The point of the plane z = 0 that shows at a screen pixel."""
    focal = (height / 2) / math.tan(FOV_Y / 2)
    return (px - width / 2) * -CAMERA_Z / focal, (height / 2 - py) * -CAMERA_Z / focal
