"""The module answers with the documents of the command line, and its keywords are the command line's."""

import ast
import inspect
import os
import pathlib
import re
import subprocess

import pytest

import korvane
from korvane import _parameters

PUMP = "OH1-65-200-2900"
OTHER = "OH1-80-250-2900"
PRICES = str(pathlib.Path(os.environ["KORVANE_SOURCE"]) / "data" / "demo" / "prices.tsv")

# (method, positional arguments, keywords, the same on the command line)
CASES = [
    ("select", (100, 50), {"limit": 3}, ["select", "--flow", "100", "--head", "50", "--limit", "3"]),
    (
        "select",
        (440, 160),
        {"flow_unit": "USgpm", "head_unit": "ft", "npsha": 4, "viscosity": 40, "types": ["OH1"], "speeds": [2900]},
        ["select", "--flow", "440", "--flow-unit", "USgpm", "--head", "160", "--head-unit", "ft", "--npsha", "4",
         "--viscosity", "40", "--types", "OH1", "--speeds", "2900"],
    ),
    (
        "select",
        (440, 160),
        {"units": {"flow": "USgpm", "head": "ft"}, "limit": 2},
        ["select", "--flow", "440", "--flow-unit", "USgpm", "--head", "160", "--head-unit", "ft", "--limit", "2"],
    ),
    (
        "select",
        (100, 50),
        {"rank": "energy", "profile": [(1, 2000), (0.75, 3000)], "near": 2, "density": 1100},
        ["select", "--flow", "100", "--head", "50", "--rank", "energy", "--profile", "1:2000", "--profile",
         "0.75:3000", "--near", "2", "--density", "1100"],
    ),
    ("select", (5000, 300), {}, ["select", "--flow", "5000", "--head", "300"]),
    (
        "select",
        (200, 50),
        {"static_head": 20, "parallel": 2, "limit": 2},
        ["select", "--flow", "200", "--head", "50", "--static-head", "20", "--parallel", "2", "--limit", "2"],
    ),
    (
        "select",
        (100, 50),
        {"variable_speed": True, "limit": 2},
        ["select", "--flow", "100", "--head", "50", "--variable-speed", "--limit", "2"],
    ),
    (
        "select",
        (100, 50),
        {"rank": "cost", "prices": PRICES, "hours": 4000, "tariff": 0.2, "years": 5, "discount": 3},
        ["select", "--flow", "100", "--head", "50", "--rank", "cost", "--prices", PRICES, "--hours", "4000",
         "--tariff", "0.2", "--years", "5", "--discount", "3"],
    ),
    ("rate", (PUMP, 100, 50), {"npsha": 5}, ["rate", PUMP, "--flow", "100", "--head", "50", "--npsha", "5"]),
    ("rate", (PUMP, 250, 50), {}, ["rate", PUMP, "--flow", "250", "--head", "50"]),
    (
        "operating_point",
        (PUMP, 100, 50, 20),
        {"parallel": 2},
        ["rate", PUMP, "--flow", "100", "--head", "50", "--static-head", "20", "--parallel", "2"],
    ),
    (
        "compare",
        ([PUMP, OTHER], 100, 50),
        {"hours": 4000, "tariff": 0.2},
        ["compare", PUMP, OTHER, "--flow", "100", "--head", "50", "--hours", "4000", "--tariff", "0.2"],
    ),
    (
        "compare",
        ([PUMP, OTHER], 100, 50),
        {"prices": PRICES, "npsha": 6, "npsh_ratio": 1.3},
        ["compare", PUMP, OTHER, "--flow", "100", "--head", "50", "--prices", PRICES, "--npsha", "6",
         "--npsh-ratio", "1.3"],
    ),
    (
        "motor",
        (PUMP, 100, 50),
        {"area": "Safe Area", "temperature": 50},
        ["motor", PUMP, "--flow", "100", "--head", "50", "--area", "Safe Area", "--temperature", "50"],
    ),
    ("motor", (PUMP, 100, 50), {"area": "Safe Area", "power_unit": "hp"},
     ["motor", PUMP, "--flow", "100", "--head", "50", "--area", "Safe Area", "--power-unit", "hp"]),
    ("motor", (PUMP, 100, 50), {"derating": 1.15}, ["motor", PUMP, "--flow", "100", "--head", "50", "--derating", "1.15"]),
    ("rate", (PUMP, 100, 50), {"density": 850}, ["rate", PUMP, "--flow", "100", "--head", "50", "--density", "850"]),
    ("equipment", (PUMP,), {"shafts": (42, 32)}, ["equipment", PUMP, "--shafts", "42,32"]),
    (
        "energy",
        (PUMP, 100, 50),
        {"tariff": 0.2, "profile": ["1:2000", "0.6:4000"], "static_head": 20, "variable_speed": True},
        ["energy", PUMP, "--flow", "100", "--head", "50", "--tariff", "0.2", "--profile", "1:2000", "--profile",
         "0.6:4000", "--static-head", "20", "--variable-speed"],
    ),
]


