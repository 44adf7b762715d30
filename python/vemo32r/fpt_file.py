"""FPT files: functional profiles with their NV and CP members."""

from __future__ import annotations

import ctypes
from dataclasses import dataclass, field
from typing import Optional, Sequence, Union

from . import _library
from .constants import FileKind, Status
from .errors import call, error
from .files import Entries, ResourceFile, _opened_as
from .values import Text, encode_text, free_array, take_array

_NAME_SIZE = 512


@dataclass(frozen=True)
class FptFileInfo:
    """The info words and the profile count of an FPT file (empty entries included)."""

    info_words1: tuple[int, ...]
    info_words2: tuple[int, ...]
    profile_count: int


@dataclass(frozen=True)
class NvMember:
    """An NV member of a profile; ``position`` counts from 1 in the profile's NV list;
    ``values`` are the three value arrays (None where absent), ``value_length`` bytes each."""

    position: int
    member_number: int
    name: Text
    lead_byte: int
    info: tuple[tuple[int, int], tuple[int, int]]
    attribute_byte: int
    attribute_value: int
    member_flags: int
    value_length: int
    values: tuple[Optional[bytes], Optional[bytes], Optional[bytes]]


@dataclass(frozen=True)
class CpMember:
    """A CP member of a profile; ``values`` are the four value arrays (None where absent);
    ``array_details`` is None when the file stores none."""

    position: int
    member_number: int
    attribute_word: int
    name: Text
    lead_byte: int
    info: tuple[tuple[int, int], tuple[int, int]]
    attribute_byte: int
    attribute_value: int
    member_byte: int
    value_length: int
    values: tuple[Optional[bytes], Optional[bytes], Optional[bytes], Optional[bytes]]
    array_details: Optional[tuple[int, int]]


@dataclass(frozen=True)
class Profile:
    """A functional profile template. ``nv_members`` and ``cp_members`` are read from the file
    when asked for, so the file must still be open then."""

    number: int
    key: int
    name: Text
    info: tuple[tuple[int, int], tuple[int, int]]
    nv_counts: tuple[int, int]
    cp_counts: tuple[int, int]
    tail_byte: int
    obsolete: bool
    inherit: bool
    file: "FptFile" = field(repr=False, compare=False)

    @property
    def nv_members(self) -> list[NvMember]:
        """The NV members in order (mandatory ones, then the optional ones)."""
        return [self.file.nv_member(self.number, p) for p in range(1, sum(self.nv_counts) + 1)]

    @property
    def cp_members(self) -> list[CpMember]:
        """The CP members in order."""
        return [self.file.cp_member(self.number, p) for p in range(1, sum(self.cp_counts) + 1)]


class _MemberOutputs:
    """The outputs member reads share: name, lead byte, info pairs, value length, arrays."""

    def __init__(self, arrays: int) -> None:
        self.name = ctypes.create_string_buffer(_NAME_SIZE)
        self.length = ctypes.c_uint16(_NAME_SIZE)
        self.lead = ctypes.c_uint32()
        self.info = [ctypes.c_uint8(), ctypes.c_uint32(), ctypes.c_uint8(), ctypes.c_uint32()]
        self.value_length = ctypes.c_uint16()
        self.arrays = [ctypes.c_void_p() for _ in range(arrays)]

    def head(self) -> list[object]:
        """The arguments from the name buffer to the second info value."""
        ref = ctypes.byref
        return [self.name, ref(self.length), ref(self.lead), *map(ref, self.info)]

    def array_refs(self) -> list[object]:
        """The array outputs as arguments."""
        return [ctypes.byref(array) for array in self.arrays]

    def finish(self, status: int, function: str) -> None:
        """Raise for a failed read, releasing any array it handed out."""
        if status != Status.OK:
            for array in self.arrays:
                free_array(array)
            raise error(status, function)

    def values(self) -> list[Optional[bytes]]:
        """Copies of the arrays handed out, which are released."""
        return [take_array(array, self.value_length.value) for array in self.arrays]

    def pairs(self) -> tuple[tuple[int, int], tuple[int, int]]:
        """The two info pairs."""
        v = [i.value for i in self.info]
        return (v[0], v[1]), (v[2], v[3])


