"""Open files: the common header and versions of every file, and resource files by kind.

:func:`open_file` opens a type, FPT or language file and returns the view of its kind:
:class:`~vemo32r.type_file.TypeFile`, :class:`~vemo32r.fpt_file.FptFile` or
:class:`~vemo32r.language.LanguageFile`, all of them :class:`ResourceFile`.
"""

from __future__ import annotations

import ctypes
from dataclasses import dataclass
from typing import TYPE_CHECKING, Callable, Generic, Iterator, Literal, Optional, TypeVar, Union, overload

from ._handle import OwnedHandle
from .constants import FileKind, Status
from .errors import FileTypeError, call, error
from .values import (
    PathLike,
    ProgramId,
    ProgramIdLike,
    Text,
    encode_path,
    encode_text,
    take_array,
    to_program_id,
)

if TYPE_CHECKING:
    from .fpt_file import FptFile
    from .language import LanguageFile
    from .type_file import TypeFile

_Item = TypeVar("_Item")
_View = TypeVar("_View", bound="ResourceFile")


@dataclass(frozen=True)
class HeaderInfo:
    """The header texts and info values of a file."""

    user_set: bool
    version_text: Text
    creator_text: Text
    description_text: Text
    info_a: tuple[int, int]
    info_b: tuple[int, int]


@dataclass(frozen=True)
class FileVersion:
    """Format and data versions, time stamp (year, month, day, hour, minute, second), scope and
    program ID of a file."""

    format_version: int
    format_revision: int
    data_version: tuple[int, int]
    stamp: tuple[int, int, int, int, int, int]
    scope: int
    program_id: Optional[ProgramId]


class OpenFile(OwnedHandle):
    """A ``FileInfoHandle``: an open catalog or resource file."""

    _release_function = "VemoCloseFile"

    @property
    def header(self) -> HeaderInfo:
        """The set kind, header texts and info values."""
        ref = ctypes.byref
        user_set = ctypes.c_uint32()
        texts = [ctypes.create_string_buffer(512) for _ in range(3)]
        lengths = [ctypes.c_uint16(512) for _ in range(3)]
        info = [ctypes.c_uint8(), ctypes.c_uint32(), ctypes.c_uint8(), ctypes.c_uint32()]
        with self._using() as handle:
            call("VemoGetFileHdrInfo", handle, ref(user_set),
                 texts[0], ref(lengths[0]), texts[1], ref(lengths[1]), texts[2], ref(lengths[2]),
                 *map(ref, info))
        version, creator, description = (Text.from_bytes(text.value) for text in texts)
        return HeaderInfo(bool(user_set.value), version, creator, description,
                          (info[0].value, info[1].value), (info[2].value, info[3].value))

    @property
    def version(self) -> FileVersion:
        """The versions, time stamp, scope and program ID."""
        ref = ctypes.byref
        u8 = [ctypes.c_uint8() for _ in range(9)]
        major, year = ctypes.c_uint16(), ctypes.c_uint16()
        pid = ctypes.c_void_p()
        fmt, revision, minor, month, day, hour, minute, second, scope = u8
        with self._using() as handle:
            call("VemoGetFileVersion", handle, ref(fmt), ref(revision), ref(major), ref(minor),
                 ref(year), ref(month), ref(day), ref(hour), ref(minute), ref(second), ref(scope),
                 ref(pid))
        raw = take_array(pid, 8)
        return FileVersion(fmt.value, revision.value, (major.value, minor.value),
                           (year.value, month.value, day.value, hour.value, minute.value,
                            second.value),
                           scope.value, ProgramId(raw) if raw is not None else None)

    def check_crc(self) -> None:
        """Recompute the header and data CRCs; raises CrcError when one does not match."""
        with self._using() as handle:
            call("VemoCheckHeaderCRC", handle)
            call("VemoCheckDataCRC", handle)

    def set_header(
        self,
        creator: Union[str, bytes] = "",
        telephone: Union[str, bytes] = "",
        web_address: Union[str, bytes] = "",
        description: Union[str, bytes] = "",
        info_a: tuple[int, int] = (0, 0),
        info_b: tuple[int, int] = (0, 0),
    ) -> None:
        """Set the header texts and info values of a writable file (a catalog opened for
        changes); NoModifyError for a read-only one."""
        texts = [encode_text(t) for t in (creator, telephone, web_address, description)]
        with self._using() as handle:
            call("VemoSetFileHdrInfo", handle, *texts, *info_a, *info_b)

    def set_version(
        self, data_version: tuple[int, int], scope: int, program_id: ProgramIdLike
    ) -> None:
        """Set the data version, scope and program ID of a writable file."""
        pid = bytes(to_program_id(program_id))
        with self._using() as handle:
            call("VemoSetFileVersion", handle, data_version[0], data_version[1], scope, pid)