@pytest.mark.parametrize("method,args,kwargs,command", CASES)
def test_answers_equal_the_command_line(cat, cli, method, args, kwargs, command):
    answer = getattr(cat, method)(*args, **kwargs)
    assert answer.to_dict() == cli(*command)


@pytest.mark.parametrize("kwargs,options", [({}, []), ({"type": "OH1", "speed": 2900}, ["--type", "OH1", "--speed", "2900"])])
def test_pump_list_equals_the_command_line(cat, cli, kwargs, options):
    pumps = cat.pumps(**kwargs)
    assert pumps and all(isinstance(p, korvane.PumpEntry) for p in pumps)
    assert [p.to_dict() for p in pumps] == cli("pumps", "list", *options)["pumps"]


def test_fields_read_as_attributes_and_keys(cat, cli):
    selection = cat.select(100, 50, limit=2)
    best = selection.candidates[0]
    assert isinstance(best, korvane.Candidate)
    assert best.spec.Efficiency == best["spec"]["Efficiency"] == cli(*CASES[0][3])["candidates"][0]["spec"]["Efficiency"]
    assert selection.units["flow"] == "m3/h"
    with pytest.raises(AttributeError):
        best.efficiency  # the document's names, not guesses
    with pytest.raises(AttributeError):
        best.name = "x"


@pytest.mark.parametrize(
    "call,command",
    [
        (lambda: korvane.viscosity_factors(qbep=100, hbep=50, flow=80, speed=2900, viscosity=200, beff=0.7),
         ["viscosity", "--qbep", "100", "--hbep", "50", "--flow", "80", "--speed", "2900", "--viscosity", "200",
          "--beff", "0.7"]),
        (lambda: korvane.viscosity_factors(qbep=440, hbep=160, flow=400, speed=2900, viscosity=50, beff=0.7,
                                           units={"qbep": "USgpm", "hbep": "ft", "flow": "USgpm"}),
         ["viscosity", "--qbep", "440", "--qbep-unit", "USgpm", "--hbep", "160", "--hbep-unit", "ft", "--flow", "400",
          "--flow-unit", "USgpm", "--speed", "2900", "--viscosity", "50", "--beff", "0.7"]),
    ],
)
def test_viscosity_factors_equal_the_command_line(cli, call, command):
    assert call().to_dict() == cli(*command)


@pytest.mark.parametrize(
    "value,unit",
    [(100, "USgpm"), (3, "lit/s"), (10, "ft"), (212, "F"), (30, "psig"), (15, "hp"), (-40, "F")],
)
def test_convert_equals_the_command_line_both_ways(cli, value, unit):
    there = cli("convert", str(value), unit)
    working = there["units"]["result"]
    assert korvane.convert(value, unit, working) == there["result"]
    back = cli("convert", repr(float(there["result"])), unit, "--back")
    assert korvane.convert(there["result"], working, unit) == back["result"]


def test_convert_between_two_other_units():
    # 1 ft = 0.3048 m exactly, 1 in = 25.4 mm: feet to millimetres passes through metres.
    assert korvane.convert(1, "ft", "mm") == pytest.approx(304.8, rel=1e-6)
    assert korvane.convert(5, "m", "m") == 5


def test_system_curve_through_the_duty_point():
    curve = korvane.system_curve(100, 50, 20)
    assert curve.static_head == 20
    assert curve.head(100) == pytest.approx(50, rel=1e-6)
    assert curve.head(0) == 20
    # In US units the same system: 440.29 USgpm is 100 m3/h, 164.04 ft is 50 m.
    us = korvane.system_curve(440.2868, 164.042, 65.6168, units={"flow": "USgpm", "head": "ft", "static_head": "ft"})
    assert us.friction == pytest.approx(curve.friction, rel=1e-4)


