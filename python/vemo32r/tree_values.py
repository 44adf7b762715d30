"""Values of type trees: a value image (the bytes of one value of the type) decoded into
Python values, and Python values encoded into an image, through ``VemoReadNodeValue`` and
``VemoWriteNodeValue``.

A structure decodes to a ``dict`` of its members in order, a union to a ``dict`` of its first
member, an array to a ``list`` of every element; a scalar or bitfield to its scaled value
A x 10^B x (raw + C) (an ``int`` when that is a whole number, else a ``float``), a float to a
``float`` (NaN and infinities included), an enumeration value to a member of an
:class:`enum.IntEnum` named after its enumeration set when the tree's type file has the set and
a name for the value, else to an ``int``. With ``raw=True`` numbers are the raw field values.
Encoding takes the same forms (an enumeration value also by its name, a union by any one
member) and raises :class:`ParameterError` naming the field whose value does not fit or lies
outside its limits.
"""

from __future__ import annotations

import ctypes
import enum
import math
from dataclasses import dataclass
from typing import TYPE_CHECKING, Callable, Iterator, Optional, Union

from . import _library
from ._node_reader import NodeReader
from .constants import BaseType, Status
from .errors import ParameterError, call, error

if TYPE_CHECKING:
    from .type_tree import TypeTree

#: A decoded value: numbers, enumeration members, and members and elements of containers.
Value = Union[int, float, enum.IntEnum, str, dict[str, "Value"], list["Value"]]

#: Finds the enumeration of set ``enum_word`` of the tree's type file, or None.
EnumLookup = Callable[[int], Optional[type[enum.IntEnum]]]

_CONTAINERS = (BaseType.ARRAY, BaseType.STRUCT, BaseType.UNION)
_INTEGERS = frozenset({
    BaseType.SIGNED_CHAR, BaseType.UNSIGNED_CHAR, BaseType.SIGNED_SHORT,
    BaseType.UNSIGNED_SHORT, BaseType.SIGNED_LONG, BaseType.UNSIGNED_LONG, BaseType.ENUM,
    BaseType.BITFIELD, BaseType.SIGNED_QUAD, BaseType.UNSIGNED_QUAD,
})


@dataclass
class _Open:
    """A container whose children the walk is delivering."""

    code: int
    left: int
    path: str
    index: int = 0
    skipping: bool = False  # a later member of a union, or inside one


@dataclass(frozen=True)
class _Field:
    """A node the walk stands on: where it is and what it is."""

    code: int
    name: str
    path: str
    keys: tuple[Union[str, int], ...]  # from the root: member names and element indexes
    count: int  # array elements, structure or union members
    enum_word: int
    in_union: bool  # a member of a union


def _fields(handle: ctypes.c_void_p, every_member: bool) -> Iterator[_Field]:
    """Every node of a walk with every array element, without ``every_member`` not the later
    members of unions (nor anything below them); the walk stands on each node while it is
    handled."""
    reader = NodeReader()
    stack: list[_Open] = []
    keys: list[Union[str, int]] = []
    call("VemoScanTypeTree", handle, None, None)
    while reader.read(handle):
        while stack and stack[-1].left == 0:
            stack.pop()
            if keys:
                keys.pop()
        code, name = reader.type.value, reader.name.value.decode("latin-1")
        key: Union[str, int] = name
        skipping = in_union = False
        path = ""
        if stack:
            parent = stack[-1]
            parent.left -= 1
            key = parent.index if parent.code == BaseType.ARRAY else name
            path = (f"{parent.path}[{parent.index}]" if parent.code == BaseType.ARRAY
                    else f"{parent.path}.{name}" if parent.path else name)
            in_union = parent.code == BaseType.UNION
            skipping = parent.skipping or (in_union and parent.index > 0 and not every_member)
            parent.index += 1
        count, enum_word = _node_counts(handle, code)
        if code in _CONTAINERS:
            children = max(count, 1)
            # An array of no elements still has its element node, which holds no byte.
            empty = code == BaseType.ARRAY and count == 0
            stack.append(_Open(code, children, path, skipping=skipping or empty))
            keys.append(key)
            if not skipping:
                yield _Field(code, name, path, tuple(keys[1:]), count, enum_word, in_union)
        elif not skipping:
            yield _Field(code, name, path, tuple(keys[1:]) + ((key,) if stack else ()), count,
                         enum_word, in_union)


def _node_counts(handle: ctypes.c_void_p, code: int) -> tuple[int, int]:
    """An array's element count (every element to be visited), a structure's or union's
    member count, an enumeration's set number."""
    count, word = ctypes.c_uint16(), ctypes.c_uint16()
    if code == BaseType.ARRAY:
        _library.raw_call("VemoGetArrayDetails", handle, 1, ctypes.byref(count))
    elif code in (BaseType.STRUCT, BaseType.UNION):
        _library.raw_call("VemoGetStructUnionDetails", handle, ctypes.byref(count))
    elif code == BaseType.ENUM:
        _library.raw_call("VemoGetEnumDetails", handle, None, ctypes.byref(word), None, None)
    return count.value, word.value


def _number(value: float, integer: bool) -> Union[int, float]:
    """A whole number of an integer field as ``int``."""
    if integer and math.isfinite(value) and value == int(value):
        return int(value)
    return value


def _enum_value(raw: int, enum_type: Optional[type[enum.IntEnum]]) -> Union[int, enum.IntEnum]:
    """The member for a raw enumeration value (members are stored as bytes), or the int."""
    if enum_type is not None:
        for member in enum_type:
            if member.value == raw & 0xFF:
                return member
    return raw


