"""FPT files: profiles by number, name and key, with their NV and CP members."""

from __future__ import annotations

from pathlib import Path

from typing import Callable, Iterator

import pytest

import vemo32r


@pytest.fixture
def fpt(written: Path) -> Iterator[vemo32r.FptFile]:
    with vemo32r.FptFile(written / "FIXTURE.FPT") as opened:
        yield opened


def test_profiles_and_their_members(fpt: vemo32r.FptFile) -> None:
    assert fpt.info.profile_count == 3
    assert [(p.number, p.name, p.key, p.inherit) for p in fpt.profiles] == [
        (1, "sensor", 1040, False), (3, "switch", 3200, True)]
    sensor = fpt.profiles["sensor"]
    assert (sensor.number, sensor.nv_counts, sensor.cp_counts) == (1, (2, 0), (1, 0))
    temp, pair = sensor.nv_members
    assert (temp.position, temp.member_number, temp.name, temp.lead_byte) == (1, 1, "nvoTemp", 1)
    assert temp.info == ((0, 1), (0, 0)) and temp.member_flags == 0x80
    assert temp.value_length == 2 and temp.values == (b"\x95\x38", b"\x7f\xfe", None)
    assert (pair.name, pair.values) == ("nviPair", (None, None, None))
    (send_time,) = sensor.cp_members
    assert (send_time.name, send_time.member_number, send_time.attribute_word) == (
        "nciSendTime", 1, 1)
    assert send_time.values == (b"\x00\x32", None, None, None)
    assert send_time.array_details == (2, 5)
    assert fpt.cp_member_by_attributes(1, 1, 0, 1) == send_time
    light = fpt.profile_by_key(3200)
    assert [(m.name, m.member_number) for m in light.nv_members] == [("nviLevel", 7)]
    assert light.nv_counts == (0, 1) and light.cp_members == []
    assert fpt.nv_member_position(3, 7) == 1


def test_missing_profiles_and_members(fpt: vemo32r.FptFile) -> None:
    assert fpt.find_empty_profile() == 2
    lookups: list[tuple[Callable[[], object], type[vemo32r.VemoError]]] = [
        (lambda: fpt.profiles["nothing"], vemo32r.NotFoundError),
        (lambda: fpt.profile_by_key(1), vemo32r.NotFoundError),
        (lambda: fpt.profiles[4], vemo32r.NotFoundError),
        (lambda: fpt.nv_member(1, 3), vemo32r.ParameterError),
        (lambda: fpt.cp_member_by_attributes(1, 9, 0, 1), vemo32r.NotFoundError),
    ]
    for lookup, cls in lookups:
        with pytest.raises(cls):
            lookup()
    sensor = fpt.profiles[1]
    fpt.close()
    with pytest.raises(vemo32r.HandleError):
        sensor.nv_members
