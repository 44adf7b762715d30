"""Language files, the string service and the language table."""

from __future__ import annotations

import ctypes
import os
import re
from dataclasses import dataclass
from typing import Iterable, Iterator, Mapping, Optional, Union

from . import _library
from ._handle import OwnedHandle
from .constants import LOCALE_DEFAULT, FileKind, Scope, Status
from .errors import NotFoundError, ParameterError, VemoError, call
from .files import ResourceFile, _opened_as
from .values import (
    PathLike,
    ProgramIdLike,
    Text,
    encode_path,
    encode_text,
    read_text,
    to_program_id,
)

#: A language: a locale value, or as the command line takes it, a text holding a locale
#: number (decimal, or hex after 0x), or a language's extension ("deu") or name ("German")
#: from the language table.
LocaleLike = Union[int, str]


def resolve_locale(value: LocaleLike, directory: Optional[PathLike] = None) -> int:
    """The locale value of a language (see :data:`LocaleLike`). Extensions and names are
    looked up in the language table of ``directory`` when it holds one (``tessel32.inf``),
    else in the installation's; names are those the language files of the catalog of
    ``directory`` give in the default language. Raises ParameterError for a language the table
    does not know."""
    if isinstance(value, int):
        return value & 0xFFFFFFFF
    if re.fullmatch(r"[0-9]+|0[xX][0-9A-Fa-f]+", value):
        return int(value, 0) & 0xFFFFFFFF
    has_table = directory is not None and os.path.isfile(
        os.path.join(os.fsdecode(directory), "tessel32.inf"))
    return LanguageTable(directory if has_table else None).locale(value, directory)


class Strings(Mapping[int, Text]):
    """The strings of a language file by index: iteration and ``in`` see the used entries only;
    an unused index gives the library's placeholder text (EmptyRecordError with
    ``empty_entries``)."""

    def __init__(self, file: "LanguageFile") -> None:
        self._file = file

    def __getitem__(self, index: int) -> Text:
        return self._file.string(index)

    def _used(self, index: int) -> bool:
        with self._file._using() as handle:
            return call("VemoValidateResourceString", handle, index,
                        accept=(Status.EMPTY_RECORD, Status.NOT_FOUND)) == Status.OK

    def __iter__(self) -> Iterator[int]:
        return (index for index in range(1, self._file.info[1] + 1) if self._used(index))

    def __contains__(self, index: object) -> bool:
        return isinstance(index, int) and index >= 1 and self._used(index)

    def __len__(self) -> int:
        return sum(1 for _ in self)


@_opened_as
class LanguageFile(ResourceFile):
    """A language resource file: ``strings`` by index, ``locale``."""

    kind = FileKind.LANGUAGE

    @property
    def info(self) -> tuple[int, int]:
        """The locale value and the string count (empty entries included)."""
        value, count = ctypes.c_uint32(), ctypes.c_uint32()
        with self._using() as handle:
            call("VemoGetLangFileInfo", handle, ctypes.byref(value), ctypes.byref(count))
        return value.value, count.value

    @property
    def locale(self) -> int:
        """The locale value (see :func:`~vemo32r.values.locale_code`)."""
        return self.info[0]

    @property
    def strings(self) -> Strings:
        """The strings: ``file.strings[1]``, ``for index, text in file.strings.items()``."""
        return Strings(self)

    def string(self, index: int) -> Text:
        """The string at ``index``; an unused entry gives the library's placeholder text, or
        EmptyRecordError with ``empty_entries``."""
        with self._using() as handle:
            return read_text(
                lambda buffer, length: _library.raw_call(
                    "VemoGetResourceString", handle, index, buffer, ctypes.byref(length)),
                "VemoGetResourceString", 1024)[1]

    def find_empty_string(self) -> int:
        """The index at which a new string could be stored."""
        index = ctypes.c_uint32()
        with self._using() as handle:
            call("VemoFindEmptyResourceString", handle, ctypes.byref(index))
        return index.value


