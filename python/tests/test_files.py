"""Opening resource files: kinds, headers, versions, CRCs, lifetimes and the failures."""

from __future__ import annotations

import gc
from pathlib import Path

from typing import Callable

import pytest

import vemo32r
from conftest import MAKER_ID


@pytest.mark.parametrize(
    "name, cls, kind",
    [
        ("FIXTURE.TYP", vemo32r.TypeFile, vemo32r.FileKind.TYPE),
        ("FIXTURE.FPT", vemo32r.FptFile, vemo32r.FileKind.FPT),
        ("FIXTURE.DEU", vemo32r.LanguageFile, vemo32r.FileKind.LANGUAGE),
    ],
)
def test_open_file_gives_the_view_of_its_kind(written: Path, name: str, cls: type,
                                              kind: vemo32r.FileKind) -> None:
    assert vemo32r.file_kind(written / name) == kind
    with vemo32r.open_file(written / name) as opened:
        assert type(opened) is cls and opened.kind == kind
        opened.check_crc()
    assert opened.closed


def test_header_and_version(written: Path) -> None:
    with vemo32r.TypeFile(written / "FIXTURE.TYP") as types:
        header, version = types.header, types.version
    assert header.version_text.rstrip() == "Fixture types 1.02"
    assert header.creator_text.rstrip() == "Python fixture writer"
    assert not header.user_set
    assert version.data_version == (1, 2) and version.format_version == 5
    assert version.stamp[:3] == (2024, 1, 1)
    assert version.program_id == bytes(8) and version.scope == vemo32r.Scope.STANDARD
    with vemo32r.TypeFile(written / "maker" / "MAKER.TYP") as maker:
        assert maker.header.user_set
        assert maker.version.program_id == vemo32r.program_id(MAKER_ID)
        assert maker.version.scope == vemo32r.Scope.MANUFACTURER


def test_failures_of_opening(written: Path, tmp_path: Path) -> None:
    damaged = tmp_path / "DAMAGED.TYP"
    image = bytearray((written / "FIXTURE.TYP").read_bytes())
    image[-1] ^= 0xFF
    damaged.write_bytes(bytes(image))
    text = tmp_path / "notes.txt"
    text.write_text("not a resource file")
    cases: list[tuple[Callable[[], object], type[vemo32r.VemoError], int]] = [
        (lambda: vemo32r.TypeFile(tmp_path / "missing.typ"), vemo32r.NotFoundError, 4),
        (lambda: vemo32r.open_file(tmp_path / "missing.typ"), vemo32r.NotFoundError, 4),
        (lambda: vemo32r.TypeFile(written / "FIXTURE.FPT"), vemo32r.WrongKindError, 18),
        (lambda: vemo32r.FptFile(written / "FIXTURE.ENU"), vemo32r.WrongKindError, 19),
        (lambda: vemo32r.LanguageFile(written / "FIXTURE.TYP"), vemo32r.WrongKindError, 17),
        (lambda: vemo32r.open_file(text), vemo32r.FileTypeError, 2),
        (lambda: vemo32r.open_file(written / "VEMO.CAT"), vemo32r.FileTypeError, 2),
        (lambda: vemo32r.TypeFile(damaged), vemo32r.CrcError, 3),
        (lambda: vemo32r.TypeFile(written / "FIXTURE.TYP", min_data_version=2),
         vemo32r.VersionError, 9),
    ]
    for open_it, cls, status in cases:
        with pytest.raises(cls) as failure:
            open_it()
        assert failure.value.status == status
        assert failure.value.text == vemo32r.status_text(status)
    with vemo32r.TypeFile(damaged, verify_crc=False) as unchecked:
        with pytest.raises(vemo32r.CrcError):
            unchecked.check_crc()


def test_closed_objects_refuse_every_call(written: Path) -> None:
    types = vemo32r.TypeFile(written / "FIXTURE.TYP")
    nvt = types.nvts[1]
    catalog = vemo32r.Catalog(written)
    service = vemo32r.StringService(catalog_directory=written)
    for thing in (types, nvt, catalog, service):
        thing.close()
        thing.close()  # a second close does nothing
        assert thing.closed
    calls: list[tuple[Callable[[], object], int]] = [
        (lambda: types.info, 5),
        (lambda: types.nvts[1], 5),
        (lambda: nvt.walk(), 21),
        (lambda: catalog.find(MAKER_ID), 5),
        (lambda: service.string(1), 28),
    ]
    for call, status in calls:
        with pytest.raises(vemo32r.VemoError) as failure:
            call()
        assert failure.value.status == status


def test_forgotten_handles_are_released(written: Path) -> None:
    finalizers = []
    for _ in range(3):
        types = vemo32r.TypeFile(written / "FIXTURE.TYP")
        tree = types.nvts[2]
        service = vemo32r.StringService(catalog_directory=written)
        finalizers += [types._finalizer, tree._finalizer, service._finalizer]
    del types, tree, service
    gc.collect()
    assert not any(finalizer.alive for finalizer in finalizers)


def test_empty_entries_give_placeholders_or_errors(written: Path) -> None:
    with vemo32r.TypeFile(written / "FIXTURE.TYP") as types:
        assert 3 not in types.nvts and types.nvts.numbers() == [1, 2, 4, 5]
        with types.nvts[3] as placeholder:
            assert placeholder.name == "SNVTempty3~"
    with vemo32r.TypeFile(written / "FIXTURE.TYP", empty_entries=True) as types:
        with pytest.raises(vemo32r.EmptyRecordError):
            types.nvts[3]
        assert [nvt.number for nvt in types.nvts] == [1, 2, 4, 5]
