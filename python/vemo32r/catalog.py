"""The catalog VEMO.CAT of a resource directory: its lists, searches and dependency codes."""

from __future__ import annotations

import ctypes
import os
from dataclasses import dataclass
from typing import Iterator, Literal, Union, overload

from . import _library
from .constants import FileKind, Scope, Status
from .errors import call, error
from .files import OpenFile, ResourceFile, open_file
from .fpt_file import FptFile
from .language import LanguageFile, LocaleLike, resolve_locale
from .type_file import TypeFile
from .values import (
    PathLike,
    ProgramId,
    ProgramIdLike,
    Text,
    encode_path,
    read_text,
    take_array,
    to_program_id,
)


@dataclass(frozen=True)
class CatalogInfo:
    """The stale flag and the counts of directories and of files of each kind."""

    stale: bool
    directories: int
    files: dict[FileKind, int]


@dataclass(frozen=True)
class CatalogEntry:
    """A file the catalog lists: ``index`` counts from 1 in the list of its ``kind``;
    ``directory`` is the number of the directory it was found in."""

    kind: FileKind
    index: int
    path: Text
    scope: int
    program_id_template: ProgramId
    directory: int
    data_version: tuple[int, int]
    locale: int

    def __fspath__(self) -> str:
        return str(self.path)


@dataclass(frozen=True)
class CatalogMatch:
    """The file a search found: its ``path`` and ``data_version``. Usable as a path."""

    path: Text
    data_version: tuple[int, int]

    def __fspath__(self) -> str:
        return str(self.path)

    def __str__(self) -> str:
        return str(self.path)


def match_program_id(scope: Union[Scope, int], template: ProgramIdLike,
                     program_id: ProgramIdLike) -> bool:
    """Whether a program ID lies in the set a scope and program-ID template describe."""
    status = call("VemoMatchProgID", int(scope), bytes(to_program_id(template)),
                  bytes(to_program_id(program_id)), accept=(Status.NOT_FOUND,))
    return status == Status.OK


