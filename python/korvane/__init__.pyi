"""Korvane from Python: select, rate and size centrifugal pumps from a catalogue file."""

import os
import pathlib
from collections.abc import Iterator, Mapping, Sequence
from typing import Any

__version__: str

class Error(Exception):
    """Anything the engine refuses or cannot do."""

    kind: str
    message: str
    details: dict[str, Any]
    parameter: str | None
    file: str | None
    def __init__(self, message: str, details: dict[str, Any] | None = None, **extra: Any) -> None: ...

class RequestError(Error, ValueError):
    """A value of the request that cannot be used; `parameter` names its keyword."""

class NotFoundError(Error, LookupError):
    """Something asked for does not exist: an unknown pump, no motor large enough."""

class FileError(Error, OSError):
    """A file could not be opened, read or written."""

class DatabaseError(Error):
    """The catalogue file failed: locked, damaged, not a database."""

class ImportFileError(Error):
    """A line of an input file could not be read."""

    line: int | None
    field: int | None
    column: str | None
    text: str | None
    expected: str | None

class InternalError(Error):
    """A fault of the engine itself."""

class NoteWarning(UserWarning):
    """A note of a drawing for its reader."""

class Record(Mapping[str, Any]):
    """One object of a document: its fields as attributes and as keys."""

    def __getitem__(self, key: str) -> Any: ...
    def __getattr__(self, key: str) -> Any: ...
    def __iter__(self) -> Iterator[str]: ...
    def __len__(self) -> int: ...
    def to_dict(self) -> dict[str, Any]:
        """The fields as plain JSON data (a copy)."""

class Candidate(Record):
    rank: int
    name: str
    type: str
    speed: int
    value: float
    bRed: bool
    flags: list[str]
    PowerRated: float
    NPSHRequired: float | None
    spec: Record
    margins: Record

class NearMiss(Record): ...

class PumpEntry(Record):
    name: str
    type: str
    speed: int
    impellers: list[float]

class Selection(Record):
    duty: Record
    units: Record
    candidates: list[Candidate]
    nearMisses: list[NearMiss]
    rank: str
    version: str

class Rating(Record):
    name: str
    duty: Record
    spec: Record

class Comparison(Record): ...
class MotorSizing(Record): ...
class Equipment(Record): ...
class EnergyComparison(Record): ...
class ViscosityFactors(Record):
    CQ: float
    CH: float
    Ceff: float
    CNPSH: float
    bUncertainity: bool

class SystemCurve:
    """The head a piping system asks for: H(Q) = static_head + friction * Q**2 (m, m3/h)."""

    static_head: float
    friction: float
    def __init__(self, static_head: float, friction: float) -> None: ...
    def head(self, flow: float) -> float:
        """Head the system asks for at `flow` m3/h, m."""
    def to_dict(self) -> dict[str, float]: ...