def test_sheet_as_bytes_or_file(cat, tmp_path):
    png = cat.sheet(PUMP, 100, 50)
    assert png.startswith(b"\x89PNG\r\n\x1a\n")
    assert b"<svg" in cat.sheet(PUMP, 100, 50, format="svg", width=600)[:400]
    assert cat.sheet(PUMP, 100, 50, format="pdf").startswith(b"%PDF")
    written = cat.sheet(PUMP, 100, 50, path=tmp_path / "sheet.svg")
    assert written == tmp_path / "sheet.svg" and b"<svg" in written.read_bytes()[:400]


@pytest.mark.parametrize(
    "kwargs,options,suffix",
    [
        ({"format": "svg"}, [], ".svg"),
        ({"width": 600}, ["--width", "600"], ".png"),
        ({"format": "svg", "literal": True, "static_head": 20}, ["--literal", "--static-head", "20"], ".svg"),
        ({"format": "svg", "iso_efficiency": False, "viscosity": 80}, ["--no-iso-efficiency", "--viscosity", "80"],
         ".svg"),
        ({"format": "svg", "regions": False, "test_grade": "2B"}, ["--no-regions", "--test-grade", "2B"], ".svg"),
    ],
)
def test_sheet_bytes_equal_the_command_line_s_file(cat, catalogue_path, tmp_path, kwargs, options, suffix):
    out = tmp_path / ("cli" + suffix)
    subprocess.run(
        [os.environ["KORVANE_CLI"], "--catalogue", catalogue_path, "sheet", PUMP, "--flow", "100", "--head", "50",
         "-o", str(out), *options],
        check=True, capture_output=True, timeout=120,
    )
    assert cat.sheet(PUMP, 100, 50, **kwargs) == out.read_bytes()


@pytest.mark.parametrize(
    "args,kwargs,options,suffix",
    [
        (("OH1", [2900]), {}, [], ".png"),
        (("OH1", "1450,2900"), {"format": "svg", "viscosity": 50, "brightness": 0.3},
         ["--viscosity", "50", "--brightness", "0.3"], ".svg"),
        (("OH1", [2900]), {"literal": True}, ["--literal"], ".png"),
    ],
)
def test_coverage_bytes_equal_the_command_line_s_file(cat, catalogue_path, tmp_path, args, kwargs, options, suffix):
    out = tmp_path / ("cli" + suffix)
    speeds = args[1] if isinstance(args[1], str) else ",".join(map(str, args[1]))
    subprocess.run(
        [os.environ["KORVANE_CLI"], "--catalogue", catalogue_path, "coverage", "--type", args[0], "--speeds", speeds,
         "-o", str(out), *options],
        check=True, capture_output=True, timeout=120,
    )
    assert cat.coverage(*args, **kwargs) == out.read_bytes()


def test_sheet_notes_are_warnings(cat):
    with pytest.warns(korvane.NoteWarning, match="outside|above|beyond"):
        cat.sheet(PUMP, 100, 70)


def test_version_is_the_library_s(cli):
    assert korvane.__version__ == cli("convert", "1", "ft")["version"]
    assert re.fullmatch(r"\d+\.\d+\.\d+", korvane.__version__)


def _help(command):
    out = subprocess.run([os.environ["KORVANE_CLI"], *command.split(), "--help"], capture_output=True, text=True,
                         check=True)
    return out.stdout


CLI_OF = {"operating_point": "rate", "viscosity_factors": "viscosity", "pumps": "pumps list"}
# Keywords of the module alone: the unit mapping, the positional pump names, a picture's path and format
# (the command line writes a file), and a system curve's own function.
MODULE_ONLY = {"units", "name", "names", "path", "format"}