class Catalog(OpenFile):
    """The catalog of a resource directory.

    Opened read-only (the default) it is read as it is; opened with ``read_only=False`` it is
    created when missing, refreshed when stale, and written back when closed.
    """

    _release_function = "VemoCloseCatalog"

    def __init__(self, directory: PathLike, read_only: bool = True) -> None:
        self.directory = Text.from_bytes(encode_path(directory))
        self._path = directory
        handle = ctypes.c_void_p()
        call("VemoOpenCatalog", encode_path(directory), 1 if read_only else 0,
             ctypes.byref(handle))
        super().__init__(handle.value or 0)

    def __repr__(self) -> str:
        state = "closed" if self.closed else "open"
        return f"Catalog({str(self.directory)!r}, {state})"

    @property
    def info(self) -> CatalogInfo:
        """The stale flag and the counts."""
        stale = ctypes.c_uint32()
        counts = [ctypes.c_uint16() for _ in range(5)]
        with self._using() as handle:
            call("VemoGetCatalogInfo", handle, ctypes.byref(stale), *map(ctypes.byref, counts))
        kinds = (FileKind.LANGUAGE, FileKind.TYPE, FileKind.FPT, FileKind.FORMAT)
        return CatalogInfo(bool(stale.value), counts[0].value,
                           {kind: count.value for kind, count in zip(kinds, counts[1:])})

    @property
    def directories(self) -> list[Text]:
        """The listed resource directories, directory number 1 first."""
        count = self.info.directories
        with self._using() as handle:
            return [self._directory(handle, number) for number in range(1, count + 1)]

    @staticmethod
    def _directory(handle: ctypes.c_void_p, number: int) -> Text:
        return read_text(
            lambda buffer, length: _library.raw_call(
                "VemoCatalogGetDir", handle, number, buffer, ctypes.byref(length)),
            "VemoCatalogGetDir", 512)[1]

    def files(self, kind: FileKind) -> Iterator[CatalogEntry]:
        """The entries of the files of one kind, in list order."""
        kind = FileKind(kind)
        count = self.info.files.get(kind, 0)
        for index in range(1, count + 1):
            yield self.file(kind, index)

    def file(self, kind: FileKind, index: int) -> CatalogEntry:
        """Entry ``index`` (from 1) of the list of ``kind``."""
        ref = ctypes.byref
        scope, minor = ctypes.c_uint8(), ctypes.c_uint8()
        template = ctypes.c_void_p()
        directory, major = ctypes.c_uint16(), ctypes.c_uint16()
        value = ctypes.c_uint32()
        path = ctypes.create_string_buffer(512)
        length = ctypes.c_uint16(512)
        with self._using() as handle:
            status = _library.raw_call(
                "VemoCatalogGetFile", handle, int(kind), index, ref(scope), ref(template),
                ref(directory), ref(major), ref(minor), ref(value), path, ref(length))
        # The template copy may be handed out even when reading the path failed.
        raw = take_array(template, 8)
        if status != Status.OK:
            raise error(status, "VemoCatalogGetFile")
        return CatalogEntry(FileKind(kind), index, Text.from_bytes(path.value), scope.value,
                            ProgramId(raw or bytes(8)), directory.value,
                            (major.value, minor.value), value.value)

    def find(
        self,
        program_id: ProgramIdLike,
        kind: FileKind = FileKind.TYPE,
        scope: Union[Scope, int] = Scope.ANY,
        locale: LocaleLike = 0,
    ) -> CatalogMatch:
        """The most specific file of ``kind`` that applies to the device (``scope`` ANY:
        every scope, most specific first); for language files, in ``locale``. Raises
        NotFoundError when none applies."""
        pid = bytes(to_program_id(program_id))
        wanted = resolve_locale(locale, self._path)
        major, minor = ctypes.c_uint16(), ctypes.c_uint8()
        with self._using() as handle:
            _, path = read_text(
                lambda buffer, length: _library.raw_call(
                    "VemoSearchCatalog", handle, pid, int(scope), int(kind), wanted, buffer,
                    ctypes.byref(length), ctypes.byref(major), ctypes.byref(minor)),
                "VemoSearchCatalog", 512)
        return CatalogMatch(path, (major.value, minor.value))

    @overload
    def open(
        self,
        program_id: ProgramIdLike,
        kind: Literal[FileKind.TYPE] = ...,
        scope: Union[Scope, int] = ...,
        locale: LocaleLike = ...,
        *,
        min_data_version: int = ...,
        verify_crc: bool = ...,
        empty_entries: bool = ...,
    ) -> TypeFile: ...

    @overload
    def open(
        self,
        program_id: ProgramIdLike,
        kind: Literal[FileKind.FPT],
        scope: Union[Scope, int] = ...,
        locale: LocaleLike = ...,
        *,
        min_data_version: int = ...,
        verify_crc: bool = ...,
        empty_entries: bool = ...,
    ) -> FptFile: ...

    @overload
    def open(
        self,
        program_id: ProgramIdLike,
        kind: Literal[FileKind.LANGUAGE],
        scope: Union[Scope, int] = ...,
        locale: LocaleLike = ...,
        *,
        min_data_version: int = ...,
        verify_crc: bool = ...,
        empty_entries: bool = ...,
    ) -> LanguageFile: ...

    @overload
    def open(
        self,
        program_id: ProgramIdLike,
        kind: FileKind,
        scope: Union[Scope, int] = ...,
        locale: LocaleLike = ...,
        *,
        min_data_version: int = ...,
        verify_crc: bool = ...,
        empty_entries: bool = ...,
    ) -> ResourceFile: ...

    def open(
        self,
        program_id: ProgramIdLike,
        kind: FileKind = FileKind.TYPE,
        scope: Union[Scope, int] = Scope.ANY,
        locale: LocaleLike = 0,
        *,
        min_data_version: int = 0,
        verify_crc: bool = True,
        empty_entries: bool = False,
    ) -> ResourceFile:
        """Find the file as :meth:`find` does and open it with the options of
        :func:`open_file`: a TypeFile, FptFile or LanguageFile by ``kind``."""
        match = self.find(program_id, kind, scope, locale)
        return open_file(os.fsdecode(match), kind, min_data_version=min_data_version,
                         verify_crc=verify_crc, empty_entries=empty_entries)

    def dependency_code(self, program_id: ProgramIdLike) -> int:
        """A code that changes whenever a file that applies to the device changes."""
        pid = bytes(to_program_id(program_id))
        code = ctypes.c_uint32()
        with self._using() as handle:
            call("VemoCatalogDependencyCode", handle, pid, ctypes.byref(code))
        return code.value

    def add_directory(self, directory: PathLike) -> None:
        """List a resource directory (the catalog becomes stale until refreshed)."""
        self._change("VemoCatalogAddDir", directory)

    def remove_directory(self, directory: PathLike) -> None:
        """Remove a directory and the entries of the files found in it."""
        self._change("VemoCatalogRmvDir", directory)

    def add_file(self, path: PathLike) -> None:
        """List a single resource file."""
        self._change("VemoCatalogAddFile", path)

    def refresh(self) -> None:
        """Rebuild the file lists by scanning the listed directories."""
        with self._using() as handle:
            call("VemoCatalogRefresh", handle)

    def _change(self, function: str, path: PathLike) -> None:
        with self._using() as handle:
            call(function, handle, encode_path(path))