class StringService(OwnedHandle):
    """A string service: finds a device's language file through a catalog, in the first
    preferred locale that has the string. Starting one may create or refresh the catalog of
    the directory on disk. Without a directory, the installation's default catalog is used."""

    _release_function = "VemoStopStringService"
    _release_by_pointer = True
    _closed_status = Status.STRING_SERVICE

    def __init__(
        self,
        locales: Union[LocaleLike, Iterable[LocaleLike]] = LOCALE_DEFAULT,
        catalog_directory: Optional[PathLike] = None,
    ) -> None:
        wanted = [locales] if isinstance(locales, (int, str)) else list(locales)
        if not wanted:
            wanted = [LOCALE_DEFAULT]
        self._catalog_directory = catalog_directory
        first = resolve_locale(wanted[0], catalog_directory)
        handle = ctypes.c_void_p()
        directory = encode_path(catalog_directory) if catalog_directory is not None else None
        call("VemoStartStringService", first, directory, ctypes.byref(handle))
        super().__init__(handle.value or 0)
        for extra in wanted[1:]:
            self.add_locale(extra)

    def add_locale(self, value: LocaleLike) -> None:
        """Append a preferred locale; a locale listed already gives a VemoError (15)."""
        locale_value = resolve_locale(value, self._catalog_directory)
        with self._using() as handle:
            call("VemoAddStringServiceLocale", handle, locale_value)

    def string(
        self,
        index: int,
        program_id: ProgramIdLike = bytes(8),
        scope: Union[Scope, int] = Scope.STANDARD,
    ) -> Text:
        """String ``index`` for the device ``program_id`` from the file of ``scope``.

        When no preferred locale has it, NotFoundError is raised; its ``fallback`` is the
        "string not available" text the library delivered in its place.
        """
        pid = bytes(to_program_id(program_id))
        with self._using() as handle:
            status, text = read_text(
                lambda buffer, length: _library.raw_call(
                    "VemoStringServiceRequest", handle, pid, int(scope), index, buffer,
                    ctypes.byref(length)),
                "VemoStringServiceRequest", 1024, accept=(Status.NOT_FOUND,))
        if status == Status.NOT_FOUND:
            failure = NotFoundError(status, "VemoStringServiceRequest", f"string {index}")
            failure.fallback = text
            raise failure
        return text


@dataclass(frozen=True)
class LanguageInfo:
    """A language of the language table; ``name`` is in the display locale asked for."""

    key: int
    locale: int
    ms_locale_id: int
    extension: Text
    name: Optional[Text]


class LanguageTable:
    """The language table ``tessel32.inf`` of a directory (None: the installation's), whose
    languages are numbered by key from 1."""

    def __init__(self, directory: Optional[PathLike] = None) -> None:
        self._directory = encode_path(directory) if directory is not None else None

    def __len__(self) -> int:
        count = ctypes.c_uint16()
        call("VemoGetNumLanguages", self._directory, ctypes.byref(count))
        return count.value

    def key(
        self,
        locale_value: Optional[LocaleLike] = None,
        *,
        ms_locale_id: Optional[int] = None,
        extension: Optional[str] = None,
    ) -> int:
        """The key of the first language with this locale (a value, or a language's extension
        or name, see :func:`resolve_locale`), Windows locale ID or extension."""
        key = ctypes.c_uint16()
        if locale_value is not None:
            call("VemoGetLanguageKeyFromLocale", self._directory,
                 self._locale_of(locale_value), ctypes.byref(key))
        elif ms_locale_id is not None:
            call("VemoGetLanguageKeyFromMSLocaleID", self._directory, ms_locale_id,
                 ctypes.byref(key))
        elif extension is not None:
            call("VemoGetLanguageKeyFromExtension", self._directory,
                 encode_text(extension, "extension"), ctypes.byref(key))
        else:
            raise TypeError("give a locale, an ms_locale_id or an extension")
        return key.value

    def info(
        self,
        key: int,
        display_locale: Optional[LocaleLike] = None,
        catalog_directory: Optional[PathLike] = None,
    ) -> LanguageInfo:
        """Language ``key``; with ``display_locale`` also its name in that locale, found
        through the catalog of ``catalog_directory``."""
        ref = ctypes.byref
        ms_id, value = ctypes.c_uint32(), ctypes.c_uint32()
        extension = ctypes.create_string_buffer(4)
        directory = encode_path(catalog_directory) if catalog_directory is not None else None
        shown = self._locale_of(display_locale) if display_locale is not None else None
        if shown is None:
            call("VemoGetLanguageInfo", self._directory, 0, key, directory, ref(ms_id),
                 ref(value), extension, None, None)
            name = None
        else:
            _, name = read_text(
                lambda buffer, length: _library.raw_call(
                    "VemoGetLanguageInfo", self._directory, shown, key,
                    directory, ref(ms_id), ref(value), extension, buffer, ref(length)),
                "VemoGetLanguageInfo")
        return LanguageInfo(key, value.value, ms_id.value, Text.from_bytes(extension.value), name)

    def __iter__(self) -> Iterator[LanguageInfo]:
        for key in range(1, len(self) + 1):
            yield self.info(key)

    def locale(self, language: str, catalog_directory: Optional[PathLike] = None) -> int:
        """The locale value of the language with this extension, or else this name in the
        default language (through the catalog of ``catalog_directory``), ignoring letter case.
        Raises ParameterError when no language of the table has it."""
        wanted = language.lower()
        languages = list(self)
        for entry in languages:
            if entry.extension.lower() == wanted:
                return entry.locale
        for entry in languages:
            try:
                named = self.info(entry.key, LOCALE_DEFAULT, catalog_directory).name
            except VemoError:
                continue  # no language file gives this language a name
            if named is not None and named.lower() == wanted:
                return entry.locale
        raise ParameterError(Status.PARAMETER, detail=(
            f"unknown language {language!r} (give a locale number, or an extension or name "
            "from the language table)"))

    def _locale_of(self, value: LocaleLike) -> int:
        directory = os.fsdecode(self._directory) if self._directory is not None else None
        return resolve_locale(value, directory)
