"""Type trees: the decoded form of one NVT or CPT, walked node by node.

The walk and detail calls of the library answer ``VEMO_ERR_INCOMPLETE`` (22) for "a node was
delivered" and ``VEMO_ERR_NO_MORE_NODES`` (25) at the end; this module turns that protocol into
lists of :class:`Node` records.
"""

from __future__ import annotations

import ctypes
import re
from dataclasses import dataclass
from typing import TYPE_CHECKING, Iterator, Optional, Union

from . import _library
from ._handle import OwnedHandle
from ._node_reader import NodeReader
from .constants import SCALAR_TYPES, BaseType, Status
from .errors import ParameterError, call, error
from .tree_values import EnumLookup, Value, decode_value, encode_value
from .values import ProgramIdLike, Text, encode_text, to_program_id

if TYPE_CHECKING:
    from .catalog import Catalog

_DELIVERED = (Status.INCOMPLETE,)


@dataclass(frozen=True)
class ScalarDetails:
    """Limits and scaling factors of an integer node; ``invalid_value`` is None when unset."""

    minimum: int
    maximum: int
    factors: tuple[int, int, int]
    invalid_value: Optional[int]


@dataclass(frozen=True)
class FloatDetails:
    """Limits of a float or double float node."""

    minimum: float
    maximum: float


@dataclass(frozen=True)
class BitfieldDetails:
    """Width, position (bits from the most significant), signedness, limits and factors."""

    width: int
    bit_offset: int
    signed: bool
    minimum: int
    maximum: int
    factors: tuple[int, int, int]


@dataclass(frozen=True)
class EnumDetails:
    """The enumeration byte and word (the set's number) and the limits of an enumeration."""

    enum_byte: int
    enum_word: int
    minimum: int
    maximum: int


@dataclass(frozen=True)
class ArrayDetails:
    """The element count of an array."""

    count: int


@dataclass(frozen=True)
class StructDetails:
    """The declared member count of a structure or union."""

    member_count: int


@dataclass(frozen=True)
class ReferenceDetails:
    """The scope and NVT number of the type a reference stands for."""

    scope: int
    nvt_index: int


Details = Union[
    ScalarDetails,
    FloatDetails,
    BitfieldDetails,
    EnumDetails,
    ArrayDetails,
    StructDetails,
    ReferenceDetails,
]


@dataclass(frozen=True)
class Node:
    """One node of a walk.

    ``path`` names the node as :meth:`TypeTree.find` takes it (``""`` for the root,
    ``"samples[2]"`` for an array element, ``"a.b"`` for a member of a member); ``depth`` is 0
    for the root; ``offset`` and ``size`` are in bytes within the whole value; ``info`` holds
    the three (byte, value) pairs every node carries.
    """

    name: Text
    path: str
    depth: int
    offset: int
    size: int
    type: Union[BaseType, int]
    info: tuple[tuple[int, int], tuple[int, int], tuple[int, int]]
    details: Optional[Details]


def _base_type(code: int) -> Union[BaseType, int]:
    try:
        return BaseType(code)
    except ValueError:
        return code


@dataclass
class _Container:
    """A container whose children the walk is delivering."""

    path: str
    children_left: int
    next_index: int
    is_array: bool

    def child_path(self, name: str) -> str:
        """The path of the next child, named ``name``: an index for an array element."""
        if self.is_array:
            self.next_index += 1
            return f"{self.path}[{self.next_index - 1}]"
        return f"{self.path}.{name}" if self.path else name


class _NodeReader(NodeReader):
    """The outputs of VemoReadTypeTreeNode, which also give the node last read as a record."""

    def node(self, path: str, depth: int, details: Optional[Details]) -> Node:
        """The node last read, as a record."""
        (b1, v1), (b2, v2), (b3, v3) = self.info
        info = ((b1.value, v1.value), (b2.value, v2.value), (b3.value, v3.value))
        return Node(
            name=Text.from_bytes(self.name.value),
            path=path,
            depth=depth,
            offset=self.offset.value,
            size=self.size.value,
            type=_base_type(self.type.value),
            info=info,
            details=details,
        )


def _values3(outputs: list[ctypes.c_uint16]) -> tuple[int, int, int]:
    """The values of three outputs (scaling factors)."""
    return outputs[0].value, outputs[1].value, outputs[2].value


