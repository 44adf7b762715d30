"""Python access to VEMO32R, the library of device resource files.

Pure Python over ctypes: the package loads ``libvemo32r.so.2`` (see :func:`load_library`) and
wraps its handles in objects that close themselves::

    import vemo32r

    with vemo32r.Catalog("/usr/share/vemo32r/types") as catalog:
        with catalog.open("80:01:2A:10:20:30:40:01", vemo32r.FileKind.TYPE) as types:
            for nvt in types.nvts:
                with nvt:
                    for node in nvt.walk():
                        print("  " * node.depth, node.name, node.offset, node.size)

Every failure raises a :class:`VemoError` that carries the library's status and text.
"""

from __future__ import annotations

import ctypes
import types

from . import _library
from ._library import LIBRARY_ENVIRONMENT, load_library
from .catalog import Catalog, CatalogEntry, CatalogInfo, CatalogMatch, match_program_id
from .constants import LOCALE_DEFAULT, STRING_UNAVAILABLE, BaseType, FileKind, Scope, Status
from .errors import (
    CrcError,
    EmptyRecordError,
    FileTypeError,
    HandleError,
    InternalError,
    NoModifyError,
    NotFoundError,
    OutOfResourcesError,
    ParameterError,
    SequenceError,
    StringServiceError,
    TreeHandleError,
    TruncatedError,
    VemoError,
    VersionError,
    WrongKindError,
    call,
    status_text,
)
from .files import FileVersion, HeaderInfo, ResourceFile, file_kind, open_file
from .fpt_file import CpMember, FptFile, FptFileInfo, NvMember, Profile
from .language import LanguageFile, LanguageInfo, LanguageTable, StringService
from .type_file import Cpt, EnumMember, EnumSet, Nvt, TypeFile, TypeFileInfo
from .type_tree import (
    ArrayDetails,
    BitfieldDetails,
    EnumDetails,
    FloatDetails,
    Node,
    ReferenceDetails,
    ScalarDetails,
    StructDetails,
    TreeBuilder,
    TypeTree,
)
from .tree_values import Value
from .values import ProgramId, Text, encode_text, locale, locale_code, program_id, read_text

__version__ = "2.31.33"


def version() -> tuple[int, int, int]:
    """The version of the loaded library: (2, 31, 33)."""
    parts = [ctypes.c_uint16() for _ in range(3)]
    _library.function("VemoGetZOTAPIVersion")(*map(ctypes.byref, parts))
    return parts[0].value, parts[1].value, parts[2].value


def type_name(code: int) -> Text:
    """The display name of a base type code."""
    return read_text(
        lambda buffer, length: _library.raw_call(
            "VemoGetTypeNameString", code, buffer, ctypes.byref(length)),
        "VemoGetTypeNameString")[1]


def lookup_type_name(name: str) -> BaseType:
    """The base type code of a display name, ignoring letter case; NotFoundError if none."""
    code = ctypes.c_uint32()
    call("VemoLookupTypeNameString", encode_text(name, "name"), ctypes.byref(code))
    return BaseType(code.value)


def check_crc(data: bytes, crc: int) -> bool:
    """Whether the CRC-16/ARC of ``data`` is ``crc``."""
    return call("VemoCheckCRC", bytes(data), len(data), crc, accept=(Status.CRC,)) == Status.OK


def supported_formats(kind: FileKind) -> tuple[int, int]:
    """The lowest and highest format version supported for a file kind."""
    lowest, highest = ctypes.c_uint8(), ctypes.c_uint8()
    call("VemoSupportedFormats", int(kind), ctypes.byref(lowest), ctypes.byref(highest))
    return lowest.value, highest.value


__all__ = sorted(
    name
    for name, value in globals().items()
    if not name.startswith("_")
    and not isinstance(value, types.ModuleType)
    and name not in ("annotations", "call", "encode_text", "read_text")
)
