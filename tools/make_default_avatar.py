#!/usr/bin/env python3
"""Makes the program's default avatar: a plain parametric human body as a COLLADA 1.4.1 file.

The body is the zero surface of a smooth union of tapered capsules and ellipsoids around a joint
tree (Y up, millimetres, facing +Z, arms held away from the body), cut out of a grid by marching
tetrahedra, so it is closed and every triangle faces outwards. Each vertex is bound to its nearest
bones with smooth weights. The output depends only on the parameters.

    tools/make_default_avatar.py [--height MM] [--chest MM] [--waist MM] [--hip MM] [--cell MM] [--out FILE]
"""

import argparse
import math
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.join(HERE, '..', 'Assets', 'Avatar', 'Body', 'Default_Avatar.dae')
BASE_HEIGHT = 1700.0


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def mul(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def length(a):
    return math.sqrt(dot(a, a))


def skeleton(height):
    """Joint name -> (parent name, world position). Left is +X."""
    s = height / BASE_HEIGHT
    arm = (math.cos(math.radians(40.0)), -math.sin(math.radians(40.0)), 0.0)
    joints = [
        ('j_c_pelvis', None, (0.0, 960.0, 0.0)),
        ('j_c_spine', 'j_c_pelvis', (0.0, 1110.0, 0.0)),
        ('j_c_chest', 'j_c_spine', (0.0, 1290.0, 0.0)),
        ('j_c_neck', 'j_c_chest', (0.0, 1440.0, 0.0)),
        ('j_c_head', 'j_c_neck', (0.0, 1540.0, 0.0)),
        ('j_c_headTip', 'j_c_head', (0.0, 1700.0, 0.0)),
    ]
    for side, sign in (('l', 1.0), ('r', -1.0)):
        shoulder = (sign * 185.0, 1400.0, 0.0)
        direction = (sign * arm[0], arm[1], 0.0)
        elbow = add(shoulder, mul(direction, 290.0))
        wrist = add(elbow, mul(direction, 250.0))
        hand = add(wrist, mul(direction, 170.0))
        joints += [
            (f'j_{side}_clavicle', 'j_c_chest', (sign * 40.0, 1390.0, 0.0)),
            (f'j_{side}_upperArm', f'j_{side}_clavicle', shoulder),
            (f'j_{side}_forearm', f'j_{side}_upperArm', elbow),
            (f'j_{side}_hand', f'j_{side}_forearm', wrist),
            (f'j_{side}_handTip', f'j_{side}_hand', hand),
            (f'j_{side}_thigh', 'j_c_pelvis', (sign * 95.0, 900.0, 0.0)),
            (f'j_{side}_knee', f'j_{side}_thigh', (sign * 100.0, 500.0, 5.0)),
            (f'j_{side}_ankle', f'j_{side}_knee', (sign * 100.0, 85.0, -10.0)),
            (f'j_{side}_toe', f'j_{side}_ankle', (sign * 100.0, 25.0, 140.0)),
        ]
    return [(name, parent, (p[0] * s, p[1] * s, p[2] * s)) for name, parent, p in joints]


def body_parts(joints, chest, waist, hip):
    """Tapered capsules (a, b, radius a, radius b, depth factor) and the bone each belongs to."""
    where = {name: p for name, _, p in joints}
    # Girths of an ellipse with depth factor k: about pi * r * (1 + k) (Ramanujan's first term).
    def radius(girth, k):
        return girth / (math.pi * (1.0 + k))
    k_torso = 0.62
    r_chest = radius(chest, k_torso)
    r_waist = radius(waist, k_torso)
    r_hip = radius(hip, k_torso)
    pelvis = where['j_c_pelvis']
    parts = [
        ((0.0, pelvis[1] - 70.0, 0.0), where['j_c_spine'], r_hip, r_waist, k_torso, 'j_c_pelvis'),
        (where['j_c_spine'], where['j_c_chest'], r_waist, r_chest, k_torso, 'j_c_spine'),
        (where['j_c_chest'], add(where['j_c_neck'], (0.0, -40.0, 0.0)), r_chest, r_chest * 0.78, k_torso, 'j_c_chest'),
        (add(where['j_c_neck'], (0.0, -30.0, 0.0)), where['j_c_head'], 52.0, 50.0, 1.0, 'j_c_neck'),
        (add(where['j_c_head'], (0.0, 35.0, 10.0)), add(where['j_c_head'], (0.0, 100.0, 5.0)), 85.0, 78.0, 1.15,
         'j_c_head'),
    ]
    for side in ('l', 'r'):
        parts += [
            (where[f'j_{side}_clavicle'], where[f'j_{side}_upperArm'], 60.0, 58.0, 0.9, f'j_{side}_clavicle'),
            (where[f'j_{side}_upperArm'], where[f'j_{side}_forearm'], 52.0, 40.0, 1.0, f'j_{side}_upperArm'),
            (where[f'j_{side}_forearm'], where[f'j_{side}_hand'], 39.0, 28.0, 1.0, f'j_{side}_forearm'),
            (where[f'j_{side}_hand'], where[f'j_{side}_handTip'], 30.0, 22.0, 0.55, f'j_{side}_hand'),
            (add(where[f'j_{side}_thigh'], (0.0, 20.0, 0.0)), where[f'j_{side}_knee'], 92.0, 55.0, 1.0,
             f'j_{side}_thigh'),
            (where[f'j_{side}_knee'], where[f'j_{side}_ankle'], 54.0, 33.0, 1.0, f'j_{side}_knee'),
            (add(where[f'j_{side}_ankle'], (0.0, -20.0, -30.0)), where[f'j_{side}_toe'], 38.0, 30.0, 0.85,
             f'j_{side}_ankle'),
        ]
    return parts


def capsule_distance(p, part):
    a, b, ra, rb, depth, _ = part
    # Depth (z) is squeezed by the factor: the cross-section is an ellipse.
    q = (p[0], p[1], p[2] / depth)
    a2 = (a[0], a[1], a[2] / depth)
    b2 = (b[0], b[1], b[2] / depth)
    ab = sub(b2, a2)
    t = dot(sub(q, a2), ab) / max(dot(ab, ab), 1e-9)
    t = min(1.0, max(0.0, t))
    closest = add(a2, mul(ab, t))
    return length(sub(q, closest)) - (ra + (rb - ra) * t)


def smooth_min(a, b, k):
    h = max(k - abs(a - b), 0.0) / k
    return min(a, b) - h * h * k * 0.25


def field(p, parts):
    d = None
    for part in parts:
        c = capsule_distance(p, part)
        d = c if d is None else smooth_min(d, c, 45.0)
    return d


# Six tetrahedra around the cube's main diagonal 0-6; the same split in every cube keeps faces shared.
CUBE = [(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0), (0, 0, 1), (1, 0, 1), (1, 1, 1), (0, 1, 1)]
TETS = [(0, 5, 1, 6), (0, 1, 2, 6), (0, 2, 3, 6), (0, 3, 7, 6), (0, 7, 4, 6), (0, 4, 5, 6)]


def polygonise(parts, cell, bounds):
    (x0, y0, z0), (x1, y1, z1) = bounds
    nx = int(math.ceil((x1 - x0) / cell)) + 1
    ny = int(math.ceil((y1 - y0) / cell)) + 1
    nz = int(math.ceil((z1 - z0) / cell)) + 1
    point = lambda i, j, k: (x0 + i * cell, y0 + j * cell, z0 + k * cell)
    values = {}
    # Pre-filter: only parts near a grid column are asked.
    for i in range(nx):
        for j in range(ny):
            for k in range(nz):
                v = field(point(i, j, k), parts)
                # Kept off zero so no surface vertex sits on a grid corner.
                values[(i, j, k)] = v if abs(v) > 1e-3 * cell else 1e-3 * cell
    vertices = []
    vertex_of_edge = {}
    triangles = []

    def edge_vertex(ga, gb):
        key = (ga, gb) if ga < gb else (gb, ga)
        found = vertex_of_edge.get(key)
        if found is not None:
            return found
        va, vb = values[ga], values[gb]
        t = va / (va - vb)
        pa, pb = point(*ga), point(*gb)
        vertices.append(add(pa, mul(sub(pb, pa), t)))
        vertex_of_edge[key] = len(vertices) - 1
        return len(vertices) - 1

    def emit(a, b, c, outside_direction):
        pa, pb, pc = vertices[a], vertices[b], vertices[c]
        n = cross(sub(pb, pa), sub(pc, pa))
        if dot(n, outside_direction) < 0.0:
            b, c = c, b
        triangles.append((a, b, c))

    for i in range(nx - 1):
        for j in range(ny - 1):
            for k in range(nz - 1):
                corners = [(i + dx, j + dy, k + dz) for dx, dy, dz in CUBE]
                signs = [values[c] > 0.0 for c in corners]
                if all(signs) or not any(signs):
                    continue
                for tet in TETS:
                    g = [corners[t] for t in tet]
                    inside = [x for x in g if values[x] <= 0.0]
                    outside = [x for x in g if values[x] > 0.0]
                    if not inside or not outside:
                        continue
                    centre_in = mul(tuple(map(sum, zip(*[point(*x) for x in inside]))), 1.0 / len(inside))
                    centre_out = mul(tuple(map(sum, zip(*[point(*x) for x in outside]))), 1.0 / len(outside))
                    direction = sub(centre_out, centre_in)
                    if len(inside) == 1 or len(outside) == 1:
                        single, others = (inside[0], outside) if len(inside) == 1 else (outside[0], inside)
                        v = [edge_vertex(single, o) for o in others]
                        emit(v[0], v[1], v[2], direction)
                    else:
                        a, b = inside
                        c, d = outside
                        v0, v1, v2, v3 = edge_vertex(a, c), edge_vertex(a, d), edge_vertex(b, d), edge_vertex(b, c)
                        emit(v0, v1, v2, direction)
                        emit(v0, v2, v3, direction)
    return vertices, triangles


def weld(vertices, triangles, tolerance):
    """Vertices closer than the tolerance become one; triangles that collapse are dropped."""
    key_of = {}
    remap = []
    merged = []
    for p in vertices:
        key = tuple(int(round(c / tolerance)) for c in p)
        index = key_of.get(key)
        if index is None:
            index = len(merged)
            key_of[key] = index
            merged.append(p)
        remap.append(index)
    kept = []
    for a, b, c in triangles:
        a, b, c = remap[a], remap[b], remap[c]
        if a != b and b != c and a != c:
            kept.append((a, b, c))
    used = sorted({i for t in kept for i in t})
    new_index = {old: new for new, old in enumerate(used)}
    return [merged[i] for i in used], [tuple(new_index[i] for i in t) for t in kept]


def is_closed(triangles):
    """Every directed edge appears once and its reverse once: closed and consistently oriented."""
    edges = {}
    for a, b, c in triangles:
        for e in ((a, b), (b, c), (c, a)):
            edges[e] = edges.get(e, 0) + 1
    return all(count == 1 and edges.get((e[1], e[0]), 0) == 1 for e, count in edges.items())


def smooth_weights(vertices, joints, parts):
    """Up to four bones per vertex by inverse distance to the part's axis, normalised."""
    index = {name: i for i, (name, _, _) in enumerate(joints)}
    result = []
    for p in vertices:
        scored = []
        for part in parts:
            d = max(capsule_distance(p, part) + 60.0, 1.0)
            scored.append((d, index[part[5]]))
        scored.sort()
        best = {}
        for d, joint in scored:
            if joint not in best:
                best[joint] = d
            if len(best) == 4:
                break
        raw = {joint: 1.0 / (d ** 4) for joint, d in best.items()}
        total = sum(raw.values())
        result.append(sorted(((joint, w / total) for joint, w in raw.items() if w / total > 0.01), key=lambda x: x[0]))
        total = sum(w for _, w in result[-1])
        result[-1] = [(joint, w / total) for joint, w in result[-1]]
    return result


def fmt(value):
    text = f'{value:.4f}'.rstrip('0').rstrip('.')
    return '0' if text in ('-0', '') else text


def write_collada(path, joints, vertices, triangles, weights):
    uv = []
    top = max(p[1] for p in vertices)
    for p in vertices:
        uv.append(((math.atan2(p[0], p[2]) / (2.0 * math.pi)) + 0.5, p[1] / top))
    world = {name: p for name, _, p in joints}
    children = {}
    for name, parent, _ in joints:
        children.setdefault(parent, []).append(name)
    names = [name for name, _, _ in joints]
    lines = []
    w = lines.append
    w('<?xml version="1.0" encoding="utf-8"?>')
    w('<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">')
    w('  <asset><contributor><authoring_tool>Tessalyne make_default_avatar.py</authoring_tool></contributor>')
    w('    <created>2026-01-01T00:00:00</created><modified>2026-01-01T00:00:00</modified>')
    w('    <unit meter="0.001" name="millimeter"/><up_axis>Y_UP</up_axis></asset>')
    w('  <library_effects><effect id="skin-effect"><profile_COMMON><technique sid="common"><lambert>')
    w('    <ambient><color>0.2573 0.2133 0.182 1</color></ambient><diffuse><color>0.82 0.68 0.58 1</color></diffuse></lambert></technique></profile_COMMON></effect></library_effects>')
    w('  <library_materials><material id="skin" name="skin"><instance_effect url="#skin-effect"/></material></library_materials>')
    w('  <library_geometries><geometry id="body-mesh" name="body"><mesh>')
    w(f'    <source id="body-positions"><float_array id="body-positions-array" count="{3 * len(vertices)}">')
    w(' '.join(fmt(c) for p in vertices for c in p))
    w('</float_array><technique_common>')
    w(f'      <accessor source="#body-positions-array" count="{len(vertices)}" stride="3">')
    w('        <param name="X" type="float"/><param name="Y" type="float"/><param name="Z" type="float"/></accessor>')
    w('    </technique_common></source>')
    w(f'    <source id="body-uvs"><float_array id="body-uvs-array" count="{2 * len(uv)}">')
    w(' '.join(fmt(c) for t in uv for c in t))
    w('</float_array><technique_common>')
    w(f'      <accessor source="#body-uvs-array" count="{len(uv)}" stride="2">')
    w('        <param name="S" type="float"/><param name="T" type="float"/></accessor>')
    w('    </technique_common></source>')
    w('    <vertices id="body-vertices"><input semantic="POSITION" source="#body-positions"/></vertices>')
    w(f'    <triangles material="skin" count="{len(triangles)}">')
    w('      <input semantic="VERTEX" source="#body-vertices" offset="0"/>')
    w('      <input semantic="TEXCOORD" source="#body-uvs" offset="0" set="0"/>')
    w('      <p>' + ' '.join(str(i) for t in triangles for i in t) + '</p>')
    w('    </triangles></mesh></geometry></library_geometries>')
    w('  <library_controllers><controller id="body-skin" name="body-skin"><skin source="#body-mesh">')
    w('    <bind_shape_matrix>1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</bind_shape_matrix>')
    w(f'    <source id="body-joints"><Name_array id="body-joints-array" count="{len(names)}">{" ".join(names)}</Name_array>')
    w(f'      <technique_common><accessor source="#body-joints-array" count="{len(names)}" stride="1">')
    w('        <param name="JOINT" type="name"/></accessor></technique_common></source>')
    binds = []
    for name in names:
        x, y, z = world[name]
        binds.append(f'1 0 0 {fmt(-x)} 0 1 0 {fmt(-y)} 0 0 1 {fmt(-z)} 0 0 0 1')
    w(f'    <source id="body-binds"><float_array id="body-binds-array" count="{16 * len(names)}">{" ".join(binds)}</float_array>')
    w(f'      <technique_common><accessor source="#body-binds-array" count="{len(names)}" stride="16">')
    w('        <param name="TRANSFORM" type="float4x4"/></accessor></technique_common></source>')
    values = []
    pairs = []
    counts = []
    for influences in weights:
        counts.append(str(len(influences)))
        for joint, weight in influences:
            pairs.append(f'{joint} {len(values)}')
            values.append(fmt(weight))
    w(f'    <source id="body-weights"><float_array id="body-weights-array" count="{len(values)}">{" ".join(values)}</float_array>')
    w(f'      <technique_common><accessor source="#body-weights-array" count="{len(values)}" stride="1">')
    w('        <param name="WEIGHT" type="float"/></accessor></technique_common></source>')
    w('    <joints><input semantic="JOINT" source="#body-joints"/><input semantic="INV_BIND_MATRIX" source="#body-binds"/></joints>')
    w(f'    <vertex_weights count="{len(weights)}">')
    w('      <input semantic="JOINT" source="#body-joints" offset="0"/><input semantic="WEIGHT" source="#body-weights" offset="1"/>')
    w('      <vcount>' + ' '.join(counts) + '</vcount>')
    w('      <v>' + ' '.join(pairs) + '</v>')
    w('    </vertex_weights></skin></controller></library_controllers>')
    w('  <library_visual_scenes><visual_scene id="scene" name="scene">')

    def write_joint(name, depth):
        parent = next(p for n, p, _ in joints if n == name)
        origin = world[parent] if parent else (0.0, 0.0, 0.0)
        local = sub(world[name], origin)
        pad = '  ' * depth
        w(f'{pad}<node id="{name}" sid="{name}" name="{name}" type="JOINT">'
          f'<translate sid="translate">{fmt(local[0])} {fmt(local[1])} {fmt(local[2])}</translate>')
        for child in children.get(name, []):
            write_joint(child, depth + 1)
        w(f'{pad}</node>')

    write_joint('j_c_pelvis', 2)
    w('    <node id="body" name="body" type="NODE"><instance_controller url="#body-skin">')
    w('      <skeleton>#j_c_pelvis</skeleton>')
    w('      <bind_material><technique_common><instance_material symbol="skin" target="#skin"/></technique_common></bind_material>')
    w('    </instance_controller></node>')
    w('  </visual_scene></library_visual_scenes>')
    w('  <scene><instance_visual_scene url="#scene"/></scene>')
    w('</COLLADA>')
    temporary = path + '.tmp'
    with open(temporary, 'w', encoding='utf-8', newline='\n') as f:
        f.write('\n'.join(lines) + '\n')
    os.replace(temporary, path)


def normalised_or(v, fallback=(1.0, 0.0, 0.0)):
    n = length(v)
    return fallback if n < 1e-5 else mul(v, 1.0 / n)


def joint_frame(a, b):
    """The frame a volume hung from joint a to joint b takes (joints carry no rotation here)."""
    y = normalised_or(sub(b, a))
    x = normalised_or(cross(y, (0.0, 1.0, 0.0)))
    z = normalised_or(cross(x, y))
    origin = mul(add(a, b), 0.5)
    return [x[0], x[1], x[2], 0.0, y[0], y[1], y[2], 0.0, z[0], z[1], z[2], 0.0, origin[0], origin[1], origin[2], 1.0]


def arrangement_volumes(joints, chest):
    """(name, joint 0, joint 1, local matrix, height, radius x, radius y) around the body.

    Torso and arms hang between their joints; the legs stand free, since their bones run along the
    joints' up axis and would give them no stable frame."""
    where = {name: p for name, _, p in joints}
    torso_x = chest / (math.pi * 1.62) + 45.0
    volumes = [('Torso', 'j_c_pelvis', 'j_c_neck', joint_frame(where['j_c_pelvis'], where['j_c_neck']),
                length(sub(where['j_c_neck'], where['j_c_pelvis'])), torso_x, torso_x * 0.62 + 45.0)]
    for side, label in (('l', 'Left'), ('r', 'Right')):
        a, b = where[f'j_{side}_upperArm'], where[f'j_{side}_hand']
        volumes.append((f'{label} Arm', f'j_{side}_upperArm', f'j_{side}_hand', joint_frame(a, b), length(sub(b, a)),
                        80.0, 80.0))
        top, bottom = where[f'j_{side}_thigh'], where[f'j_{side}_ankle']
        centre = mul(add(top, bottom), 0.5)
        volumes.append((f'{label} Leg', '', '', [1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0,
                                                   centre[0], centre[1], centre[2], 1.0],
                        top[1] - bottom[1], 125.0, 125.0))
    return volumes


# (name, volume, perimeter fraction, height fraction); on the arms a quarter turn faces the front.
ARRANGEMENT_POINTS = [
    ('Front', 'Torso', 0.0, 0.0), ('Back', 'Torso', 0.5, 0.0),
    ('Left Side', 'Torso', 0.25, 0.0), ('Right Side', 'Torso', -0.25, 0.0),
    ('Left Arm', 'Left Arm', 0.25, 0.0), ('Right Arm', 'Right Arm', -0.25, 0.0),
    ('Left Leg Front', 'Left Leg', 0.0, 0.0), ('Left Leg Back', 'Left Leg', 0.5, 0.0),
    ('Right Leg Front', 'Right Leg', 0.0, 0.0), ('Right Leg Back', 'Right Leg', 0.5, 0.0),
]


def write_replacing(path, data):
    temporary = path + '.tmp'
    with open(temporary, 'wb') as f:
        f.write(data)
    os.replace(temporary, path)


def write_arrangement_files(pan_path, arr_path, joints, chest):
    """The volumes as a text pan file (version 2) and the points as an arrangement file (version 274)."""
    volumes = arrangement_volumes(joints, chest)
    text = [f'Tesaly Pan File Format 2|^^|{len(volumes)}|^^|']
    identity = [1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0]
    for name, j0, j1, local, height, rx, ry in volumes:
        numbers = ' '.join(f'{v:f}' for v in identity + local)
        text.append(f'"{name}" "{j0}" "{j1}" {numbers} 0 {height:f} {rx:f} {ry:f} 1.000000|^^|')
    write_replacing(pan_path, '\n'.join(text).encode('ascii') + b'\n')

    def string(value):
        data = value.encode('latin-1')
        return struct.pack('<i', len(data)) + data
    body = struct.pack('<iI', 274, len(ARRANGEMENT_POINTS))
    for name, volume, x, y in ARRANGEMENT_POINTS:
        body += string(name) + string(volume) + struct.pack('<iffffBBi', 1, x, y, 0.0, 0.0, 0, 0, 1)
    write_replacing(arr_path, body)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--height', type=float, default=1700.0, help='total height in mm')
    parser.add_argument('--chest', type=float, default=900.0, help='chest girth in mm')
    parser.add_argument('--waist', type=float, default=740.0, help='waist girth in mm')
    parser.add_argument('--hip', type=float, default=940.0, help='hip girth in mm')
    parser.add_argument('--cell', type=float, default=22.0, help='grid cell in mm (smaller: finer mesh)')
    parser.add_argument('--out', default=DEFAULT_OUT)
    args = parser.parse_args(argv)
    joints = skeleton(args.height)
    parts = body_parts(joints, args.chest, args.waist, args.hip)
    s = args.height / BASE_HEIGHT
    bounds = ((-860.0 * s, -60.0, -260.0), (860.0 * s, args.height + 80.0, 330.0))
    vertices, triangles = polygonise(parts, args.cell, bounds)
    if not is_closed(triangles):
        print('make_default_avatar: the surface is not closed; try another cell size', file=sys.stderr)
        return 1
    weights = smooth_weights(vertices, joints, parts)
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    write_collada(args.out, joints, vertices, triangles, weights)
    stem = os.path.splitext(args.out)[0]
    write_arrangement_files(stem + '.pan', stem + '.arr', joints, args.chest)
    print(f'{args.out}: {len(vertices)} vertices, {len(triangles)} triangles, {len(joints)} joints')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
