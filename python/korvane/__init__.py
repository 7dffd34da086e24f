"""Korvane from Python: select, rate and size centrifugal pumps from a catalogue file.

    import korvane
    cat = korvane.Catalogue("catalogue.db")
    best = cat.select(100, 50, limit=3).candidates[0]
    print(best.name, best.spec.Efficiency)

Every answer is the JSON document the command line prints with ``--json``, as objects whose fields are the
document's (``.to_dict()`` gives the plain data). Keyword arguments are the command-line options' names with
"_" for "-", with the same defaults and bounds. Failures raise subclasses of :class:`korvane.Error`. The engine
runs without the interpreter lock, so threads may call it at once.
"""

from __future__ import annotations

import json
import numbers
import os
import pathlib
import tempfile
import warnings
from typing import Any, Callable, Dict

from . import _korvane
from . import _parameters
from ._errors import (
    DatabaseError,
    Error,
    FileError,
    ImportFileError,
    InternalError,
    NotFoundError,
    RequestError,
    from_document,
)
from ._records import (
    Candidate,
    Comparison,
    EnergyComparison,
    Equipment,
    MotorSizing,
    NearMiss,
    PumpEntry,
    Rating,
    Record,
    Selection,
    ViscosityFactors,
)

__version__: str = _korvane.__version__

__all__ = [
    "Catalogue",
    "SystemCurve",
    "convert",
    "viscosity_factors",
    "system_curve",
    "Error",
    "RequestError",
    "NotFoundError",
    "FileError",
    "DatabaseError",
    "ImportFileError",
    "InternalError",
    "NoteWarning",
    "Record",
    "Selection",
    "Candidate",
    "NearMiss",
    "PumpEntry",
    "Rating",
    "Comparison",
    "MotorSizing",
    "Equipment",
    "EnergyComparison",
    "ViscosityFactors",
    "__version__",
]


class NoteWarning(UserWarning):
    """A note of a drawing for its reader: a duty point outside the curves, an uncertain correction."""


def _document(text: str) -> Dict[str, Any]:
    doc = json.loads(text)
    if "error" in doc:
        raise from_document(doc["error"])
    return doc


def _call(name: str, summary: str, answer: Callable[[Dict[str, Any]], Any], owner: str = ""):
    """A function built from the keyword table: its signature and docstring, and `answer` of the bound
    arguments (all of them, defaults applied)."""
    sig = _parameters.signature(name, self_first=bool(owner))

    def function(*args: Any, **kwargs: Any) -> Any:
        bound = sig.bind(*args, **kwargs)
        bound.apply_defaults()
        return answer(dict(bound.arguments))

    function.__name__ = name
    function.__qualname__ = f"{owner}.{name}" if owner else name
    function.__signature__ = sig  # type: ignore[attr-defined]
    function.__doc__ = _parameters.help_text(name, summary)
    return function


def _operation(name: str, engine: Callable[..., str], answer: Callable[[Dict[str, Any]], Any], summary: str):
    """A Catalogue method: the engine's document of the request, as `answer` makes it."""

    def run(values: Dict[str, Any]) -> Any:
        self = values.pop("self")
        return answer(_document(engine(self._engine, _parameters.request(name, values))))

    return _call(name, summary, run, owner="Catalogue")


