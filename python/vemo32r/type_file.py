"""Type files: NVTs and CPTs as type trees, and enumeration sets as mappings."""

from __future__ import annotations

import ctypes
import enum
from dataclasses import dataclass, field
from typing import TYPE_CHECKING, Callable, Iterator, Mapping, Optional, Union, cast

from . import _library
from .constants import BaseType, FileKind, Status
from .errors import VemoError, call, error
from .files import Entries, ResourceFile, _opened_as
from .type_tree import TypeTree
from .values import Text, encode_text, free_array, read_text, take_array

if TYPE_CHECKING:
    from .tree_values import Value


@dataclass(frozen=True)
class TypeFileInfo:
    """The info words and the entry counts of a type file (empty entries included)."""

    info_words1: tuple[int, ...]
    info_words2: tuple[int, ...]
    nvt_count: int
    cpt_count: int
    enum_set_count: int


class Nvt(TypeTree):
    """A network variable type: its type tree, with its entry ``number`` and ``obsolete``
    flag. Close it (or use ``with``) when done."""

    number: int
    obsolete: bool


class Cpt(TypeTree):
    """A configuration property type: its type tree, entry ``number``, ``obsolete`` flag,
    ``cp_flag`` and its value arrays (``values``: four entries, None where absent; each has
    ``size`` bytes, the size of the value)."""

    number: int
    obsolete: bool
    cp_flag: bool
    values: tuple[Optional[bytes], Optional[bytes], Optional[bytes], Optional[bytes]]
    value_size: int

    @property
    def default(self) -> "Value":
        """The default value (the third value array, which every CPT has), decoded as
        :meth:`TypeTree.decode` does."""
        default = self.values[2]
        assert default is not None
        return self.decode(default)


@dataclass(frozen=True)
class EnumMember:
    """A member of an enumeration set."""

    value: int
    name: Text
    info: tuple[int, int]


@dataclass(frozen=True)
class EnumSet(Mapping[int, Text]):
    """An enumeration set: a mapping of values to names (the first member of a value wins),
    with its ``number``, ``tag``, ``file_name`` and ``members`` in stored order."""

    number: int
    tag: Text
    file_name: Text
    members: tuple[EnumMember, ...]
    _names: dict[int, Text] = field(repr=False, compare=False, default_factory=dict)

    def __post_init__(self) -> None:
        for member in self.members:
            self._names.setdefault(member.value, member.name)

    def __getitem__(self, value: int) -> Text:
        return self._names[value]

    def __iter__(self) -> Iterator[int]:
        return iter(self._names)

    def __len__(self) -> int:
        return len(self._names)

    def value_of(self, name: str) -> int:
        """The value of the first member with this name; KeyError when there is none."""
        for member in self.members:
            if member.name == name:
                return member.value
        raise KeyError(name)


class EnumSets(Mapping[int, EnumSet]):
    """The enumeration sets of a type file by set number (used entries only)."""

    def __init__(self, file: "TypeFile") -> None:
        self._file = file

    def __getitem__(self, number: int) -> EnumSet:
        return self._file.enum_set(number)

    def _used(self, number: int) -> bool:
        return self._file._validate("VemoValidateEnumSet", number) == Status.OK

    def __iter__(self) -> Iterator[int]:
        count = self._file.info.enum_set_count
        return (number for number in range(1, count + 1) if self._used(number))

    def __contains__(self, number: object) -> bool:
        return isinstance(number, int) and number >= 1 and self._used(number)

    def __len__(self) -> int:
        return sum(1 for _ in self)

    def by_tag(self, tag: str) -> EnumSet:
        """The set with exactly this tag; NotFoundError when there is none."""
        return self._file.enum_set(self._file._set_number("VemoSelectEnumSetByTag", tag))

    def by_file_name(self, file_name: str) -> EnumSet:
        """The set with this file name, ignoring letter case; NotFoundError when there is none."""
        return self._file.enum_set(
            self._file._set_number("VemoSelectEnumSetByFile", file_name))