def _details(handle: ctypes.c_void_p, code: int, expand: bool) -> Optional[Details]:
    """The details of the node the walk stands on; for an array this also sets whether the
    walk visits every element (``expand``) or the element once, as the last one."""
    ref = ctypes.byref
    if code in SCALAR_TYPES:
        low, high = ctypes.c_int32(), ctypes.c_int32()
        factors = [ctypes.c_uint16() for _ in range(3)]
        call("VemoGetScalarDetails", handle, ref(low), ref(high), *map(ref, factors),
             accept=_DELIVERED)
        is_set, invalid = ctypes.c_uint8(), ctypes.c_uint32()
        call("VemoGetScalarInvalidValue", handle, ref(is_set), ref(invalid), accept=_DELIVERED)
        return ScalarDetails(low.value, high.value, _values3(factors),
                             invalid.value if is_set.value else None)
    if code in (BaseType.FLOAT, BaseType.DOUBLE_FLOAT):
        kind = ctypes.c_float if code == BaseType.FLOAT else ctypes.c_double
        name = "VemoGetFloatDetails" if code == BaseType.FLOAT else "VemoGetDoubleFloatDetails"
        low_f, high_f = kind(), kind()
        call(name, handle, ref(low_f), ref(high_f), accept=_DELIVERED)
        return FloatDetails(low_f.value, high_f.value)
    if code == BaseType.BITFIELD:
        width, position, signed = ctypes.c_uint8(), ctypes.c_uint8(), ctypes.c_uint32()
        low, high = ctypes.c_int32(), ctypes.c_int32()
        factors = [ctypes.c_uint16() for _ in range(3)]
        call("VemoGetBitfieldDetails", handle, ref(width), ref(position), ref(signed), ref(low),
             ref(high), *map(ref, factors), accept=_DELIVERED)
        return BitfieldDetails(width.value, position.value, bool(signed.value), low.value,
                               high.value, _values3(factors))
    if code == BaseType.ENUM:
        enum_byte, enum_word = ctypes.c_uint8(), ctypes.c_uint16()
        low, high = ctypes.c_int32(), ctypes.c_int32()
        call("VemoGetEnumDetails", handle, ref(enum_byte), ref(enum_word), ref(low), ref(high),
             accept=_DELIVERED)
        return EnumDetails(enum_byte.value, enum_word.value, low.value, high.value)
    if code == BaseType.ARRAY:
        count = ctypes.c_uint16()
        call("VemoGetArrayDetails", handle, 1 if expand else 0, ref(count), accept=_DELIVERED)
        return ArrayDetails(count.value)
    if code in (BaseType.STRUCT, BaseType.UNION):
        members = ctypes.c_uint16()
        call("VemoGetStructUnionDetails", handle, ref(members), accept=_DELIVERED)
        return StructDetails(members.value)
    if code == BaseType.REFERENCE:
        scope, index = ctypes.c_uint8(), ctypes.c_uint16()
        call("VemoGetReferenceDetails", handle, ref(scope), ref(index), accept=_DELIVERED)
        return ReferenceDetails(scope.value, index.value)
    return None


def _container(node: Node, expand: bool) -> Optional[_Container]:
    """The children a container node is followed by in the walk, or None for a leaf."""
    if isinstance(node.details, ArrayDetails):
        count = node.details.count
        # An array always has its element node, also with count 0; collapsed, the walk visits
        # it once as the last element.
        if expand:
            return _Container(node.path, max(count, 1), 0, True)
        return _Container(node.path, 1, max(count - 1, 0), True)
    if isinstance(node.details, StructDetails):
        return _Container(node.path, max(node.details.member_count, 1), 0, False)
    return None


def _path_depth(path: str) -> int:
    """How many member names and indexes a path has: the depth of the node it names."""
    return len(re.findall(r"\[[^\]]*\]|[^.\[]+", path))


