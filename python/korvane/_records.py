"""The engine's JSON documents as objects: each field of a document is an attribute and a key."""

from __future__ import annotations

import copy
from collections.abc import Mapping
from typing import Any, Dict, Iterator, Type


class Record(Mapping):
    """One object of a document. ``rec.Efficiency`` and ``rec["Efficiency"]`` give the same field; nested
    objects are records too. ``to_dict()`` gives the plain JSON data, equal to what ``korvane ... --json``
    prints."""

    __slots__ = ("_data",)
    # Records of a kind of their own for the items of some lists: field name -> record class.
    _items: Dict[str, Type["Record"]] = {}

    def __init__(self, data: Dict[str, Any]) -> None:
        object.__setattr__(self, "_data", data)

    def __getitem__(self, key: str) -> Any:
        value = self._data[key]
        item = self._items.get(key)
        if item is not None and isinstance(value, list):
            return [item(v) if isinstance(v, dict) else v for v in value]
        return _wrap(value)

    def __getattr__(self, key: str) -> Any:
        # Underscored names are Python's own (copy, pickle), never a document's fields.
        if key.startswith("_"):
            raise AttributeError(key)
        try:
            return self[key]
        except KeyError:
            raise AttributeError(f"{type(self).__name__} has no field {key!r}") from None

    def __setattr__(self, key: str, value: Any) -> None:
        raise AttributeError(f"{type(self).__name__} is read-only")

    def __iter__(self) -> Iterator[str]:
        return iter(self._data)

    def __len__(self) -> int:
        return len(self._data)

    def __dir__(self):
        return sorted(set(super().__dir__()) | {k for k in self._data if k.isidentifier()})

    def __repr__(self) -> str:
        name = self._data.get("name")
        return f"<{type(self).__name__}{' ' + name if isinstance(name, str) else ''}: {', '.join(self._data)}>"

    def __reduce__(self):
        # Records go to other processes (a multiprocessing pool of a study) as their data.
        return (type(self), (self._data,))

    def to_dict(self) -> Dict[str, Any]:
        """The fields as plain JSON data (a copy)."""
        return copy.deepcopy(self._data)


def _wrap(value: Any) -> Any:
    if isinstance(value, dict):
        return Record(value)
    if isinstance(value, list):
        return [_wrap(v) for v in value]
    return value


class Candidate(Record):
    """A ranked pump of a selection: rank, name, type, speed, value, flags, spec (its rating), margins..."""


class PumpEntry(Record):
    """A catalogue pump: name, type, model, speed, sizes and impeller diameters."""


class NearMiss(Record):
    """A pump that just misses the duty point, with what it fails and by how much."""


class Selection(Record):
    """A ranking: the duty, the candidates best first, and the near misses when asked for."""

    _items = {"candidates": Candidate, "nearMisses": NearMiss}


class Rating(Record):
    """One pump rated at a duty point; with a system, where its impellers run on it."""


class Comparison(Record):
    """Pumps rated side by side."""


class MotorSizing(Record):
    """The motor that drives a pump at a duty point."""


class Equipment(Record):
    """Dimensions, bearings, coupling, baseplate and VS4 weight of a pump."""


class EnergyComparison(Record):
    """A year of energy and cost under throttle, trim and variable speed."""


class ViscosityFactors(Record):
    """The viscosity correction factors CQ, CH, Ceff, CNPSH at a flow."""
