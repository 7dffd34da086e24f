#!/usr/bin/env python3
"""Writes the demo pump curve file (data/demo/pumps.json).

Each model is laid out once, at 2900 rpm with its largest impeller, by its
best-efficiency point; the smaller impellers follow the trim laws (flow with D,
head with D^2, power with D^3) and the other speeds the affinity laws (flow
with N, head with N^2, power with N^3).  Shaft power is derived from head,
flow and efficiency, so the efficiency computed from the curves peaks at the
catalogue best-efficiency point.

With --count N it writes N generated pumps instead, for benchmarks: every type
at three speeds, with varied model numbers and sizes spread over the range the
demo models cover, the same N giving the same file.

Usage: tools/make_demo_pumps.py [--count N] [OUTPUT]   (default: data/demo/pumps.json)
"""

import argparse
import json
import math
import os
import random

G = 9.81

# Relative shapes against x = Q / QBEP of the impeller.
HEAD_X = [0.0, 0.35, 0.7, 1.05, 1.3]          # flow points of head and power
NPSH_X = [0.2, 0.4, 0.6, 0.8, 1.0, 1.15, 1.3]  # flow points of NPSH required


def head_shape(x):
    """Head over the BEP head: shut-off about 1.2 times, stable to the end."""
    return 1.2 - 0.2 * x * x


def power_shape(x):
    """Shaft power over the BEP power; chosen so that efficiency peaks at x = 1."""
    return 0.42 + 0.55 * x + 0.03 * x * x


def npsh_shape(x):
    """NPSH required over its BEP value: low at part load, steep beyond BEP."""
    return 0.35 + 0.65 * x ** 2.5


# type, model1, model2, suction DN, QBEP m3/h, HBEP m, BEP %, NPSH at BEP m,
# largest impeller mm, impeller step mm, speeds -- all at 2900 rpm, largest impeller.
MODELS = [
    ("OH1", 32, 160, 50, 27.0, 35.0, 55.0, 2.2, 174, 9, (1450, 2900)),
    ("OH1", 40, 200, 65, 44.0, 54.0, 60.0, 2.5, 219, 11, (1450, 2900)),
    ("OH1", 50, 200, 65, 70.0, 54.0, 68.0, 2.9, 219, 11, (1450, 2900)),
    ("OH1", 65, 200, 80, 123.0, 57.0, 79.0, 3.6, 214, 12, (1450, 2900)),
    ("OH1", 80, 250, 100, 150.0, 86.0, 76.0, 4.0, 270, 15, (1450, 2900)),
    ("OH1", 100, 250, 125, 235.0, 84.0, 80.0, 4.6, 268, 15, (1450, 2900)),
    ("OH1", 50, 250, 65, 58.0, 86.0, 60.0, 2.8, 270, 14, (1450, 2900)),
    ("OH1", 65, 250, 80, 98.0, 85.0, 68.0, 3.3, 268, 16, (1450, 2900)),
    ("OH2", 50, 250, 80, 60.0, 88.0, 62.0, 2.8, 272, 14, (1450, 2900)),
    ("OH2", 80, 315, 100, 120.0, 136.0, 70.0, 3.9, 334, 17, (960, 1450, 2900)),
    ("OH2", 100, 315, 150, 185.0, 134.0, 75.0, 4.5, 332, 17, (960, 1450, 2900)),
    ("OH2", 150, 400, 200, 330.0, 190.0, 81.0, 6.5, 432, 22, (960, 1450)),
    ("VS4", 80, 250, 100, 140.0, 88.0, 72.0, 3.8, 272, 15, (1450, 2900)),
    ("VS4", 100, 300, 125, 210.0, 118.0, 75.0, 4.4, 322, 17, (960, 1450, 2900)),
    ("VS4", 150, 350, 200, 380.0, 160.0, 79.0, 6.0, 378, 20, (960, 1450, 2900)),
    ("SEW", 50, 160, 50, 55.0, 34.0, 58.0, 2.6, 172, 9, (1450, 2900)),
    ("SEW", 65, 200, 65, 112.0, 56.0, 66.0, 3.4, 216, 12, (1450, 2900)),
    ("SEW", 80, 250, 80, 150.0, 84.0, 68.0, 3.9, 268, 14, (1450, 2900)),
    ("SEW", 100, 250, 100, 220.0, 82.0, 71.0, 4.4, 266, 14, (1450, 2900)),
]


def r(value, digits):
    return round(value, digits)


