"""The failures the engine reports, one exception class per kind, all under :class:`Error`."""

from __future__ import annotations

from typing import Any, Dict, Optional


class Error(Exception):
    """Anything the engine refuses or cannot do. ``kind`` is the error document's kind ("input", "not-found",
    "file", "database", "import", "internal") and ``details`` the rest of that document."""

    kind = "input"

    def __init__(self, message: str, details: Optional[Dict[str, Any]] = None, **extra: Any) -> None:
        super().__init__(message)
        self.message = message
        self.details: Dict[str, Any] = dict(details or {}, **extra)

    def __getattr__(self, name: str) -> Any:
        # The document's fields (parameter, file, line, ...) as attributes; None where this failure has none.
        if name.startswith("_") or name in ("message", "details"):
            raise AttributeError(name)
        return self.__dict__.get("details", {}).get(name)

    def __str__(self) -> str:
        return self.message

    def __reduce__(self):
        # Whole, with its details, out of a worker process.
        return (_restore, (type(self), self.message, self.details, self.kind))


def _restore(cls, message, details, kind):
    error = cls(message, details)
    error.kind = kind
    return error


class RequestError(Error, ValueError):
    """A value of the request that cannot be used; ``parameter`` names its keyword."""

    def __init__(self, message: str, details: Optional[Dict[str, Any]] = None, **extra: Any) -> None:
        super().__init__(message, details, **extra)


class NotFoundError(Error, LookupError):
    """Something asked for does not exist: an unknown pump, no motor large enough."""

    kind = "not-found"


class FileError(Error, OSError):
    """A file could not be opened, read or written; ``file`` names it."""

    kind = "file"


class DatabaseError(Error):
    """The catalogue file failed: locked, damaged, not a database; ``file`` names it."""

    kind = "database"


class ImportFileError(Error):
    """A line of an input file could not be read: ``file``, ``line``, ``field``, ``column``, ``text`` and
    ``expected`` say where and what."""

    kind = "import"


class InternalError(Error):
    """A fault of the engine itself: a bug to report."""

    kind = "internal"


_KINDS = {cls.kind: cls for cls in (Error, NotFoundError, FileError, DatabaseError, ImportFileError, InternalError)}


def from_document(error: Dict[str, Any]) -> Error:
    """The exception of an error document's "error" object."""
    details = {k: v for k, v in error.items() if k not in ("kind", "message")}
    if isinstance(details.get("parameter"), str):
        details["parameter"] = details["parameter"].replace("-", "_")  # the keyword, as the message names it
    kind = error.get("kind", "internal")
    cls = RequestError if kind == "input" and "parameter" in details else _KINDS.get(kind, InternalError)
    exc = cls(error.get("message", ""), details)
    if cls is Error:
        exc.kind = kind
    return exc
