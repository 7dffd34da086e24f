"""The duty-grid example runs and writes what it says: a row per duty point and a chart."""

import csv
import os
import pathlib
import subprocess
import sys

import korvane


def test_duty_grid_writes_the_table_and_the_chart(catalogue_path, tmp_path):
    script = pathlib.Path(os.environ["KORVANE_SOURCE"]) / "examples" / "python" / "duty_grid.py"
    done = subprocess.run(
        [sys.executable, str(script), catalogue_path, "--out", str(tmp_path), "--flows", "20:200:4", "--heads",
         "10:60:3"],
        capture_output=True, text=True, timeout=240,
    )
    assert done.returncode == 0, done.stderr
    assert "12 duty points" in done.stdout
    with open(tmp_path / "duty-grid.csv", newline="") as f:
        rows = list(csv.DictReader(f))
    assert len(rows) == 12
    cat = korvane.Catalogue(catalogue_path)
    reached = [r for r in rows if r["pump"]]
    assert reached, "the demo catalogue reaches some of the grid"
    for r in reached:
        # Each row is the most efficient sound candidate at its duty point (a red one only where all are red).
        q, h = float(r["flow [m3/h]"]), float(r["head [m]"])
        candidates = cat.select(q, h).candidates
        sound = [c for c in candidates if not c.bRed] or candidates
        top = max(c.spec.Efficiency for c in sound)
        assert float(r["efficiency [%]"]) == round(top, 1)
    assert (tmp_path / "duty-grid.png").read_bytes().startswith(b"\x89PNG")


def _blocks(path, language):
    text = pathlib.Path(path).read_text()
    return [b.split("\n", 1)[1] for b in text.split("```")[1::2] if b.startswith(language + "\n")]


def test_the_tour_of_the_python_guide_runs(catalogue_path, tmp_path, monkeypatch):
    guide = pathlib.Path(os.environ["KORVANE_SOURCE"]) / "docs" / "python.md"
    tour = [b for b in _blocks(guide, "python") if "korvane.Catalogue(" in b]
    assert tour
    monkeypatch.chdir(tmp_path)
    for block in tour:
        exec(compile(block.replace("build/demo/demo-catalogue.db", catalogue_path), str(guide), "exec"), {})
    assert (tmp_path / "sheet.pdf").read_bytes().startswith(b"%PDF")