class ResourceFile(OpenFile):
    """A type, FPT or language file opened read-only. Open one with :func:`open_file`, or with
    the class of its kind (``TypeFile(path)``), which refuses a file of another kind with
    WrongKindError."""

    #: The kind the class opens; None for this base class.
    kind: Optional[FileKind] = None

    def __init__(
        self,
        path: PathLike,
        *,
        min_data_version: int = 0,
        verify_crc: bool = True,
        empty_entries: bool = False,
    ) -> None:
        """Open ``path``. ``min_data_version`` refuses older files (VersionError);
        ``verify_crc`` checks both CRCs while opening; ``empty_entries`` makes queries on
        unused entries raise EmptyRecordError instead of answering with a placeholder."""
        if self.kind is None:
            raise TypeError("open a file of a kind: use open_file() or TypeFile, FptFile, ...")
        self.path = Text.from_bytes(encode_path(path))
        handle = ctypes.c_void_p()
        call("VemoOpenFile", encode_path(path), int(self.kind), min_data_version,
             1 if verify_crc else 0, ctypes.byref(handle))
        super().__init__(handle.value or 0)
        self.empty_entries = empty_entries
        if empty_entries:
            with self._using() as opened:
                call("VemoEnableEmptyEntries", opened)

    def __repr__(self) -> str:
        state = "closed" if self.closed else "open"
        return f"{type(self).__name__}({str(self.path)!r}, {state})"

    def _words(self, function: str, count: int) -> list[int]:
        """The 16-bit outputs of a function that reads counts and info words."""
        words = [ctypes.c_uint16() for _ in range(count)]
        with self._using() as handle:
            call(function, handle, *map(ctypes.byref, words))
        return [word.value for word in words]


#: The class of each kind that open_file gives; each kind's module enters its own, so that this
#: module, which the kinds build on, imports none of them.
_VIEWS: dict[FileKind, type[ResourceFile]] = {}


def _opened_as(view: type[_View]) -> type[_View]:
    """Class decorator: enters a ResourceFile class as the view open_file gives for its kind."""
    assert view.kind is not None
    _VIEWS[view.kind] = view
    return view


def file_kind(path: PathLike) -> FileKind:
    """The kind of a resource file, from its first four bytes: ``S`` or ``U`` followed by
    ``RES``, ``TYP`` or ``FPT``. Raises NotFoundError or FileTypeError."""
    try:
        with open(encode_path(path), "rb") as file:
            magic = file.read(4)
    except OSError as failure:
        raise error(Status.NOT_FOUND, detail=f"{failure.strerror}: {path!r}") from failure
    kinds = {b"RES": FileKind.LANGUAGE, b"TYP": FileKind.TYPE, b"FPT": FileKind.FPT}
    if len(magic) == 4 and magic[:1] in (b"S", b"U") and magic[1:] in kinds:
        return kinds[magic[1:]]
    raise FileTypeError(Status.FILE_TYPE, detail=f"not a resource file: {path!r}")


@overload
def open_file(
    path: PathLike,
    kind: Literal[FileKind.TYPE],
    *,
    min_data_version: int = ...,
    verify_crc: bool = ...,
    empty_entries: bool = ...,
) -> "TypeFile": ...


@overload
def open_file(
    path: PathLike,
    kind: Literal[FileKind.FPT],
    *,
    min_data_version: int = ...,
    verify_crc: bool = ...,
    empty_entries: bool = ...,
) -> "FptFile": ...


@overload
def open_file(
    path: PathLike,
    kind: Literal[FileKind.LANGUAGE],
    *,
    min_data_version: int = ...,
    verify_crc: bool = ...,
    empty_entries: bool = ...,
) -> "LanguageFile": ...


@overload
def open_file(
    path: PathLike,
    kind: Optional[FileKind] = ...,
    *,
    min_data_version: int = ...,
    verify_crc: bool = ...,
    empty_entries: bool = ...,
) -> ResourceFile: ...


def open_file(
    path: PathLike,
    kind: Optional[FileKind] = None,
    *,
    min_data_version: int = 0,
    verify_crc: bool = True,
    empty_entries: bool = False,
) -> "ResourceFile":
    """Open a resource file and return the view of its kind (TypeFile, FptFile or
    LanguageFile). Without ``kind``, the kind is taken from the file's first bytes."""
    wanted = FileKind(kind) if kind is not None else file_kind(path)
    if wanted not in _VIEWS:
        raise FileTypeError(Status.FILE_TYPE, detail=f"{wanted.name} files are not opened here")
    return _VIEWS[wanted](path, min_data_version=min_data_version, verify_crc=verify_crc,
                          empty_entries=empty_entries)


class Entries(Generic[_Item]):
    """The numbered entries of an index (NVTs, CPTs, profiles): iterating gives the item of
    every used entry in order; ``entries[n]`` the item of entry number ``n`` (an unused one
    gives the library's placeholder, or EmptyRecordError with ``empty_entries``);
    ``entries["name"]`` the item of that name."""

    def __init__(
        self,
        count: Callable[[], int],
        validate: Callable[[int], int],
        by_number: Callable[[int], _Item],
        by_name: Optional[Callable[[str], _Item]] = None,
    ) -> None:
        self._count = count
        self._validate = validate
        self._by_number = by_number
        self._by_name = by_name

    def numbers(self) -> list[int]:
        """The numbers of the used entries."""
        return [n for n in range(1, self._count() + 1) if self._validate(n) == Status.OK]

    def __len__(self) -> int:
        return len(self.numbers())

    def __iter__(self) -> Iterator[_Item]:
        for number in self.numbers():
            yield self._by_number(number)

    def __getitem__(self, key: Union[int, str]) -> _Item:
        if isinstance(key, str):
            if self._by_name is None:
                raise TypeError("these entries have no names")
            return self._by_name(key)
        return self._by_number(key)

    def __contains__(self, number: object) -> bool:
        return isinstance(number, int) and 1 <= number and self._validate(number) == Status.OK
