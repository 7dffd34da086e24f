"""The keyword arguments of every call: names, kinds, defaults and help, as the command line has them.

A keyword is the command-line option without its dashes, with "_" for "-" (``--impeller-type`` is
``impeller_type``); the engine gets each value under the option's own name. Bounds are the engine's: a value
out of range is refused by the same check as on the command line, with a :class:`korvane.RequestError` that
names the keyword. This table is the one place the package lists them; a test holds its names, kinds and
defaults to the library's description of every request, which the command line and the web API follow.
"""

from __future__ import annotations

import inspect
import numbers
import os
from dataclasses import dataclass
from typing import Any, Callable, Dict, List, Optional, Sequence

from ._errors import RequestError

REQUIRED = inspect.Parameter.empty

# What a value must be; each kind has its reader below.
NUMBER = "number"
INTEGER = "integer"
TEXT = "text"
FLAG = "flag"
TEXTS = "texts"  # "OH1,OH2" or a sequence of texts
INTEGERS = "integers"  # "960,1450" or a sequence of whole numbers
PROFILE = "profile"  # load steps: (fraction, hours) pairs or "0.75:3000" texts
PAIR_INTEGER = "pair-integer"
PAIR_NUMBER = "pair-number"
PATH = "path"
UNITS = "units"  # a mapping of quantity keyword to unit, filling the "<keyword>_unit" keywords


@dataclass(frozen=True)
class Param:
    keyword: str  # the Python keyword
    kind: str
    default: Any = None  # REQUIRED when it must be given
    help: str = ""
    positional: bool = False  # may be given by position, before the keyword-only ones

    @property
    def option(self) -> str:
        """The parameter's name on the command line and in the web API."""
        return self.keyword.replace("_", "-")


def _quantity(keyword: str, unit: str, units: str, help: str, default: Any = None, positional=False):
    return [
        Param(keyword, NUMBER, default, help, positional),
        Param(keyword + "_unit", TEXT, unit, f"unit of {keyword}: {units}"),
    ]


FLOW_UNITS = "m3/h, lit/s, lit/min, USgpm"
HEAD_UNITS = "m, ft"
LENGTH_UNITS = "m, ft, mm"

DUTY = (
    _quantity("flow", "m3/h", FLOW_UNITS, "duty flow", REQUIRED, True)
    + _quantity("head", "m", HEAD_UNITS, "duty head", REQUIRED, True)
    + _quantity("viscosity", "cSt", "cSt", "kinematic viscosity of the liquid, cSt (default 1, water)")
)
DENSITY = _quantity("density", "kg/m3", "kg/m3", "liquid density, kg/m3 (default 1000)")
NPSH = _quantity("npsha", "m", HEAD_UNITS, "NPSH available (default: no NPSH test)")
UNITS_PARAM = [Param("units", UNITS, None, 'units of the quantities by keyword, e.g. {"flow": "USgpm", "head": "ft"}')]
NAME = [Param("name", TEXT, REQUIRED, "pump name, e.g. OH1-65-200-2900", True)]
SYSTEM = _quantity(
    "static_head", "m", HEAD_UNITS, "static head of the system; the system curve runs through the duty point"
) + [
    Param("parallel", INTEGER, None, "N identical pumps in parallel share the duty flow"),
    Param("series", INTEGER, None, "N identical pumps in series share the duty head"),
]
FRICTION = [
    Param(
        "friction",
        NUMBER,
        None,
        "friction coefficient K of the system H = static head + K Q2, m/(m3/h)2 (default: through the duty point)",
    )
]
DRIVE_LIMITS = [
    Param("min_speed", INTEGER, None, "lowest drive speed, rpm (default: no limit)"),
    Param("impeller", TEXT, "largest", "impeller the drive turns: largest or trimmed"),
]
ENERGY_TERMS = [
    Param("profile", PROFILE, None, "load steps (fraction, hours) in place of hours, e.g. [(0.75, 3000)]"),
    Param("hours", NUMBER, None, "hours a year at the duty point"),
]