class TypeTree(OwnedHandle):
    """A type tree handle (``TypeTreeHandle``), freed with ``close()``.

    ``walk()`` gives every node in order; ``find(path)`` one node; ``resolve()`` grafts the
    types that references stand for; ``apply_override()`` sets limits from value images.
    Iterating over the tree walks it with every array element visited.
    """

    _release_function = "VemoFreeTypeTree"
    _closed_status = Status.TREE_HANDLE

    def _scan(self) -> tuple[int, bool]:
        size, references = ctypes.c_uint16(), ctypes.c_uint32()
        with self._using() as handle:
            call("VemoScanTypeTree", handle, ctypes.byref(size), ctypes.byref(references))
        return size.value, bool(references.value)

    @property
    def size(self) -> int:
        """The size of the whole value in bytes."""
        return self._scan()[0]

    @property
    def has_references(self) -> bool:
        """Whether reference nodes remain (see :meth:`resolve`)."""
        return self._scan()[1]

    @property
    def root(self) -> Node:
        """The root node."""
        return self.find("")

    @property
    def name(self) -> Text:
        """The root's name (``SNVT...`` or ``UCPT...`` for a type from a file)."""
        return self.root.name

    def walk(self, expand: bool = True) -> list[Node]:
        """Every node in order (pre-order). With ``expand`` each array element is visited with
        its own offset and path; without, the element once, at the position of the last."""
        nodes: list[Node] = []
        containers: list[_Container] = []
        reader = _NodeReader()
        with self._using() as handle:
            call("VemoScanTypeTree", handle, None, None)
            while reader.read(handle):
                while containers and containers[-1].children_left == 0:
                    containers.pop()
                name = Text.from_bytes(reader.name.value)
                if containers:
                    parent = containers[-1]
                    parent.children_left -= 1
                    path = parent.child_path(name)
                else:
                    path = ""
                details = _details(handle, reader.type.value, expand)
                node = reader.node(path, len(containers), details)
                nodes.append(node)
                inner = _container(node, expand)
                if inner is not None:
                    containers.append(inner)
        return nodes

    def __iter__(self) -> Iterator[Node]:
        return iter(self.walk())

    #: Finds the enumeration of a set number for decoded values (set by the type file).
    _enums: Optional["EnumLookup"] = None

    def decode(self, image: bytes, raw: bool = False) -> "Value":
        """The value an image of this type's bytes holds: dicts for structures (a union as its
        first member), lists for arrays, scaled numbers (raw field values with ``raw``),
        enumeration values as members of an ``IntEnum`` of their set where the type file has
        it. Raises ParameterError for an image shorter than the type."""
        return decode_value(self, image, self._enums, raw)

    def encode(self, value: "Value", raw: bool = False) -> bytes:
        """The bytes of a value given as :meth:`decode` gives it (an enumeration value also by
        name, a union by any one member). Raises ParameterError naming a field whose value
        is missing, does not fit or lies outside its limits."""
        return encode_value(self, value, self._enums, raw)

    def find(self, path: str) -> Node:
        """The node a path names: member names joined by ``.``, array indexes in brackets
        (``"samples[1]"``, ``"a.b[3].c"``); ``""`` is the root. Raises NotFoundError, or
        ParameterError for an index past the array's end."""
        reader = _NodeReader()
        with self._using() as handle:
            call("VemoFindTypeTreeNode", handle, 0, encode_text(path, "path"))
            if not reader.read(handle):
                raise error(Status.NOT_FOUND, "VemoReadTypeTreeNode")
            details = _details(handle, reader.type.value, True)
        return reader.node(path, _path_depth(path), details)

    def resolve(self, catalog: "Catalog", program_id: ProgramIdLike) -> int:
        """Graft, through the catalog, the NVT every reference stands for, until none is left;
        returns the new size. Raises NotFoundError when a referenced file is not found."""
        pid = to_program_id(program_id)
        size = ctypes.c_uint16()
        with catalog._using() as catalog_handle, self._using() as handle:
            call("VemoResolveAllTypeTreeRefs", catalog_handle, bytes(pid), handle,
                 ctypes.byref(size))
        return size.value

    def graft(self, path: str, subtree: "TypeTree") -> None:
        """Replace the reference node at ``path`` by the whole of ``subtree``, which is
        consumed (closed) on success."""
        reader = _NodeReader()
        with self._using() as handle, subtree._using() as sub_handle:
            call("VemoFindTypeTreeNode", handle, 0, encode_text(path, "path"))
            if not reader.read(handle):
                raise error(Status.NOT_FOUND, "VemoReadTypeTreeNode")
            call("VemoGraftReference", handle, sub_handle)
            subtree._detach()

    def apply_override(
        self,
        minimum: Optional[bytes] = None,
        maximum: Optional[bytes] = None,
        invalid: Optional[bytes] = None,
    ) -> None:
        """Set every node's limits (and, from ``invalid``, the invalid values of integer nodes)
        from value images laid out like the value: big-endian, each covering the whole size."""
        images = (minimum, maximum, invalid)
        with self._using() as handle:
            size = self.size
            for image in images:
                if image is not None and len(image) < size:
                    raise ParameterError(
                        Status.PARAMETER, "VemoApplyValOverrideEx",
                        f"a value image of {len(image)} bytes for a value of {size}",
                    )
            call("VemoApplyValOverrideEx", handle,
                 *(bytes(image) if image is not None else None for image in images))


_Info = tuple[tuple[int, int], tuple[int, int], tuple[int, int]]
_NO_INFO: _Info = ((0, 0), (0, 0), (0, 0))