@_opened_as
class TypeFile(ResourceFile):
    """A type file: ``nvts``, ``cpts`` (entries, each a type tree) and ``enum_sets``."""

    kind = FileKind.TYPE

    def _enum_type(self, number: int) -> Optional[type[enum.IntEnum]]:
        """Enumeration set ``number`` as an IntEnum named by its tag (the first member of a
        name wins), read once; None when the file has no such set or is closed."""
        cache: dict[int, Optional[type[enum.IntEnum]]] = self.__dict__.setdefault("_enums", {})
        if number not in cache:
            try:
                found = self.enum_set(number)
                names: dict[str, int] = {}
                for member in found.members:
                    names.setdefault(member.name, member.value)
                tag = found.tag or f"set{number}"
                # The functional form makes a class; typing sees a call of the class.
                made = cast("type[enum.IntEnum]", enum.IntEnum(tag, names)) if names else None
                cache[number] = made
            except VemoError:
                cache[number] = None
        return cache[number]

    @property
    def info(self) -> TypeFileInfo:
        """The info words and counts."""
        values = self._words("VemoGetTypeFileInfo", 17)
        return TypeFileInfo(tuple(values[:7]), tuple(values[7:14]), *values[14:])

    def _validate(self, function: str, number: int) -> int:
        with self._using() as handle:
            return call(function, handle, number, accept=(Status.EMPTY_RECORD, Status.NOT_FOUND))

    @property
    def nvts(self) -> Entries[Nvt]:
        """The NVTs: ``for nvt in file.nvts``, ``file.nvts[1]``, ``file.nvts["SNVTtemp"]``."""
        return Entries(lambda: self.info.nvt_count,
                       lambda n: self._validate("VemoValidateNVT", n), self.nvt, self.nvt)

    @property
    def cpts(self) -> Entries[Cpt]:
        """The CPTs: ``for cpt in file.cpts``, ``file.cpts[1]``, ``file.cpts["SCPTname"]``."""
        return Entries(lambda: self.info.cpt_count,
                       lambda n: self._validate("VemoValidateCPT", n), self.cpt, self.cpt)

    @property
    def enum_sets(self) -> EnumSets:
        """The enumeration sets by number."""
        return EnumSets(self)

    def declare_extended_types(self, *codes: BaseType) -> None:
        """Declare that the caller understands unsigned quads (15) and double floats (16): trees
        from this file then have such nodes; otherwise they come as older types."""
        with self._using() as handle:
            for code in codes or (BaseType.UNSIGNED_QUAD, BaseType.DOUBLE_FLOAT):
                call("VemoExtendedDataTypeAware", handle, int(code))

    def supported_nvt_types(self) -> list[BaseType]:
        """The base type codes NVTs of this file may use, as declared."""
        codes: list[BaseType] = []
        code = ctypes.c_int32(0)
        with self._using() as handle:
            while True:
                call("VemoGetNextSupportedNVTType", handle, ctypes.byref(code))
                if code.value == 0:
                    return codes
                codes.append(BaseType(code.value))

    def find_empty_nvt(self) -> int:
        """The entry number at which a new NVT could be stored."""
        return self._empty_entry("VemoFindEmptyNVT")

    def find_empty_cpt(self) -> int:
        """The entry number at which a new CPT could be stored."""
        return self._empty_entry("VemoFindEmptyCPT")

    def _empty_entry(self, function: str) -> int:
        number = ctypes.c_uint16()
        with self._using() as handle:
            call(function, handle, ctypes.byref(number))
        return number.value

    def _obsolete(self, handle: ctypes.c_void_p, function: str, number: int) -> bool:
        flag = ctypes.c_uint8()
        status = _library.raw_call(function, handle, number, ctypes.byref(flag))
        return status == Status.OK and bool(flag.value)

    def _by_name(self, kind: str, name: str, attempt: Callable[[bytes], int]) -> int:
        """Run ``attempt`` on a type name as the library shows it (``"SNVTtemp"``) and, when
        no entry has that name, on the name after the prefix of this file's set and kind, so
        that a name as stored (``"temp"``) is found too, as the command line finds it."""
        raw = encode_text(name, "name")
        status = attempt(raw)
        if status in (Status.NOT_FOUND, Status.PARAMETER):
            prefix = (b"U" if self.header.user_set else b"S") + kind.encode("ascii")
            status = attempt(prefix + raw)
        return status

    def nvt(self, key: Union[int, str]) -> Nvt:
        """The NVT with this entry number or name: as the library shows it (``"SNVTtemp"``,
        ``"UNVTzone"``) or as stored (``"temp"``)."""
        tree, number = ctypes.c_void_p(), ctypes.c_uint16()
        with self._using() as handle:
            if isinstance(key, str):
                status = self._by_name("NVT", key, lambda name: _library.raw_call(
                    "VemoGetNVTByName", handle, name, ctypes.byref(number), ctypes.byref(tree)))
                if status != Status.OK:
                    raise error(status, "VemoGetNVTByName", key)
            else:
                number.value = key
                call("VemoGetNVT", handle, key, ctypes.byref(tree))
            nvt = Nvt(tree.value or 0)
            nvt._enums = self._enum_type
            nvt.number = number.value
            nvt.obsolete = self._obsolete(handle, "VemoGetNVTObsolete", number.value)
        return nvt

    def cpt(self, key: Union[int, str]) -> Cpt:
        """The CPT with this entry number or name (``"SCPTlocation"`` or ``"location"``), with
        its value arrays."""
        ref = ctypes.byref
        tree, number = ctypes.c_void_p(), ctypes.c_uint16()
        flag, size = ctypes.c_uint32(), ctypes.c_uint16()
        arrays = [ctypes.c_void_p() for _ in range(4)]
        with self._using() as handle:
            if isinstance(key, str):
                function = "VemoGetCPTByNameEx"
                status = self._by_name("CPT", key, lambda name: _library.raw_call(
                    function, handle, name, ref(number), ref(tree), ref(flag), *map(ref, arrays),
                    ref(size)))
            else:
                function = "VemoGetCPTEx"
                number.value = key
                status = _library.raw_call(function, handle, key, ref(tree), ref(flag),
                                           *map(ref, arrays), ref(size))
            # A failure after decoding still hands out the tree and the arrays read so far.
            cpt = Cpt(tree.value) if tree.value else None
            if status != Status.OK:
                for array in arrays:
                    free_array(array)
                if cpt is not None:
                    cpt.close()
                raise error(status, function)
            assert cpt is not None
            cpt._enums = self._enum_type
            cpt.number = number.value
            cpt.obsolete = self._obsolete(handle, "VemoGetCPTObsolete", number.value)
        cpt.cp_flag = bool(flag.value)
        cpt.value_size = size.value
        first, second, third, fourth = (take_array(array, size.value) for array in arrays)
        cpt.values = (first, second, third, fourth)
        return cpt

    def enum_set(self, number: int) -> EnumSet:
        """Enumeration set ``number`` with all its members."""
        with self._using() as handle:
            tag = ctypes.create_string_buffer(512)
            file_name = ctypes.create_string_buffer(512)
            lengths = ctypes.c_uint16(512), ctypes.c_uint16(512)
            call("VemoSelectEnumSet", handle, number, tag, ctypes.byref(lengths[0]), file_name,
                 ctypes.byref(lengths[1]))
            count = ctypes.c_uint16()
            call("VemoGetEnumMemberCount", handle, ctypes.byref(count))
            members = tuple(self._enum_member(handle, p) for p in range(1, count.value + 1))
        return EnumSet(number, Text.from_bytes(tag.value), Text.from_bytes(file_name.value),
                       members)

    def _enum_member(self, handle: ctypes.c_void_p, position: int) -> EnumMember:
        value, info_byte, info_value = ctypes.c_uint8(), ctypes.c_uint8(), ctypes.c_uint32()
        _, name = read_text(
            lambda buffer, length: _library.raw_call(
                "VemoGetEnumMemberByIndex", handle, position, ctypes.byref(value), buffer,
                ctypes.byref(length), ctypes.byref(info_byte), ctypes.byref(info_value)),
            "VemoGetEnumMemberByIndex")
        return EnumMember(value.value, name, (info_byte.value, info_value.value))

    def _set_number(self, function: str, text: str) -> int:
        number = ctypes.c_uint16()
        with self._using() as handle:
            call(function, handle, encode_text(text), ctypes.byref(number))
        return number.value