class Catalogue:
    """A catalogue file. Opened for reading only unless ``read_only=False``; a missing file or one that is
    not a catalogue raises at once. Read-only, it holds read-only connections of its own, so calls from several
    threads read it at once."""

    def __init__(self, path: "os.PathLike[str] | str", *, read_only: bool = True) -> None:
        self._path = os.fspath(path)
        self._read_only = bool(read_only)
        self._engine = _korvane.Handles(self._path, self._read_only)
        _document(_korvane.open(self._engine))

    def __reduce__(self):
        # The connections stay with the process: a copy, or one sent to another process, opens the file anew.
        return (_reopen, (self._path, self._read_only))

    @property
    def path(self) -> str:
        """The catalogue file."""
        return self._path

    @property
    def read_only(self) -> bool:
        """Whether the catalogue is opened for reading only."""
        return self._read_only

    def __repr__(self) -> str:
        return f"korvane.Catalogue({self._path!r}{'' if self._read_only else ', read_only=False'})"

    select = _operation(
        "select", _korvane.select, Selection, "Ranks the catalogue's pumps for a duty point, best first."
    )
    rate = _operation("rate", _korvane.rate, Rating, "Rates one pump at a duty point (with a system: where it runs).")
    operating_point = _operation(
        "operating_point",
        _korvane.rate,
        Rating,
        "Where a pump, or a set of them, runs on the system curve through the duty point.",
    )
    compare = _operation("compare", _korvane.compare, Comparison, "Rates two or more pumps side by side.")
    motor = _operation("motor", _korvane.motor, MotorSizing, "Sizes the motor that drives a pump at a duty point.")
    equipment = _operation(
        "equipment", _korvane.equipment, Equipment, "Coupling, baseplate, dimensions, bearings and VS4 weight."
    )
    energy = _operation(
        "energy", _korvane.energy, EnergyComparison, "Yearly energy and cost: throttle, trim or variable speed."
    )
    pumps = _operation(
        "pumps",
        _korvane.pumps,
        lambda doc: [PumpEntry(p) for p in doc["pumps"]],
        "The catalogue's pumps in catalogue order, of one type and speed when given.",
    )

    def _picture(self, operation: str, engine: Callable[..., str], values: Dict[str, Any], formats: tuple):
        """Draws into `path`, or into a scratch file in `format` whose bytes it returns."""
        path, fmt = values.pop("path"), values.pop("format")
        params = _parameters.request(operation, values)
        if path is not None:
            self._draw(engine, params, os.fspath(path))
            return pathlib.Path(path)
        if fmt not in formats:
            raise RequestError(f"format: expected {' or '.join(formats)}, not {fmt!r}", parameter="format")
        with tempfile.TemporaryDirectory(prefix="korvane-") as folder:
            file = os.path.join(folder, "picture." + fmt)
            self._draw(engine, params, file)
            with open(file, "rb") as f:
                return f.read()

    def _draw(self, engine: Callable[..., str], params: Dict[str, Any], file: str) -> None:
        doc = _document(engine(self._engine, dict(params, output=file)))
        for note in doc.get("notes", []):
            warnings.warn(note, NoteWarning, stacklevel=5)

    sheet = _call(
        "sheet",
        "Draws a pump's curve sheet at a duty point: into `path`, or as the bytes of a picture.",
        lambda values: values.pop("self")._picture("sheet", _korvane.sheet, values, ("png", "svg", "pdf")),
        owner="Catalogue",
    )
    coverage = _call(
        "coverage",
        "Draws the coverage chart of a pump type at its speeds: into `path`, or as the bytes of a picture.",
        lambda values: values.pop("self")._picture("coverage", _korvane.coverage, values, ("png", "svg")),
        owner="Catalogue",
    )


def _reopen(path: str, read_only: bool) -> Catalogue:
    return Catalogue(path, read_only=read_only)


def convert(value: float, from_unit: str, to_unit: str) -> float:
    """``value`` in ``from_unit`` converted to ``to_unit`` by the exact unit definitions (both of one
    quantity: "USgpm" and "m3/h", "ft" and "m", "F" and "C", "psig" and "bar"), as a 32-bit value."""
    if isinstance(value, bool) or not isinstance(value, numbers.Real):
        raise RequestError(f"value: expected a number, not {value!r}", parameter="value")
    return _document(_korvane.convert(float(value), str(from_unit), str(to_unit)))["result"]


class SystemCurve:
    """The head a piping system asks for: H(Q) = static_head + friction * Q**2 (m, m3/h)."""

    __slots__ = ("static_head", "friction")

    def __init__(self, static_head: float, friction: float) -> None:
        self.static_head = float(static_head)  # m
        self.friction = float(friction)  # m per (m3/h)^2

    def head(self, flow: float) -> float:
        """Head the system asks for at ``flow`` m3/h, m."""
        return _korvane.system_head(self.static_head, self.friction, float(flow))

    @classmethod
    def _from_document(cls, doc: Dict[str, Any]) -> "SystemCurve":
        return cls(doc["staticHead"], doc["friction"])

    def to_dict(self) -> Dict[str, float]:
        return {"staticHead": self.static_head, "friction": self.friction}

    def __repr__(self) -> str:
        return f"korvane.SystemCurve(static_head={self.static_head!r}, friction={self.friction!r})"


viscosity_factors = _call(
    "viscosity_factors",
    "The viscosity correction factors of a pump at a flow.",
    lambda values: ViscosityFactors(
        _document(_korvane.viscosity_factors(_parameters.request("viscosity_factors", values)))
    ),
)
system_curve = _call(
    "system_curve",
    "The system curve through a duty point with the given static head.",
    lambda values: SystemCurve._from_document(
        _document(_korvane.system_curve(_parameters.request("system_curve", values)))
    ),
)

# Tracebacks and reprs name the classes where users find them.
for _cls in (Error, RequestError, NotFoundError, FileError, DatabaseError, ImportFileError, InternalError, Record,
             Selection, Candidate, NearMiss, PumpEntry, Rating, Comparison, MotorSizing, Equipment, EnergyComparison,
             ViscosityFactors):
    _cls.__module__ = __name__
del _cls