class Catalogue:
    """A catalogue file, opened for reading only unless read_only=False."""

    def __init__(self, path: str | os.PathLike[str], *, read_only: bool = True) -> None: ...
    @property
    def path(self) -> str: ...
    @property
    def read_only(self) -> bool: ...
    def select(
        self,
        flow: float,
        head: float,
        *,
        flow_unit: str = 'm3/h',
        head_unit: str = 'm',
        viscosity: float | None = None,
        viscosity_unit: str = 'cSt',
        density: float | None = None,
        density_unit: str = 'kg/m3',
        npsha: float | None = None,
        npsha_unit: str = 'm',
        types: str | Sequence[str] | None = None,
        speeds: str | Sequence[int] | None = None,
        impeller_type: str = 'All',
        limit: int | None = None,
        near: int | None = None,
        npsh_ratio: float | None = None,
        rank: str = 'value',
        profile: Sequence[tuple[float, float] | str] | None = None,
        hours: float | None = None,
        tariff: float = 0,
        years: float = 10,
        discount: float = 0,
        prices: str | os.PathLike[str] | None = None,
        variable_speed: bool = False,
        max_speed: int | None = None,
        min_speed: int | None = None,
        impeller: str = 'largest',
        static_head: float | None = None,
        static_head_unit: str = 'm',
        parallel: int | None = None,
        series: int | None = None,
        units: Mapping[str, str] | None = None,
    ) -> Selection:
        """Ranks the catalogue's pumps for a duty point, best first."""
    def rate(
        self,
        name: str,
        flow: float,
        head: float,
        *,
        flow_unit: str = 'm3/h',
        head_unit: str = 'm',
        viscosity: float | None = None,
        viscosity_unit: str = 'cSt',
        density: float | None = None,
        density_unit: str = 'kg/m3',
        npsha: float | None = None,
        npsha_unit: str = 'm',
        static_head: float | None = None,
        static_head_unit: str = 'm',
        friction: float | None = None,
        parallel: int | None = None,
        series: int | None = None,
        units: Mapping[str, str] | None = None,
    ) -> Rating:
        """Rates one pump at a duty point (with a system: where it runs)."""
    def operating_point(
        self,
        name: str,
        flow: float,
        head: float,
        static_head: float,
        *,
        flow_unit: str = 'm3/h',
        head_unit: str = 'm',
        viscosity: float | None = None,
        viscosity_unit: str = 'cSt',
        density: float | None = None,
        density_unit: str = 'kg/m3',
        npsha: float | None = None,
        npsha_unit: str = 'm',
        static_head_unit: str = 'm',
        friction: float | None = None,
        parallel: int | None = None,
        series: int | None = None,
        units: Mapping[str, str] | None = None,
    ) -> Rating:
        """Where a pump, or a set of them, runs on the system curve through the duty point."""
    def compare(
        self,
        names: str | Sequence[str],
        flow: float,
        head: float,
        *,
        flow_unit: str = 'm3/h',
        head_unit: str = 'm',
        viscosity: float | None = None,
        viscosity_unit: str = 'cSt',
        density: float | None = None,
        density_unit: str = 'kg/m3',
        npsha: float | None = None,
        npsha_unit: str = 'm',
        npsh_ratio: float | None = None,
        profile: Sequence[tuple[float, float] | str] | None = None,
        hours: float | None = None,
        tariff: float = 0,
        prices: str | os.PathLike[str] | None = None,
        units: Mapping[str, str] | None = None,
    ) -> Comparison:
        """Rates two or more pumps side by side."""
    def motor(
        self,
        name: str,
        flow: float,
        head: float,
        *,
        flow_unit: str = 'm3/h',
        head_unit: str = 'm',
        viscosity: float | None = None,
        viscosity_unit: str = 'cSt',
        density: float | None = None,
        density_unit: str = 'kg/m3',
        area: str = 'Safe Area',
        temperature: float | None = None,
        temperature_unit: str = 'C',
        altitude: float | None = None,
        altitude_unit: str = 'm',
        open_valve: bool = False,
        end_of_curve: bool = False,
        derating: float | None = None,
        recommended: str | None = None,
        power_unit: str = 'kW',
        units: Mapping[str, str] | None = None,
    ) -> MotorSizing:
        """Sizes the motor that drives a pump at a duty point."""
    def equipment(
        self,
        name: str,
        *,
        shafts: tuple[int, int] | None = None,
        baseplate: tuple[float, float] | None = None,
        length: float | None = None,
        length_unit: str = 'm',
        units: Mapping[str, str] | None = None,
    ) -> Equipment:
        """Coupling, baseplate, dimensions, bearings and VS4 weight."""
    def energy(
        self,
        name: str,
        flow: float,
        head: float,
        *,
        flow_unit: str = 'm3/h',
        head_unit: str = 'm',
        viscosity: float | None = None,
        viscosity_unit: str = 'cSt',
        density: float | None = None,
        density_unit: str = 'kg/m3',
        static_head: float | None = None,
        static_head_unit: str = 'm',
        profile: Sequence[tuple[float, float] | str] | None = None,
        hours: float | None = None,
        tariff: float,
        variable_speed: bool = False,
        min_speed: int | None = None,
        impeller: str = 'largest',
        motor_class: str = 'IE3',
        motor_kw: float | None = None,
        motor_efficiency: float | None = None,
        area: str | None = None,
        drive_efficiency: float | None = None,
        units: Mapping[str, str] | None = None,
    ) -> EnergyComparison:
        """Yearly energy and cost: throttle, trim or variable speed."""
    def coverage(
        self,
        type: str,
        speeds: str | Sequence[int],
        *,
        viscosity: float = 1,
        brightness: float = 0.5,
        literal: bool = False,
        path: str | os.PathLike[str] | None = None,
        format: str = 'png',
    ) -> bytes | pathlib.Path:
        """Draws the coverage chart of a pump type at its speeds: into `path`, or as the bytes of a picture."""
    def pumps(self, *, type: str | None = None, speed: int | None = None) -> list[PumpEntry]:
        """The catalogue's pumps in catalogue order, of one type and speed when given."""
    def sheet(
        self,
        name: str,
        flow: float,
        head: float,
        *,
        flow_unit: str = 'm3/h',
        head_unit: str = 'm',
        viscosity: float | None = None,
        viscosity_unit: str = 'cSt',
        density: float | None = None,
        density_unit: str = 'kg/m3',
        width: int = 900,
        iso_efficiency: bool = True,
        literal: bool = False,
        regions: bool = True,
        test_grade: str | None = None,
        static_head: float | None = None,
        static_head_unit: str = 'm',
        friction: float | None = None,
        parallel: int | None = None,
        series: int | None = None,
        path: str | os.PathLike[str] | None = None,
        format: str = 'png',
        units: Mapping[str, str] | None = None,
    ) -> bytes | pathlib.Path:
        """Draws a pump's curve sheet at a duty point: into `path`, or as the bytes of a picture."""

def convert(value: float, from_unit: str, to_unit: str) -> float:
    """`value` in `from_unit` converted to `to_unit` by the exact unit definitions."""

def viscosity_factors(
    *,
    qbep: float,
    qbep_unit: str = 'm3/h',
    hbep: float,
    hbep_unit: str = 'm',
    speed: int,
    viscosity: float,
    beff: float,
    flow: float,
    flow_unit: str = 'm3/h',
    npsh_bep: float | None = None,
    npsh_bep_unit: str = 'm',
    units: Mapping[str, str] | None = None,
) -> ViscosityFactors:
    """The viscosity correction factors of a pump at a flow."""

def system_curve(
    flow: float,
    head: float,
    static_head: float,
    *,
    flow_unit: str = 'm3/h',
    head_unit: str = 'm',
    static_head_unit: str = 'm',
    units: Mapping[str, str] | None = None,
) -> SystemCurve:
    """The system curve through a duty point with the given static head."""
