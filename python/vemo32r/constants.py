"""The constants of ``vemo32r.h``: status codes, file kinds, base type codes, scopes."""

from __future__ import annotations

import enum


class Status(enum.IntEnum):
    """Every status a library function returns."""

    OK = 0
    PARAMETER = 1
    FILE_TYPE = 2
    CRC = 3
    NOT_FOUND = 4
    HANDLE = 5
    SYSTEM = 6
    TRUNCATED = 7
    STALE_CATALOG = 8
    DATA_VERSION = 9
    FORMAT_VERSION = 10
    NEW_FILE = 11
    WRITE = 12
    NO_MODIFY = 13
    FILE_FULL = 14
    DUPLICATE = 15
    NOT_CATALOG = 16
    NOT_LANGUAGE_FILE = 17
    NOT_TYPE_FILE = 18
    NOT_FPT_FILE = 19
    NOT_FMT_FILE = 20
    TREE_HANDLE = 21
    INCOMPLETE = 22
    SEQUENCE = 23
    NOTHING_SELECTED = 24
    NO_MORE_NODES = 25
    INTERNAL = 26
    UNIMPLEMENTED = 27
    STRING_SERVICE = 28
    EMPTY_RECORD = 29


class FileKind(enum.IntEnum):
    """The kinds of resource files."""

    CATALOG = 1
    LANGUAGE = 2
    TYPE = 3
    FPT = 4
    FORMAT = 5


class BaseType(enum.IntEnum):
    """The base type codes of type tree nodes."""

    UNKNOWN = 0
    SIGNED_CHAR = 1
    UNSIGNED_CHAR = 2
    SIGNED_SHORT = 3
    UNSIGNED_SHORT = 4
    SIGNED_LONG = 5
    UNSIGNED_LONG = 6
    ENUM = 7
    ARRAY = 8
    STRUCT = 9
    UNION = 10
    BITFIELD = 11
    FLOAT = 12
    SIGNED_QUAD = 13
    REFERENCE = 14
    UNSIGNED_QUAD = 15
    DOUBLE_FLOAT = 16


class Scope(enum.IntEnum):
    """Scopes of resource files, least to most specific; ``ANY`` in searches only."""

    STANDARD = 0
    CLASS = 1
    CLASS_SUBCLASS = 2
    MANUFACTURER = 3
    MANUFACTURER_CLASS = 4
    MANUFACTURER_CLASS_SUBCLASS = 5
    MODEL = 6
    ANY = 255


#: The built-in default locale ("enu").
LOCALE_DEFAULT = 0x656E7500
#: The index of the "string not available" message.
STRING_UNAVAILABLE = 1059

#: Base type codes whose nodes have scalar details (limits, factors, invalid value).
SCALAR_TYPES = frozenset(
    {
        BaseType.SIGNED_CHAR,
        BaseType.UNSIGNED_CHAR,
        BaseType.SIGNED_SHORT,
        BaseType.UNSIGNED_SHORT,
        BaseType.SIGNED_LONG,
        BaseType.UNSIGNED_LONG,
        BaseType.SIGNED_QUAD,
        BaseType.UNSIGNED_QUAD,
    }
)
