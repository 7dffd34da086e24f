"""The keyword table against the library's description of every request: the same parameters, kinds and
defaults, and a value beyond a described bound or word is refused through the package, naming the keyword."""

import pytest

import korvane
from korvane import _korvane, _parameters

DESCRIBED = {r["name"]: r for r in _korvane.requests()}

# The request each operation asks; a system curve is the package's own function.
REQUEST_OF = {
    "select": "select",
    "rate": "rate",
    "operating_point": "rate",
    "compare": "compare",
    "motor": "motor",
    "equipment": "equipment",
    "energy": "energy",
    "sheet": "sheet",
    "coverage": "coverage",
    "pumps": "pumps",
    "viscosity_factors": "viscosity",
}
# Keywords of the package alone: the unit mapping, a picture's path and format (the faces write a file or answer
# with one), and the price list, which is a file of the command line's.
MODULE_ONLY = {"units", "path", "format", "prices"}
# Where the package asks more than the request: the operating point is that of a system.
REQUIRED_HERE = {("operating_point", "static_head")}

KINDS = {
    _parameters.NUMBER: ("number", None),
    _parameters.INTEGER: ("integer", None),
    _parameters.FLAG: ("flag", None),
    _parameters.TEXT: ("text", None),
    _parameters.PATH: ("text", None),
    _parameters.TEXTS: ("list", "text"),
    _parameters.INTEGERS: ("list", "integer"),
    _parameters.PROFILE: ("list", "text"),
    _parameters.PAIR_INTEGER: ("list", "integer"),
    _parameters.PAIR_NUMBER: ("list", "number"),
}


def _typed(kind, text):
    return {"number": float, "integer": int, "flag": lambda t: t == "true"}.get(kind, str)(text)


@pytest.mark.parametrize("operation", sorted(REQUEST_OF))
def test_keywords_are_the_described_parameters_with_their_defaults(operation):
    described = {p["name"]: p for p in DESCRIBED[REQUEST_OF[operation]]["parameters"]}
    table = {p.option: p for p in _parameters.OPERATIONS[operation] if p.keyword not in MODULE_ONLY}
    expected = set(described) | {name + "-unit" for name, p in described.items() if p["units"]}
    assert (set(table) - expected, expected - set(table)) == (set(), set()), operation
    for option, p in table.items():
        where = (operation, p.keyword)
        if option.endswith("-unit") and option not in described:
            assert p.kind == _parameters.TEXT and p.default == described[option[: -len("-unit")]]["units"][0], where
            continue
        d = described[option]
        kind, item = KINDS[p.kind]
        assert kind == d["type"] and (item is None or item == d["item"]), where
        if where in REQUIRED_HERE:
            assert p.default is _parameters.REQUIRED and not d["required"], where
        elif d["required"]:
            assert p.default is _parameters.REQUIRED, where
        elif d["default"]:
            assert p.default == _typed(kind, d["default"]), where
        else:
            assert p.default is None, where


# What a request needs beyond its required parameters, as keyword arguments.
EXTRA = {"energy": {"hours": 4000}}
WITH = {("equipment", "length"): {"name": "VS4-100-300-960"}}
OPERATION_OF = {request: operation for operation, request in REQUEST_OF.items() if operation != "operating_point"}


def _example(p):
    if p["type"] == "flag":
        return True
    if p["type"] == "list":
        return [_typed(p["item"], item) for item in p["example"].split(",")]
    return _typed(p["type"], p["example"])


def _outside(p):
    """Values just beyond each bound and word of a parameter."""
    kind = p["item"] if p["type"] == "list" else p["type"]
    out = []
    if kind in ("number", "integer"):
        step = 0 if kind == "number" else 1
        if p["min"] is not None:
            out.append(p["min"] if p["above_min"] else p["min"] - (step or 1e-3 * max(1, abs(p["min"]))))
        if p["max"] is not None:
            out.append(p["max"] if p["below_max"] else p["max"] + (step or 1e-3 * max(1, abs(p["max"]))))
        out = [int(v) if kind == "integer" else v for v in out]
    if p["type"] == "text" and p["values"]:
        out.append("nonsense")
    if p["type"] == "list":
        out = [[v] * len(p["example"].split(",")) for v in out]
    return out


CASES = [
    pytest.param(request, p, value, id=f"{request}-{p['name']}={value}")
    for request, operation in sorted(OPERATION_OF.items())
    for p in DESCRIBED[request]["parameters"]
    for value in _outside(p)
]


@pytest.mark.parametrize("request_name,described,value", CASES)
def test_a_value_beyond_the_description_is_refused_naming_its_keyword(cat, tmp_path, request_name, described, value):
    operation = OPERATION_OF[request_name]
    parameters = {p["name"]: p for p in DESCRIBED[request_name]["parameters"]}
    kwargs = {name.replace("-", "_"): _example(p) for name, p in parameters.items() if p["required"]}
    kwargs.update(EXTRA.get(request_name, {}))
    kwargs.update(WITH.get((request_name, described["name"]), {}))
    for needed in described["needs"]:
        kwargs[needed.replace("-", "_")] = _example(parameters[needed])
    keyword = described["name"].replace("-", "_")
    kwargs[keyword] = value
    if operation in ("sheet", "coverage"):
        kwargs["path"] = tmp_path / "picture.svg"
    function = getattr(cat, operation, None) or getattr(korvane, operation)
    with pytest.raises(korvane.RequestError) as caught:
        function(**kwargs)
    assert caught.value.parameter == keyword, str(caught.value)