@pytest.mark.parametrize("operation", [op for op in _parameters.OPERATIONS if op != "system_curve"])
def test_keywords_are_the_command_line_options_with_their_defaults(operation):
    text = _help(CLI_OF.get(operation, operation))
    options = dict(re.findall(r"--([a-z][a-z0-9-]*)(?: [A-Z_:.,]+(?:=(\S+))?)?", text))
    for p in _parameters.OPERATIONS[operation]:
        if p.keyword in MODULE_ONLY:
            continue
        # A flag on by default is switched off on the command line.
        option = "no-" + p.option if p.kind == _parameters.FLAG and p.default is True else p.option
        assert option in options, f"{operation}: --{option} is not an option of the command line"
        shown = options[option]
        if shown and p.default is not _parameters.REQUIRED:
            # The help shows a default of several words by its first ("--area AREA=Safe Area").
            assert shown in (str(p.default), str(p.default).split()[0]) or float(p.default) == float(shown), (
                operation, p.keyword)


def test_stubs_name_the_runtime_signatures():
    stub = pathlib.Path(korvane.__file__).with_name("__init__.pyi")
    tree = ast.parse(stub.read_text())
    stubbed = {}
    for node in ast.walk(tree):
        if isinstance(node, ast.ClassDef) and node.name == "Catalogue":
            for f in node.body:
                if isinstance(f, ast.FunctionDef):
                    stubbed[f.name] = f
        elif isinstance(node, ast.FunctionDef) and node.col_offset == 0:
            stubbed[node.name] = node
    runtime = {op: getattr(korvane.Catalogue, op, None) or getattr(korvane, op) for op in _parameters.OPERATIONS}
    for op, fn in runtime.items():
        sig = inspect.signature(fn)
        f = stubbed[op].args
        names = [a.arg for a in f.args + f.kwonlyargs]
        assert names == list(sig.parameters), op
        kwonly = [a.arg for a in f.kwonlyargs]
        assert kwonly == [n for n, p in sig.parameters.items() if p.kind is p.KEYWORD_ONLY], op
        defaults = dict(zip([a.arg for a in f.args][len(f.args) - len(f.defaults):], f.defaults))
        defaults.update({a.arg: d for a, d in zip(f.kwonlyargs, f.kw_defaults) if d is not None})
        for name, p in sig.parameters.items():
            stubbed_default = ast.literal_eval(defaults[name]) if name in defaults else p.empty
            assert stubbed_default == p.default, (op, name)


def test_records_copy_and_pickle_as_their_data(cat):
    import copy
    import pickle

    selection = cat.select(100, 50, limit=2)
    for clone in (pickle.loads(pickle.dumps(selection)), copy.deepcopy(selection), copy.copy(selection)):
        assert type(clone) is korvane.Selection
        assert clone.to_dict() == selection.to_dict()
        assert isinstance(clone.candidates[0], korvane.Candidate)


def test_reading_leaves_the_catalogue_file_as_it_was(catalogue_path, tmp_path):
    import hashlib
    import shutil

    path = tmp_path / "catalogue.db"
    shutil.copyfile(catalogue_path, path)
    before = hashlib.sha256(path.read_bytes()).hexdigest()
    mine = korvane.Catalogue(path)
    assert mine.read_only
    mine.select(100, 50)
    mine.rate(PUMP, 100, 50)
    mine.sheet(PUMP, 100, 50)
    assert sorted(p.name for p in tmp_path.iterdir()) == ["catalogue.db"]
    assert hashlib.sha256(path.read_bytes()).hexdigest() == before


def test_a_catalogue_file_moved_over_is_read_anew(catalogue_path, empty_catalogue, tmp_path):
    import shutil

    path = tmp_path / "catalogue.db"
    shutil.copyfile(catalogue_path, path)
    mine = korvane.Catalogue(path)
    assert mine.select(100, 50).candidates
    # As a tool that writes a new catalogue does: the new file takes the old one's name.
    os.replace(empty_catalogue, path)
    assert mine.select(100, 50).candidates == []
    path.unlink()
    with pytest.raises(korvane.DatabaseError) as caught:
        mine.select(100, 50)
    assert caught.value.file == str(path)


def test_numpy_numbers_are_numbers(cat):
    np = pytest.importorskip("numpy")
    grid = cat.select(np.float64(100), np.float32(50), limit=np.int64(2), speeds=np.array([2900]))
    assert grid.to_dict() == cat.select(100, 50, limit=2, speeds=[2900]).to_dict()
    assert korvane.convert(np.float64(100), "USgpm", "m3/h") == korvane.convert(100, "USgpm", "m3/h")
