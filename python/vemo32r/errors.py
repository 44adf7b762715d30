"""VemoError and its subclasses: every failure of a library call.

Each error carries the status code (``status``), the library's own text for it (``text``, from
``VemoGetZOTAPIErrorString``) and the name of the C function that failed (``function``).
"""

from __future__ import annotations

import ctypes
import functools
from typing import Iterable, Optional

from . import _library
from .constants import Status


@functools.lru_cache(maxsize=None)
def status_text(code: int) -> str:
    """The library's text for a status value (any value: unknown ones have a text too)."""
    buffer = ctypes.create_string_buffer(256)
    length = ctypes.c_uint16(len(buffer))
    _library.function("VemoGetZOTAPIErrorString")(code, buffer, ctypes.byref(length))
    return buffer.value.decode("latin-1")


class VemoError(Exception):
    """A library call failed; ``status`` is the code, ``text`` the library's text for it."""

    def __init__(self, status: int, function: Optional[str] = None, detail: Optional[str] = None):
        self.status = int(status)
        self.text = status_text(self.status)
        self.function = function
        self.detail = detail
        where = f"{function}: " if function else ""
        extra = f" ({detail})" if detail else ""
        super().__init__(f"{where}{self.text}{extra}")

    @property
    def code(self) -> Status | int:
        """The status as a :class:`Status` member where it is one."""
        try:
            return Status(self.status)
        except ValueError:
            return self.status


class ParameterError(VemoError, ValueError):
    """An argument was refused (status 1), a bad program ID among them."""


class FileTypeError(VemoError):
    """The file is not a resource file of a kind that can be opened this way (status 2)."""


class CrcError(VemoError):
    """A CRC does not match (status 3)."""


class NotFoundError(VemoError, LookupError):
    """A file, entry or name does not exist (status 4). For a string the string service does
    not have, ``fallback`` is the text it delivered in its place."""

    fallback: Optional[str] = None


class HandleError(VemoError):
    """The handle is not open: closed already, or never valid (status 5 or 21)."""


class TreeHandleError(HandleError):
    """The type tree handle is not valid (status 21)."""


class OutOfResourcesError(VemoError):
    """Memory or an operating system resource ran out (status 6)."""


class TruncatedError(VemoError):
    """A text did not fit its buffer (status 7)."""


class VersionError(VemoError):
    """A data or format version is outside what is accepted (status 9 or 10)."""


class NoModifyError(VemoError):
    """The file or catalog was opened read-only (status 13)."""


class WrongKindError(VemoError):
    """A handle or file is of another kind than the call needs (statuses 16 to 20)."""


class SequenceError(VemoError):
    """A call came out of order, e.g. a detail of a node of another kind (status 23)."""


class EmptyRecordError(VemoError):
    """The entry is unused (status 29, after ``empty_entries=True``)."""


class StringServiceError(VemoError):
    """The string service handle is not valid (status 28)."""


class InternalError(VemoError):
    """The library met a state it cannot handle (status 26)."""


_CLASSES: dict[int, type[VemoError]] = {
    Status.PARAMETER: ParameterError,
    Status.FILE_TYPE: FileTypeError,
    Status.CRC: CrcError,
    Status.NOT_FOUND: NotFoundError,
    Status.HANDLE: HandleError,
    Status.SYSTEM: OutOfResourcesError,
    Status.TRUNCATED: TruncatedError,
    Status.DATA_VERSION: VersionError,
    Status.FORMAT_VERSION: VersionError,
    Status.NO_MODIFY: NoModifyError,
    Status.NOT_CATALOG: WrongKindError,
    Status.NOT_LANGUAGE_FILE: WrongKindError,
    Status.NOT_TYPE_FILE: WrongKindError,
    Status.NOT_FPT_FILE: WrongKindError,
    Status.NOT_FMT_FILE: WrongKindError,
    Status.TREE_HANDLE: TreeHandleError,
    Status.SEQUENCE: SequenceError,
    Status.INTERNAL: InternalError,
    Status.STRING_SERVICE: StringServiceError,
    Status.EMPTY_RECORD: EmptyRecordError,
}


def error(status: int, function: Optional[str] = None, detail: Optional[str] = None) -> VemoError:
    """The error of the class that fits ``status``."""
    return _CLASSES.get(int(status), VemoError)(status, function, detail)


def call(name: str, *args: object, accept: Iterable[int] = ()) -> int:
    """Call the C function ``name``; return its status if it is 0 or in ``accept``, else raise."""
    status = _library.raw_call(name, *args)
    if status != Status.OK and status not in accept:
        raise error(status, name)
    return status
