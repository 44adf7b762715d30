"""The catalog: lists, searches, dependency codes and changes."""

from __future__ import annotations

from pathlib import Path

from typing import Callable

import pytest

import vemo32r
from conftest import GERMAN, MAKER_ID
from vemo32r import FileKind


def test_catalog_lists(written: Path) -> None:
    with vemo32r.Catalog(written) as catalog:
        info = catalog.info
        assert not info.stale and info.directories == 2
        assert info.files == {FileKind.LANGUAGE: 2, FileKind.TYPE: 2, FileKind.FPT: 1,
                              FileKind.FORMAT: 1}
        assert [Path(d) for d in catalog.directories] == [written, written / "maker"]
        maker = [e for e in catalog.files(FileKind.TYPE) if e.scope == vemo32r.Scope.MANUFACTURER]
        assert [(Path(e), e.program_id_template, e.directory, e.data_version) for e in maker] == [
            (written / "maker" / "MAKER.TYP", vemo32r.program_id(MAKER_ID), 2, (3, 0))]
        assert {e.locale for e in catalog.files(FileKind.LANGUAGE)} == {
            vemo32r.LOCALE_DEFAULT, vemo32r.locale(GERMAN)}


@pytest.mark.parametrize(
    "kind, scope, locale, found",
    [
        (FileKind.TYPE, vemo32r.Scope.ANY, 0, "maker/MAKER.TYP"),
        (FileKind.TYPE, vemo32r.Scope.STANDARD, 0, "FIXTURE.TYP"),
        (FileKind.FPT, vemo32r.Scope.ANY, 0, "FIXTURE.FPT"),
        (FileKind.FORMAT, vemo32r.Scope.ANY, 0, "maker/MAKER.FMT"),
        (FileKind.LANGUAGE, vemo32r.Scope.ANY, GERMAN, "FIXTURE.DEU"),
        (FileKind.LANGUAGE, vemo32r.Scope.ANY, vemo32r.LOCALE_DEFAULT, "FIXTURE.ENU"),
    ],
)
def test_find(written: Path, kind: FileKind, scope: int, locale: object, found: str) -> None:
    with vemo32r.Catalog(written) as catalog:
        match = catalog.find(MAKER_ID, kind=kind, scope=scope, locale=locale)  # type: ignore
    assert Path(match) == written / found


def test_failed_searches(written: Path) -> None:
    with vemo32r.Catalog(written) as catalog:
        searches: list[tuple[Callable[[], object], type[vemo32r.VemoError]]] = [
            (lambda: catalog.find(MAKER_ID, FileKind.LANGUAGE, locale=vemo32r.locale("fra")),
             vemo32r.NotFoundError),
            (lambda: catalog.find(MAKER_ID, FileKind.LANGUAGE, locale="French"),
             vemo32r.ParameterError),
            (lambda: catalog.find(MAKER_ID, FileKind.FPT, vemo32r.Scope.MANUFACTURER),
             vemo32r.NotFoundError),
            (lambda: catalog.find("80:01"), vemo32r.ParameterError),
            (lambda: catalog.dependency_code(b"\x80"), vemo32r.ParameterError),
            (lambda: catalog.add_directory(written), vemo32r.NoModifyError),
        ]
        for search, cls in searches:
            with pytest.raises(cls):
                search()
    with pytest.raises(vemo32r.VemoError):
        vemo32r.Catalog(written / "maker" / "MAKER.TYP")


def test_dependency_code_follows_the_files(resources: Path) -> None:
    with vemo32r.Catalog(resources) as catalog:
        before = catalog.dependency_code(MAKER_ID)
        assert before == catalog.dependency_code(vemo32r.program_id(MAKER_ID))
    with vemo32r.Catalog(resources, read_only=False) as catalog:
        catalog.remove_directory(resources / "maker")
        catalog.refresh()
        assert catalog.info.files[FileKind.TYPE] == 1
        assert catalog.dependency_code(MAKER_ID) != before
        catalog.add_file(resources / "maker" / "MAKER.TYP")
        assert Path(catalog.find(MAKER_ID)) == resources / "maker" / "MAKER.TYP"


def test_match_program_id() -> None:
    template = "80:01:2A:00:00:00:00:00"
    assert vemo32r.match_program_id(vemo32r.Scope.MANUFACTURER, template, MAKER_ID)
    assert not vemo32r.match_program_id(vemo32r.Scope.MANUFACTURER, template,
                                        "80:01:2B:10:20:30:40:01")


def test_header_and_version_of_a_writable_catalog(resources: Path) -> None:
    with vemo32r.Catalog(resources, read_only=False) as catalog:
        catalog.set_header("Maker Ltd", "+1 555", "www.example.com", "Test catalog", (1, 2))
        catalog.set_version((2, 5), vemo32r.Scope.STANDARD, bytes(8))
    with vemo32r.Catalog(resources) as catalog:
        header, version = catalog.header, catalog.version
        assert "Maker Ltd" in header.creator_text and "www.example.com" in header.creator_text
        assert header.description_text.rstrip() == "Test catalog" and header.info_a == (1, 2)
        assert version.data_version == (2, 5)
        with pytest.raises(vemo32r.NoModifyError):
            catalog.set_version((3, 0), vemo32r.Scope.STANDARD, bytes(8))