def decode_value(tree: "TypeTree", image: bytes, enums: Optional[EnumLookup] = None,
                 raw: bool = False) -> Value:
    """The value an image of the tree's value holds (see the module's description)."""
    data = bytes(image)
    result: dict[str, Value] = {}
    slots: dict[tuple[Union[str, int], ...], Value] = {}
    value, scaled = ctypes.c_double(), ctypes.c_double()
    with tree._using() as handle:
        for field in _fields(handle, every_member=False):
            decoded: Value
            if field.code == BaseType.ARRAY:
                decoded = []
            elif field.code in _CONTAINERS:
                decoded = {}
            else:
                status = _library.raw_call("VemoReadNodeValue", handle, data, len(data),
                                           ctypes.byref(value), ctypes.byref(scaled), None)
                if status != Status.INCOMPLETE:
                    raise error(status, "VemoReadNodeValue", detail=field.path or "value")
                number = value.value if raw or field.code == BaseType.ENUM else scaled.value
                decoded = _number(number, field.code in _INTEGERS)
                if field.code == BaseType.ENUM and enums is not None:
                    decoded = _enum_value(int(number), enums(field.enum_word))
            _place(result, slots, field.keys, decoded)
    return result[""]


def _place(result: dict[str, Value], slots: dict[tuple[Union[str, int], ...], Value],
           keys: tuple[Union[str, int], ...], value: Value) -> None:
    """Puts a decoded value where its keys say: in its container, or as the whole value."""
    slots[keys] = value
    if not keys:
        result[""] = value
        return
    parent = slots[keys[:-1]]
    if isinstance(parent, list):
        parent.append(value)
    elif isinstance(parent, dict):
        parent[str(keys[-1])] = value


def _given(value: Value, keys: tuple[Union[str, int], ...]) -> Optional[Value]:
    """The part of a value the keys name; None when its last member name is not given (the
    containers above it were checked before)."""
    part: Value = value
    for key in keys:
        if isinstance(part, list) and isinstance(key, int) and key < len(part):
            part = part[key]
        elif isinstance(part, dict) and isinstance(key, str) and key in part:
            part = part[key]
        else:
            return None
    return part


def _check_container(field: _Field, part: Value) -> None:
    """The value given for a container: a list of its elements, or a dict of its members
    (exactly one for a union)."""
    where = field.path or "value"
    if field.code == BaseType.ARRAY:
        if not isinstance(part, list) or len(part) != field.count:
            raise ParameterError(Status.PARAMETER,
                                 detail=f"{where}: expected a list of {field.count} elements")
    elif not isinstance(part, dict) or (field.code == BaseType.UNION and len(part) != 1):
        raise ParameterError(Status.PARAMETER, detail=f"{where}: expected a dict of "
                             + ("one member" if field.code == BaseType.UNION else "its members"))


def _leaf_number(field: _Field, part: Value, enums: Optional[EnumLookup]) -> tuple[float, bool]:
    """The number to write for a leaf and whether it is scaled (enumeration names give raw
    values)."""
    where = field.path or "value"
    if isinstance(part, str) and field.code == BaseType.ENUM and enums is not None:
        enum_type = enums(field.enum_word)
        if enum_type is not None and part in enum_type.__members__:
            return _leaf_number(field, enum_type.__members__[part].value, None)
    if isinstance(part, bool) or not isinstance(part, (int, float)):
        raise ParameterError(Status.PARAMETER, detail=f"{where}: not a value: {part!r}")
    if field.code == BaseType.ENUM and isinstance(part, int) and 127 < part <= 255:
        return float(part - 256), False  # a set's member value, stored as a signed byte
    return float(part), True


def encode_value(tree: "TypeTree", value: Value, enums: Optional[EnumLookup] = None,
                 raw: bool = False) -> bytes:
    """The image of a value of the tree's type (see the module's description)."""
    skipped: list[tuple[Union[str, int], ...]] = []  # union members not given
    members: dict[tuple[Union[str, int], ...], set[str]] = {}  # of each structure and union
    with tree._using() as handle:
        size = ctypes.c_uint16()
        call("VemoScanTypeTree", handle, ctypes.byref(size), None)
        image = (ctypes.c_uint8 * size.value)()
        for field in _fields(handle, every_member=True):
            if any(field.keys[:len(keys)] == keys for keys in skipped):
                continue
            if field.keys and isinstance(field.keys[-1], str):
                members.setdefault(field.keys[:-1], set()).add(field.keys[-1])
            part = _given(value, field.keys)
            if part is None and field.in_union:
                skipped.append(field.keys)
                continue
            if part is None:
                raise ParameterError(Status.PARAMETER, detail=f"{field.path}: missing")
            if field.code in _CONTAINERS:
                _check_container(field, part)
                continue
            number, scaled = _leaf_number(field, part, enums)
            status = _library.raw_call("VemoWriteNodeValue", handle, image, size.value, number,
                                       0 if raw else int(scaled))
            if status != Status.INCOMPLETE:
                raise error(status, "VemoWriteNodeValue",
                            detail=f"{field.path or 'value'}: {part!r}")
    for keys, names in members.items():
        given = _given(value, keys)
        unknown = sorted(set(given) - names) if isinstance(given, dict) else []
        if unknown:
            raise ParameterError(Status.PARAMETER, detail=f"no member {unknown[0]!r}")
    return bytes(image)