@_opened_as
class FptFile(ResourceFile):
    """An FPT file: ``profiles`` (entries), each with its NV and CP members."""

    kind = FileKind.FPT

    @property
    def info(self) -> FptFileInfo:
        """The info words and the profile count."""
        values = self._words("VemoGetFPTFileInfo", 15)
        return FptFileInfo(tuple(values[:7]), tuple(values[7:14]), values[14])

    @property
    def profiles(self) -> Entries[Profile]:
        """The profiles: ``for p in file.profiles``, ``file.profiles[1]``,
        ``file.profiles["sensor"]``; see :meth:`profile_by_key` for keys."""
        def validate(number: int) -> int:
            """The status of the entry: 0 when used."""
            with self._using() as handle:
                return call("VemoValidateFPT", handle, number,
                            accept=(Status.EMPTY_RECORD, Status.NOT_FOUND))

        return Entries(lambda: self.info.profile_count, validate, self.profile, self.profile)

    def find_empty_profile(self) -> int:
        """The entry number at which a new profile could be stored."""
        number = ctypes.c_uint16()
        with self._using() as handle:
            call("VemoFindEmptyFPT", handle, ctypes.byref(number))
        return number.value

    def profile(self, key: Union[int, str]) -> Profile:
        """The profile with this entry number or name."""
        ref = ctypes.byref
        number, profile_key = ctypes.c_uint16(), ctypes.c_uint16()
        name = ctypes.create_string_buffer(_NAME_SIZE)
        length = ctypes.c_uint16(_NAME_SIZE)
        fields = [ctypes.c_uint8(), ctypes.c_uint32(), ctypes.c_uint8(), ctypes.c_uint32()]
        counts = [ctypes.c_uint8() for _ in range(5)]
        outputs = [*map(ref, fields), *map(ref, counts)]
        with self._using() as handle:
            if isinstance(key, str):
                raw_name = encode_text(key, "name")
                call("VemoGetFPTByName", handle, raw_name, ref(number), ref(profile_key),
                     *outputs)
                name.value = raw_name
            else:
                number.value = key
                call("VemoGetFPT", handle, key, ref(profile_key), name, ref(length), *outputs)
            return self._profile(handle, number.value, profile_key.value, name.value, fields,
                                 counts)

    def profile_by_key(self, key: int) -> Profile:
        """The profile with this key; NotFoundError when there is none."""
        ref = ctypes.byref
        number = ctypes.c_uint16()
        name = ctypes.create_string_buffer(_NAME_SIZE)
        length = ctypes.c_uint16(_NAME_SIZE)
        fields = [ctypes.c_uint8(), ctypes.c_uint32(), ctypes.c_uint8(), ctypes.c_uint32()]
        counts = [ctypes.c_uint8() for _ in range(5)]
        with self._using() as handle:
            call("VemoGetFPTByKey", handle, key, ref(number), name, ref(length),
                 *map(ref, fields), *map(ref, counts))
            return self._profile(handle, number.value, key, name.value, fields, counts)

    def _profile(self, handle: ctypes.c_void_p, number: int, key: int, name: bytes,
                 fields: Sequence["ctypes._SimpleCData[int]"],
                 counts: Sequence[ctypes.c_uint8]) -> Profile:
        flags = []
        for function in ("VemoGetFPTObsolete", "VemoGetFPTInherit"):
            flag = ctypes.c_uint8()
            status = _library.raw_call(function, handle, number, ctypes.byref(flag))
            flags.append(status == Status.OK and bool(flag.value))
        f = [x.value for x in fields]
        c = [x.value for x in counts]
        return Profile(number, key, Text.from_bytes(name), ((f[0], f[1]), (f[2], f[3])),
                       (c[0], c[1]), (c[2], c[3]), c[4], flags[0], flags[1], self)

    def nv_member(self, profile: int, position: int) -> NvMember:
        """NV member ``position`` (from 1) of profile number ``profile``."""
        ref = ctypes.byref
        out = _MemberOutputs(3)
        attribute_byte, attribute_value = ctypes.c_uint8(), ctypes.c_uint16()
        flags, number = ctypes.c_uint8(), ctypes.c_uint16()
        with self._using() as handle:
            status = _library.raw_call(
                "VemoGetFPTNVEx", handle, profile, position, *out.head(), ref(attribute_byte),
                ref(attribute_value), ref(flags), ref(out.value_length), *out.array_refs())
            out.finish(status, "VemoGetFPTNVEx")
            values = out.values()
            call("VemoGetFPTNVMemberNumber", handle, profile, position, ref(number))
        return NvMember(position, number.value, Text.from_bytes(out.name.value), out.lead.value,
                        out.pairs(), attribute_byte.value, attribute_value.value, flags.value,
                        out.value_length.value, (values[0], values[1], values[2]))

    def nv_member_position(self, profile: int, member_number: int) -> int:
        """The position of the NV member with this member number."""
        return self._position("VemoGetFPTNVIndex", profile, member_number)

    def cp_member_position(self, profile: int, member_number: int) -> int:
        """The position of the CP member with this member number."""
        return self._position("VemoGetFPTCPIndex", profile, member_number)

    def _position(self, function: str, profile: int, member_number: int) -> int:
        position = ctypes.c_uint16()
        with self._using() as handle:
            call(function, handle, profile, member_number, ctypes.byref(position))
        return position.value

    def cp_member(self, profile: int, position: int) -> CpMember:
        """CP member ``position`` (from 1) of profile number ``profile``."""
        ref = ctypes.byref
        out = _MemberOutputs(4)
        word, attribute_byte, attribute_value = ctypes.c_uint16(), ctypes.c_uint8(), \
            ctypes.c_uint16()
        member_byte = ctypes.c_uint8()
        with self._using() as handle:
            status = _library.raw_call(
                "VemoGetFPTCPEx", handle, profile, position, ref(word), *out.head(),
                ref(attribute_byte), ref(attribute_value), ref(member_byte),
                ref(out.value_length), *out.array_refs())
            out.finish(status, "VemoGetFPTCPEx")
            values = out.values()
            number, details = self._cp_extras(handle, profile, position)
        return CpMember(position, number, word.value, Text.from_bytes(out.name.value),
                        out.lead.value, out.pairs(), attribute_byte.value, attribute_value.value,
                        member_byte.value, out.value_length.value,
                        (values[0], values[1], values[2], values[3]), details)

    def cp_member_by_attributes(
        self, profile: int, attribute_word: int, attribute_byte: int, attribute_value: int
    ) -> CpMember:
        """The CP member of a profile with these attributes; NotFoundError when none has."""
        ref = ctypes.byref
        out = _MemberOutputs(4)
        position, member_byte = ctypes.c_uint16(), ctypes.c_uint8()
        with self._using() as handle:
            status = _library.raw_call(
                "VemoGetFPTCPByAttributesEx", handle, profile, attribute_word, attribute_byte,
                attribute_value, ref(position), *out.head(), ref(member_byte),
                ref(out.value_length), *out.array_refs())
            out.finish(status, "VemoGetFPTCPByAttributesEx")
            values = out.values()
            number, details = self._cp_extras(handle, profile, position.value)
        return CpMember(position.value, number, attribute_word, Text.from_bytes(out.name.value),
                        out.lead.value, out.pairs(), attribute_byte, attribute_value,
                        member_byte.value, out.value_length.value,
                        (values[0], values[1], values[2], values[3]), details)

    def _cp_extras(self, handle: ctypes.c_void_p, profile: int,
                   position: int) -> tuple[int, Optional[tuple[int, int]]]:
        ref = ctypes.byref
        number = ctypes.c_uint16()
        call("VemoGetFPTCPMemberNumber", handle, profile, position, ref(number))
        first, second, absent = ctypes.c_uint16(), ctypes.c_uint16(), ctypes.c_uint32()
        call("VemoGetFPTCPArrayDetails", handle, profile, position, ref(first), ref(second),
             ref(absent))
        return number.value, None if absent.value else (first.value, second.value)
