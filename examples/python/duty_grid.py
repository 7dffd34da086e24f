#!/usr/bin/env python3
"""A duty-grid study: the best efficiency a catalogue reaches over a grid of duty points.

    python3 duty_grid.py CATALOGUE [--out FOLDER] [--flows 10:300:15] [--heads 5:100:12] [--units us]

Writes FOLDER/duty-grid.csv (one row per duty point: the most efficient pump and its figures) and
FOLDER/duty-grid.png (a chart of that efficiency over the grid; blank where no pump reaches the duty).
The selections run in threads at once: the engine works without the interpreter lock, and the catalogue
reads through a connection of its own in each thread.
"""

import argparse
import csv
import math
import os
from concurrent.futures import ThreadPoolExecutor

import matplotlib

matplotlib.use("Agg")  # files only, no display
import matplotlib.pyplot as plt  # noqa: E402

import korvane  # noqa: E402


def steps(text):
    """'10:300:15' -> 15 values from 10 to 300."""
    low, high, count = text.split(":")
    low, high, count = float(low), float(high), int(count)
    return [low + (high - low) * i / (count - 1) for i in range(count)] if count > 1 else [low]


def best(cat, flow, head, units):
    """The most efficient pump for one duty point, or None; the efficiency ranking puts pumps with a defect
    (outside the preferred region, say) after the sound ones."""
    found = cat.select(flow, head, rank="efficiency", limit=1, units=units).candidates
    return found[0] if found else None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("catalogue")
    parser.add_argument("--out", default=".")
    parser.add_argument("--flows", default="10:300:15", help="FROM:TO:COUNT")
    parser.add_argument("--heads", default="5:100:12", help="FROM:TO:COUNT")
    parser.add_argument("--units", choices=["si", "us"], default="si")
    args = parser.parse_args()

    units = {"flow": "USgpm", "head": "ft"} if args.units == "us" else {"flow": "m3/h", "head": "m"}
    cat = korvane.Catalogue(args.catalogue)
    flows, heads = steps(args.flows), steps(args.heads)
    grid = [(q, h) for h in heads for q in flows]
    with ThreadPoolExecutor(max_workers=4) as pool:
        found = list(pool.map(lambda d: best(cat, d[0], d[1], units), grid))

    os.makedirs(args.out, exist_ok=True)
    table = os.path.join(args.out, "duty-grid.csv")
    with open(table, "w", newline="") as f:
        out = csv.writer(f)
        out.writerow([f"flow [{units['flow']}]", f"head [{units['head']}]", "pump", "efficiency [%]",
                      "impeller [mm]", "power [kW]"])
        for (q, h), c in zip(grid, found):
            if c is None:
                out.writerow([f"{q:g}", f"{h:g}", "", "", "", ""])
            else:
                out.writerow([f"{q:g}", f"{h:g}", c.name, f"{c.spec.Efficiency:.1f}", f"{c.spec.ImpSize:.0f}",
                              f"{c.PowerRated / 1000:.2f}"])

    efficiency = [[math.nan] * len(flows) for _ in heads]
    for i, c in enumerate(found):
        if c is not None:
            efficiency[i // len(flows)][i % len(flows)] = c.spec.Efficiency
    fig, ax = plt.subplots(figsize=(8, 5.5), dpi=100)
    mesh = ax.pcolormesh(flows, heads, efficiency, shading="nearest", cmap="viridis")
    fig.colorbar(mesh, ax=ax, label="best efficiency, %")
    ax.set_xlabel(f"flow, {units['flow']}")
    ax.set_ylabel(f"head, {units['head']}")
    ax.set_title(f"Best efficiency reachable ({os.path.basename(args.catalogue)})")
    chart = os.path.join(args.out, "duty-grid.png")
    fig.savefig(chart)
    reached = sum(c is not None for c in found)
    print(f"{table}: {len(grid)} duty points, {reached} reached; {chart}")


if __name__ == "__main__":
    main()