OPERATIONS: Dict[str, List[Param]] = {
    "select": DUTY
    + DENSITY
    + NPSH
    + [
        Param("types", TEXTS, None, "pump types to consider, e.g. ['OH1', 'OH2'] (default all)"),
        Param("speeds", INTEGERS, None, "speeds to consider, rpm (default every speed of the catalogue)"),
        Param("impeller_type", TEXT, "All", "impeller type wanted for SEW pumps, e.g. Vortex or Channel"),
        Param("limit", INTEGER, None, "at most N candidates"),
        Param("near", INTEGER, None, "also list up to N pumps that just miss (listed anyway when none reaches)"),
        Param("npsh_ratio", NUMBER, None, "NPSH test as a least ratio NPSHa / NPSHr (default: NPSHr + 0.6 m)"),
        Param("rank", TEXT, "value", "ranking rule: value, efficiency, power, energy or cost"),
    ]
    + ENERGY_TERMS
    + [
        Param("tariff", NUMBER, 0, "price of a kWh, for rank='cost'"),
        Param("years", NUMBER, 10, "years of energy in the life-cycle cost"),
        Param("discount", NUMBER, 0, "yearly discount rate of the life-cycle cost, %"),
        Param("prices", PATH, None, "price list file (TSV), adding the set prices to rank='cost'"),
        Param("variable_speed", FLAG, False, "drive each pump at the speed at which its impeller meets the duty point"),
        Param("max_speed", INTEGER, None, "highest drive speed, rpm, up to 3600 (default: the catalogue speed)"),
    ]
    + DRIVE_LIMITS
    + SYSTEM
    + UNITS_PARAM,
    "rate": NAME + DUTY + DENSITY + NPSH + SYSTEM[:2] + FRICTION + SYSTEM[2:] + UNITS_PARAM,
    "operating_point": NAME
    + DUTY
    + DENSITY
    + NPSH
    + [Param("static_head", NUMBER, REQUIRED, "static head of the system", True)]
    + SYSTEM[1:2]
    + FRICTION
    + SYSTEM[2:]
    + UNITS_PARAM,
    "compare": [Param("names", TEXTS, REQUIRED, "two or more pump names", True)]
    + DUTY
    + DENSITY
    + NPSH
    + [Param("npsh_ratio", NUMBER, None, "NPSH test as a least ratio NPSHa / NPSHr (default NPSHr + 0.6 m)")]
    + ENERGY_TERMS
    + [
        Param("tariff", NUMBER, 0, "price of a kWh, for the energy cost"),
        Param("prices", PATH, None, "price list file (TSV) for the price of each pump set"),
    ]
    + UNITS_PARAM,
    "motor": NAME
    + DUTY
    + DENSITY
    + [Param("area", TEXT, "Safe Area", '"Safe Area" or a hazardous-area class, e.g. "EExd II T4"')]
    + _quantity("temperature", "C", "C, F", "temperature for the derating (default 20 C)")
    + _quantity("altitude", "m", LENGTH_UNITS, "site altitude (default 0 m)")
    + [
        Param("open_valve", FLAG, False, "size at the end of the curve"),
        Param("end_of_curve", FLAG, False, "size at the end of the curve, ignoring derating and recommended"),
        Param("derating", NUMBER, None, "a factor that replaces the power margin, e.g. 1.1"),
        Param("recommended", TEXT, None, "a rating chosen instead, e.g. '15 kw'"),
        Param("power_unit", TEXT, "kW", "unit of the ratings on offer: kW or hp"),
    ]
    + UNITS_PARAM,
    "equipment": NAME
    + [
        Param("shafts", PAIR_INTEGER, None, "motor and pump shaft diameters for the coupling, mm, e.g. (42, 32)"),
        Param("baseplate", PAIR_NUMBER, None, "required baseplate dimensions (L1, L2) (OH1, OH2)"),
    ]
    + _quantity("length", "m", LENGTH_UNITS, "pump length for the VS4 weight")
    + UNITS_PARAM,
    "energy": NAME
    + DUTY
    + DENSITY
    + _quantity(
        "static_head", "m", HEAD_UNITS, "static head of the system (default 0: all friction), through the duty point"
    )
    + ENERGY_TERMS
    + [
        Param("tariff", NUMBER, REQUIRED, "price of a kWh"),
        Param("variable_speed", FLAG, False, "compare a variable-speed drive too"),
    ]
    + DRIVE_LIMITS
    + [
        Param("motor_class", TEXT, "IE3", "motor efficiency class: IE2, IE3 or IE4"),
        Param("motor_kw", NUMBER, None, "rated motor power, kW (default: sized for the largest shaft power)"),
        Param("motor_efficiency", NUMBER, None, "motor efficiency at rated load, % (default: the class)"),
        Param("area", TEXT, None, 'take the motor from the catalogue for this area class, e.g. "Safe Area"'),
        Param("drive_efficiency", NUMBER, None, "efficiency of the drive at every load, % (default: part-load table)"),
    ]
    + UNITS_PARAM,
    "sheet": NAME
    + DUTY
    + DENSITY
    + [
        Param("width", INTEGER, 900, "page width in pixels, 300 to 10000"),
        Param("iso_efficiency", FLAG, True, "lines of equal efficiency on the head panel"),
        Param("literal", FLAG, False, "draw the panels exactly as the chart operations do"),
        Param("regions", FLAG, True, "shade the preferred and allowable regions along the rated curve"),
        Param("test_grade", TEXT, None, "draw the acceptance band of a pump-test grade: 1B, 1E, 1U, 2B, 2U or 3B"),
    ]
    + SYSTEM[:2]
    + FRICTION
    + SYSTEM[2:]
    + [
        Param("path", PATH, None, "picture file to write (.png, .svg or .pdf); the picture's bytes are returned without"),
        Param("format", TEXT, "png", "picture format without a path: png, svg or pdf"),
    ]
    + UNITS_PARAM,
    "coverage": [
        Param("type", TEXT, REQUIRED, "pump type, e.g. OH1", True),
        Param("speeds", INTEGERS, REQUIRED, "speeds, rpm, e.g. [1450, 2900] (the first sets the colours)", True),
        Param("viscosity", NUMBER, 1, "kinematic viscosity the areas are corrected for, cSt"),
        Param("brightness", NUMBER, 0.5, "shade of the areas, 0 to 1"),
        Param("literal", FLAG, False, "draw exactly as the chart operation does"),
        Param("path", PATH, None, "picture file to write (.png or .svg); the picture's bytes are returned without"),
        Param("format", TEXT, "png", "picture format without a path: png or svg"),
    ],
    "pumps": [
        Param("type", TEXT, None, "only pumps of this type, e.g. OH1"),
        Param("speed", INTEGER, None, "only pumps of this speed, rpm"),
    ],
    "viscosity_factors": _quantity("qbep", "m3/h", FLOW_UNITS, "best-efficiency flow of the pump (water)", REQUIRED)
    + _quantity("hbep", "m", HEAD_UNITS, "best-efficiency head of the pump (water)", REQUIRED)
    + [
        Param("speed", INTEGER, REQUIRED, "pump speed, rpm"),
        Param("viscosity", NUMBER, REQUIRED, "kinematic viscosity of the liquid, cSt (1 is water)"),
        Param("beff", NUMBER, REQUIRED, "best efficiency as a fraction, e.g. 0.75"),
    ]
    + _quantity("flow", "m3/h", FLOW_UNITS, "flow at which the factors apply", REQUIRED)
    + _quantity("npsh_bep", "m", HEAD_UNITS, "NPSH required at the best-efficiency point (default 0)")
    + UNITS_PARAM,
    "system_curve": _quantity("flow", "m3/h", FLOW_UNITS, "duty flow", REQUIRED, True)
    + _quantity("head", "m", HEAD_UNITS, "duty head", REQUIRED, True)
    + _quantity("static_head", "m", HEAD_UNITS, "static head of the system", REQUIRED, True)
    + UNITS_PARAM,
}


