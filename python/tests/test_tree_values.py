"""Values of type trees: decode and encode, scaled and raw, with enumeration members."""

from __future__ import annotations

import math
import re
from pathlib import Path
import enum
from typing import Any, Iterator, cast

import pytest

import vemo32r
from conftest import MAKER_ID
from vemo32r import BaseType as T


@pytest.fixture
def types(written: Path) -> Iterator[vemo32r.TypeFile]:
    with vemo32r.TypeFile(written / "FIXTURE.TYP") as opened:
        opened.declare_extended_types()
        yield opened


def test_structures_arrays_bitfields_and_enumerations(types: vemo32r.TypeFile) -> None:
    # pair: level 200, samples -1 2 -3 (16-bit big-endian), flags 5 in the top 3 bits, mode ON
    image = bytes([200, 0xFF, 0xFF, 0x00, 0x02, 0xFF, 0xFD, 0b101_00000, 0x01])
    with types.nvts["SNVTpair"] as pair:
        value = pair.decode(image)
        assert value == {"level": 200, "samples": [-1, 2, -3], "flags": 5, "mode": 1}
        assert isinstance(value, dict)
        mode = value["mode"]
        assert isinstance(mode, enum.IntEnum)
        assert mode.name == "ON" and type(mode).__name__ == "mode_t"
        assert pair.encode(value) == image
        assert pair.encode({**value, "mode": "ON"}) == image
        nul = pair.decode(image[:-1] + b"\xff")
        assert isinstance(nul, dict) and isinstance(nul["mode"], enum.IntEnum)
        assert nul["mode"].name == "NUL"
        assert pair.encode(nul) == image[:-1] + b"\xff"  # 255 is stored as the signed byte -1


def test_scaled_and_raw_values_and_the_default(types: vemo32r.TypeFile) -> None:
    with types.nvts["SNVTtemp"] as temp:  # factors 1, 2: raw x 100
        assert temp.decode(b"\x0a\xf0") == 280000
        assert temp.decode(b"\x0a\xf0", raw=True) == 2800
        assert temp.encode(280000) == temp.encode(2800, raw=True) == b"\x0a\xf0"
        assert temp.encode(279951) == b"\x0a\xf0"  # the nearest raw value
    with types.cpts[1] as send_time:
        assert send_time.default == 100
        assert send_time.encode(send_time.default) == send_time.values[2]


def test_unions_floats_and_doubles(types: vemo32r.TypeFile) -> None:
    with types.nvts["SNVTeither"] as either:
        image = either.encode({"f": 1.25})
        assert image == b"\x3f\xa0\x00\x00"
        assert either.decode(image) == {"f": 1.25}  # by the first member
        assert either.encode({"b": 100}) == b"\x64\x00\x00\x00"
        nan = either.decode(either.encode({"f": math.nan}))
        assert isinstance(nan, dict) and isinstance(nan["f"], float) and math.isnan(nan["f"])
    with types.nvts["SNVTenergy"] as energy:
        assert energy.decode(b"\x41\xcd\xcd\x65\x00\x00\x00\x00") == 1e9
        assert energy.encode(0.5) == b"\x3f\xe0" + bytes(6)


def test_refusals_name_the_field(types: vemo32r.TypeFile) -> None:
    with types.nvts["SNVTpair"] as pair:
        good: dict[str, Any] = {"level": 1, "samples": [0, 0, 0], "flags": 0, "mode": 0}
        for bad, where in [
            ({**good, "level": 201}, "level"),
            ({**good, "samples": [0, 0, 6]}, "samples[2]"),
            ({**good, "samples": [0, 0]}, "samples"),
            ({**good, "flags": 8}, "flags"),
            ({**good, "mode": "UP"}, "mode"),
            ({k: v for k, v in good.items() if k != "mode"}, "mode: missing"),
            ({**good, "extra": 1}, "'extra'"),
        ]:
            with pytest.raises(vemo32r.ParameterError, match=re.escape(where)):
                pair.encode(cast(vemo32r.Value, bad))
        with pytest.raises(vemo32r.ParameterError):
            pair.decode(bytes(8))  # one byte short
    with types.nvts["SNVTeither"] as either, pytest.raises(vemo32r.ParameterError):
        either.encode({"f": 0.0, "b": 1})  # a union takes one member


def test_a_reference_decodes_after_resolving(written: Path) -> None:
    with vemo32r.Catalog(written) as catalog, catalog.open(MAKER_ID) as maker:
        with maker.nvts[1] as zone:
            with pytest.raises(vemo32r.SequenceError):
                zone.decode(b"\x01\x0a\xf0")
            zone.resolve(catalog, MAKER_ID)
            assert zone.decode(b"\x01\x0a\xf0") == {"id": 1, "temperature": 280000}


def test_trees_built_by_the_caller() -> None:
    builder = (vemo32r.TreeBuilder().struct("s", 2)
               .bitfield("sign", 1, 0, True, -1, 0)
               .scalar("n", T.SIGNED_QUAD, -5, 5))
    with builder.tree as tree:
        assert tree.decode(b"\x80\xff\xff\xff\xfb") == {"sign": -1, "n": -5}
        assert tree.encode({"sign": 0, "n": 5}) == b"\x00\x00\x00\x00\x05"
    empty = (vemo32r.TreeBuilder().struct("s", 2).array("none", 0)
             .scalar("", T.UNSIGNED_CHAR, 0, 9).scalar("n", T.UNSIGNED_CHAR, 0, 9))
    with empty.tree as tree:
        assert tree.decode(b"\x07") == {"none": [], "n": 7}
        assert tree.encode({"none": [], "n": 7}) == b"\x07"