def make_curve(q_bep, h_bep, bep, npsh_bep, q_npsh_ref, imp):
    """One impeller curve from its own best-efficiency point."""
    p_bep = G * q_bep * h_bep / (3600.0 * bep / 100.0)  # kW, water
    q = [r(q_bep * x, 2) for x in HEAD_X]
    # NPSH required depends on the absolute flow and hardly on the trim, so it
    # follows the largest impeller's BEP flow up to this curve's end.
    q_npsh = [r(q_npsh_ref * x, 2) for x in NPSH_X if q_npsh_ref * x <= q[-1] + 1e-9]
    return {
        "ImpSize": imp,
        "Q": q,
        "H": [r(h_bep * head_shape(qi / q_bep), 2) for qi in q],
        "QPower": q,
        "Power": [r(p_bep * power_shape(qi / q_bep), 3) for qi in q],
        "QNPSH": q_npsh,
        "NPSH": [r(npsh_bep * npsh_shape(qn / q_npsh_ref), 2) for qn in q_npsh],
        "ImpSizeNPSH": imp,
        "QBEP": r(q_bep, 2),
        "HBEP": r(h_bep, 2),
        "BEP": r(bep, 1),
    }


def make_pump(model, speed):
    (ptype, m1, m2, dn_suction, q0, h0, bep0, npsh0, d0, step, _speeds) = model
    n = speed / 2900.0
    # Slower machines of the same hydraulics lose a little efficiency.
    bep_speed = bep0 - {2900: 0.0, 1450: 1.0, 960: 2.0}[speed]
    q_ref = q0 * n
    curves = []
    for i in range(5):
        d = d0 - step * i
        k = d / d0
        curves.append(make_curve(
            q_bep=q0 * n * k,
            h_bep=h0 * n * n * k * k,
            bep=bep_speed - 1.2 * i,  # trimmed impellers are a little less efficient
            npsh_bep=npsh0 * n * n,
            q_npsh_ref=q_ref,
            imp=d))
    return {
        "type": ptype,
        "model1": m1,
        "model2": m2,
        "suffix": "",
        "speed": speed,
        "size1": dn_suction,
        "size2": m1,
        "curves": curves,
    }


def dump(value, indent=0):
    """JSON laid out for reading: one field per line, arrays of plain values on one line."""
    pad, inner = " " * indent, " " * (indent + 2)
    if isinstance(value, dict):
        items = [inner + json.dumps(k) + ": " + dump(v, indent + 2) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        if not any(isinstance(v, (dict, list)) for v in value):
            return "[" + ", ".join(json.dumps(v) for v in value) + "]"
        return "[\n" + ",\n".join(inner + dump(v, indent + 2) for v in value) + "\n" + pad + "]"
    return json.dumps(value)


GENERATED_TYPES = ("OH1", "OH2", "OH3", "VS4", "SEW")
GENERATED_SPEEDS = (960, 1450, 2900)
SUCTION_SIZES = (25, 32, 40, 50, 65, 80, 100, 125, 150, 200, 250, 300)


def generated_pumps(count):
    """count pumps of every type at three speeds, sized at random over the demo models' range."""
    rng = random.Random(count)
    used = set()
    pumps = []
    for n in range(count):
        ptype = GENERATED_TYPES[n % len(GENERATED_TYPES)]
        speed = GENERATED_SPEEDS[(n // len(GENERATED_TYPES)) % len(GENERATED_SPEEDS)]
        # Laid out at 2900 rpm like the demo models; sizes log-uniform, so small pumps are as common as large.
        q0 = math.exp(rng.uniform(math.log(30.0), math.log(350.0)))
        h0 = math.exp(rng.uniform(math.log(25.0), math.log(110.0)))
        bep0 = rng.uniform(55.0, 82.0)
        npsh0 = rng.uniform(2.0, 6.5)
        d0 = int(round(40.0 * math.sqrt(h0)))
        step = max(1, int(round(d0 * rng.uniform(0.08, 0.12))))
        m1 = min(SUCTION_SIZES, key=lambda dn: abs(dn - 12.0 * math.sqrt(q0)))
        m2 = int(round(d0 / 5.0)) * 5
        suffix, k = "", 0
        while (ptype, speed, m1, m2, suffix) in used:
            k += 1
            suffix = chr(ord("A") + (k - 1) % 26) + (str((k - 1) // 26) if k > 26 else "")
        used.add((ptype, speed, m1, m2, suffix))
        pump = make_pump((ptype, m1, m2, m1, q0, h0, bep0, npsh0, d0, step, ()), speed)
        pump["suffix"] = suffix
        pumps.append(pump)
    return pumps


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Writes the demo pump curve file, or a generated one.")
    parser.add_argument("--count", type=int, help="write this many generated pumps instead of the demo models")
    parser.add_argument("output", nargs="?", default=os.path.join(here, "..", "data", "demo", "pumps.json"))
    args = parser.parse_args()
    out = args.output
    if args.count is not None:
        pumps = generated_pumps(args.count)
    else:
        pumps = [make_pump(m, s) for m in MODELS for s in m[-1]]
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write(dump({"pumps": pumps}) + "\n")
    print(f"{len(pumps)} pumps written to {os.path.normpath(out)}")


if __name__ == "__main__":
    main()