class TreeBuilder:
    """Builds a type tree node by node, in pre-order: a container, then its element or each
    member in full. Each method adds one node and returns the builder; :attr:`tree` is the
    tree once the last node completed it::

        tree = (TreeBuilder().struct("pair", 2)
                .scalar("a", BaseType.UNSIGNED_CHAR, 0, 200)
                .scalar("b", BaseType.SIGNED_LONG, -5, 5).tree)

    The tree is freed with the builder if it is never taken.
    """

    def __init__(self) -> None:
        self._tree: Optional[TypeTree] = None
        self._complete = False

    @property
    def complete(self) -> bool:
        """Whether the last node completed the tree."""
        return self._complete

    @property
    def tree(self) -> TypeTree:
        """The complete tree; SequenceError while nodes are missing."""
        if not self._complete or self._tree is None:
            raise error(Status.SEQUENCE, detail="the tree still needs nodes")
        return self._tree

    def _node(self, code: int, name: str, info: _Info) -> None:
        arguments = (int(code), encode_text(name, "name"), *(x for pair in info for x in pair))
        if self._tree is None:
            handle = ctypes.c_void_p()
            status = _library.raw_call("VemoNewTypeTreeNode", *arguments, ctypes.byref(handle))
            if handle.value:
                # The new tree is the caller's even when its first node was refused.
                self._tree = TypeTree(handle.value)
        else:
            with self._tree._using() as current:
                status = _library.raw_call("VemoNewTypeTreeNode", *arguments,
                                           ctypes.byref(current))
        if status != Status.INCOMPLETE:
            raise error(status, "VemoNewTypeTreeNode")

    def _finish(self, name: str, *args: object, invalid: Optional[int] = None) -> "TreeBuilder":
        assert self._tree is not None
        with self._tree._using() as handle:
            if invalid is not None:
                call("VemoSetScalarInvalidValue", handle, invalid)
            status = call(name, handle, *args, accept=_DELIVERED)
        self._complete = status == Status.OK
        return self

    def scalar(self, name: str, code: BaseType, minimum: int, maximum: int,
               factors: tuple[int, int, int] = (1, 0, 0), invalid: Optional[int] = None,
               info: _Info = _NO_INFO) -> "TreeBuilder":
        """An integer node (codes 1 to 6, 13, 15), with its invalid value if it has one."""
        self._node(code, name, info)
        return self._finish("VemoSetScalarDetails", minimum, maximum, *factors, invalid=invalid)

    def float(self, name: str, minimum: float, maximum: float, double: bool = False,
              info: _Info = _NO_INFO) -> "TreeBuilder":
        """A float node, or a double float node with ``double``."""
        self._node(BaseType.DOUBLE_FLOAT if double else BaseType.FLOAT, name, info)
        function = "VemoSetDoubleFloatDetails" if double else "VemoSetFloatDetails"
        return self._finish(function, minimum, maximum)

    def bitfield(self, name: str, width: int, bit_offset: int, signed: bool, minimum: int,
                 maximum: int, factors: tuple[int, int, int] = (1, 0, 0),
                 info: _Info = _NO_INFO) -> "TreeBuilder":
        """A bitfield member of a structure; ``bit_offset`` counts from the top bit."""
        self._node(BaseType.BITFIELD, name, info)
        return self._finish("VemoSetBitfieldDetails", width, bit_offset, 1 if signed else 0,
                            minimum, maximum, *factors)

    def enum(self, name: str, enum_byte: int, enum_word: int, minimum: int, maximum: int,
             info: _Info = _NO_INFO) -> "TreeBuilder":
        """An enumeration node."""
        self._node(BaseType.ENUM, name, info)
        return self._finish("VemoSetEnumDetails", enum_byte, enum_word, minimum, maximum)

    def array(self, name: str, count: int, info: _Info = _NO_INFO) -> "TreeBuilder":
        """An array of ``count`` elements; the element node comes next."""
        self._node(BaseType.ARRAY, name, info)
        return self._finish("VemoSetArrayDetails", count)

    def struct(self, name: str, member_count: int, union: bool = False,
               info: _Info = _NO_INFO) -> "TreeBuilder":
        """A structure (or union) of ``member_count`` members; the members come next."""
        self._node(BaseType.UNION if union else BaseType.STRUCT, name, info)
        return self._finish("VemoSetStructUnionDetails", member_count)

    def reference(self, name: str, scope: int, nvt_index: int, size: int,
                  info: _Info = _NO_INFO) -> "TreeBuilder":
        """A reference to NVT ``nvt_index`` of the type file of ``scope``, of ``size`` bytes."""
        self._node(BaseType.REFERENCE, name, info)
        return self._finish("VemoSetReferenceDetails", scope, nvt_index, size)
