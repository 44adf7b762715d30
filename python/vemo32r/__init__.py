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

import ctypes as _ctypes

from . import _library
from ._library import LIBRARY_ENVIRONMENT, load_library
from ._version import __version__ as __version__
from .catalog import Catalog, CatalogEntry, CatalogInfo, CatalogMatch, match_program_id
from .constants import LOCALE_DEFAULT, STRING_UNAVAILABLE, BaseType, FileKind, Scope, Status
from .errors import call as _call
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
from .values import ProgramId, Text, locale, locale_code, program_id
from .values import encode_text as _encode_text
from .values import read_text as _read_text


def version() -> tuple[int, int, int]:
    """The version of the loaded library: (2, 31, 33)."""
    parts = [_ctypes.c_uint16() for _ in range(3)]
    _library.function("VemoGetZOTAPIVersion")(*map(_ctypes.byref, parts))
    return parts[0].value, parts[1].value, parts[2].value


def type_name(code: int) -> Text:
    """The display name of a base type code."""
    return _read_text(
        lambda buffer, length: _library.raw_call(
            "VemoGetTypeNameString", code, buffer, _ctypes.byref(length)),
        "VemoGetTypeNameString")[1]


def lookup_type_name(name: str) -> BaseType:
    """The base type code of a display name, ignoring letter case; NotFoundError if none."""
    code = _ctypes.c_uint32()
    _call("VemoLookupTypeNameString", _encode_text(name, "name"), _ctypes.byref(code))
    return BaseType(code.value)


def check_crc(data: bytes, crc: int) -> bool:
    """Whether the CRC-16/ARC of ``data`` is ``crc``."""
    return _call("VemoCheckCRC", bytes(data), len(data), crc, accept=(Status.CRC,)) == Status.OK


def supported_formats(kind: FileKind) -> tuple[int, int]:
    """The lowest and highest format version supported for a file kind."""
    lowest, highest = _ctypes.c_uint8(), _ctypes.c_uint8()
    _call("VemoSupportedFormats", int(kind), _ctypes.byref(lowest), _ctypes.byref(highest))
    return lowest.value, highest.value


# The public names, one place for all: a module added to the package adds its names here.
__all__ = [
    "ArrayDetails", "BaseType", "BitfieldDetails", "Catalog", "CatalogEntry", "CatalogInfo",
    "CatalogMatch", "CpMember", "Cpt", "CrcError", "EmptyRecordError", "EnumDetails",
    "EnumMember", "EnumSet", "FileKind", "FileTypeError", "FileVersion", "FloatDetails",
    "FptFile", "FptFileInfo", "HandleError", "HeaderInfo", "InternalError",
    "LIBRARY_ENVIRONMENT", "LOCALE_DEFAULT", "LanguageFile", "LanguageInfo", "LanguageTable",
    "NoModifyError", "Node", "NotFoundError", "NvMember", "Nvt", "OutOfResourcesError",
    "ParameterError", "Profile", "ProgramId", "ReferenceDetails", "ResourceFile",
    "STRING_UNAVAILABLE", "ScalarDetails", "Scope", "SequenceError", "Status", "StringService",
    "StringServiceError", "StructDetails", "Text", "TreeBuilder", "TreeHandleError",
    "TruncatedError", "TypeFile", "TypeFileInfo", "TypeTree", "Value", "VemoError", "VersionError",
    "WrongKindError", "check_crc", "file_kind", "load_library", "locale", "locale_code",
    "lookup_type_name", "match_program_id", "open_file", "program_id", "status_text",
    "supported_formats", "type_name", "version",
]


def __dir__() -> list[str]:
    """Only the public names (the submodules and helpers stay reachable, but unlisted)."""
    return sorted([*__all__, "__version__"])