def _number(p: Param, v: Any) -> float:
    # Any real number, NumPy's included; a bool is no number here.
    if isinstance(v, bool) or not isinstance(v, numbers.Real):
        raise RequestError(f"{p.keyword}: expected a number, not {v!r}", parameter=p.keyword)
    return float(v)


def _integer(p: Param, v: Any) -> int:
    if isinstance(v, bool) or not isinstance(v, numbers.Integral):
        raise RequestError(f"{p.keyword}: expected a whole number, not {v!r}", parameter=p.keyword)
    v = int(v)
    if not -(2**31) <= v < 2**31:
        raise RequestError(f"{p.keyword}: {v} is too large", parameter=p.keyword)
    return int(v)


def _text(p: Param, v: Any) -> str:
    if not isinstance(v, str):
        raise RequestError(f"{p.keyword}: expected a text, not {v!r}", parameter=p.keyword)
    return v


def _items(p: Param, v: Any) -> list:
    if isinstance(v, str):
        return [item for item in v.split(",") if item]
    try:
        return list(v)
    except TypeError:
        raise RequestError(f"{p.keyword}: expected a list, not {v!r}", parameter=p.keyword) from None


def _step(p: Param, step: Any) -> tuple:
    if isinstance(step, str):
        fraction, colon, hours = step.partition(":")
        try:
            if colon:
                return (float(fraction), float(hours))
        except ValueError:
            pass
        raise RequestError(f"{p.keyword}: expected FRACTION:HOURS, such as 0.75:2000", parameter=p.keyword)
    items = _items(p, step)
    if len(items) != 2:
        raise RequestError(f"{p.keyword}: a load step is a pair (fraction, hours)", parameter=p.keyword)
    return (_number(p, items[0]), _number(p, items[1]))


def _pair(p: Param, v: Any, read: Callable[[Param, Any], Any]) -> list:
    items = _items(p, v)
    if len(items) != 2:
        raise RequestError(f"{p.keyword}: expected two values", parameter=p.keyword)
    return [read(p, x if not isinstance(x, str) else _parse(p, x, read)) for x in items]


def _parse(p: Param, text: str, read: Callable[[Param, Any], Any]) -> Any:
    try:
        return int(text) if read is _integer else float(text)
    except ValueError:
        raise RequestError(f"{p.keyword}: {text!r} is not a number", parameter=p.keyword) from None


READERS: Dict[str, Callable[[Param, Any], Any]] = {
    NUMBER: _number,
    INTEGER: _integer,
    TEXT: _text,
    FLAG: lambda p, v: bool(v),
    TEXTS: lambda p, v: [_text(p, x) for x in _items(p, v)],
    INTEGERS: lambda p, v: [_integer(p, x if not isinstance(x, str) else _parse(p, x, _integer)) for x in _items(p, v)],
    PROFILE: lambda p, v: [_step(p, s) for s in ([v] if isinstance(v, str) else _items(p, v))],
    PAIR_INTEGER: lambda p, v: _pair(p, v, _integer),
    PAIR_NUMBER: lambda p, v: _pair(p, v, _number),
    PATH: lambda p, v: os.fspath(v),
}


def signature(operation: str, self_first: bool) -> inspect.Signature:
    """The Python signature of an operation: its positional parameters first, then keyword-only ones."""
    params = [inspect.Parameter("self", inspect.Parameter.POSITIONAL_OR_KEYWORD)] if self_first else []
    ordered = sorted(OPERATIONS[operation], key=lambda p: not p.positional)  # a stable sort keeps their order
    for p in ordered:
        kind = inspect.Parameter.POSITIONAL_OR_KEYWORD if p.positional else inspect.Parameter.KEYWORD_ONLY
        params.append(inspect.Parameter(p.keyword, kind, default=p.default))
    return inspect.Signature(params)


def help_text(operation: str, summary: str) -> str:
    """A docstring: the summary and every keyword with its default."""
    lines = [summary, "", "Arguments:"]
    for p in OPERATIONS[operation]:
        if p.default is REQUIRED:
            lines.append(f"    {p.keyword}: {p.help} (required)")
        elif p.default is None:
            # None leaves it out, as an option not given; the help says what that means where it matters.
            lines.append(f"    {p.keyword}: {p.help}" + ("" if "default" in p.help else " (optional)"))
        else:
            lines.append(f"    {p.keyword}: {p.help} (default {p.default!r})")
    return "\n".join(lines)


def request(operation: str, bound: Dict[str, Any], skip: Sequence[str] = ()) -> Dict[str, Any]:
    """The engine's request of the bound arguments: each value read by its kind, under the option name.

    A value left at None is not given; a unit mapping fills the unit keywords left at their default."""
    params = {p.keyword: p for p in OPERATIONS[operation]}
    values = dict(bound)
    units = values.pop("units", None)
    if units is not None:
        for quantity, unit in dict(units).items():
            unit_param: Optional[Param] = params.get(f"{quantity}_unit")
            if unit_param is None:
                known = ", ".join(k[: -len("_unit")] for k in params if k.endswith("_unit"))
                raise RequestError(f"units: {quantity!r} has no unit here (known: {known})", parameter="units")
            if values.get(unit_param.keyword) in (None, unit_param.default):
                values[unit_param.keyword] = _text(unit_param, unit)
    out: Dict[str, Any] = {}
    for keyword, value in values.items():
        if keyword in skip or value is None:
            continue
        p = params[keyword]
        out[p.option] = READERS[p.kind](p, value)
    return out
