"""Language files, the string service and the language table."""

from __future__ import annotations

from pathlib import Path

import pytest

import vemo32r
from conftest import GERMAN, MAKER_ID


def test_language_file_strings_are_a_mapping(written: Path) -> None:
    with vemo32r.LanguageFile(written / "FIXTURE.DEU") as german:
        assert german.locale == vemo32r.locale(GERMAN)
        assert german.info == (german.locale, 6)
        assert dict(german.strings) == {1: "Temperatur", 2: "Paar", 4: "Fühler", 5: "Englisch",
                                        6: "Deutsch"}
        assert german.strings[4].raw == b"F\xfchler"
        assert 3 not in german.strings and german.find_empty_string() == 3
        with pytest.raises(vemo32r.NotFoundError):
            german.strings[7]
    with vemo32r.LanguageFile(written / "FIXTURE.ENU") as english:
        assert english.strings[7] == "long " * 400 and len(english.strings) == 6


def test_string_service_by_locale(written: Path) -> None:
    with vemo32r.StringService([GERMAN, vemo32r.LOCALE_DEFAULT], written) as service:
        assert service.string(4) == "Fühler"
        assert service.string(1, MAKER_ID, vemo32r.Scope.STANDARD) == "Temperatur"
        with pytest.raises(vemo32r.NotFoundError) as failure:
            service.string(3)
        assert failure.value.fallback != ""
        with pytest.raises(vemo32r.VemoError) as duplicate:
            service.add_locale(GERMAN)
        assert duplicate.value.status == vemo32r.Status.DUPLICATE
        with pytest.raises(vemo32r.ParameterError):
            service.string(1, "not an ID")
    with vemo32r.StringService(catalog_directory=written) as english:
        assert english.string(4) == "Sensor"
        assert english.string(7) == "long " * 400  # fetched again with a larger buffer


def test_language_table(written: Path) -> None:
    table = vemo32r.LanguageTable(written)
    assert len(table) == 2
    assert table.key(GERMAN) == table.key(ms_locale_id=0x407) == table.key(extension="DEU") == 2
    german = table.info(2, display_locale=GERMAN, catalog_directory=written)
    assert (german.locale, german.ms_locale_id, german.extension, german.name) == (
        vemo32r.locale(GERMAN), 0x407, "deu", "Deutsch")
    assert [language.extension for language in table] == ["enu", "deu"]
    with pytest.raises(vemo32r.NotFoundError):
        table.key(vemo32r.locale("fra"))  # a locale value the table does not list


def test_languages_by_number_extension_or_name(written: Path) -> None:
    # As the command line takes them: a locale number, an extension or a name from the
    # table, in any letter case; the names are those the language files give in English.
    german = vemo32r.locale(GERMAN)
    languages: list[vemo32r.language.LocaleLike] = [
        "deu", "DEU", "German", "german", str(german), hex(german), german]
    for language in languages:
        with vemo32r.StringService(language, written) as service:
            assert service.string(4) == "Fühler", language
        assert vemo32r.LanguageTable(written).key(language) == 2
    with vemo32r.Catalog(written) as catalog:
        assert catalog.find(MAKER_ID, vemo32r.FileKind.LANGUAGE, locale="German").path.endswith(
            "FIXTURE.DEU")
    with vemo32r.StringService(["deu", "English"], written) as service:
        assert service.string(4) == "Fühler"
    # An unknown language is an error, never the default language in its place.
    for unknown in ["xyz", "Klingon", "0xZZ", ""]:
        with pytest.raises(vemo32r.ParameterError, match="unknown language"):
            vemo32r.StringService(unknown, written)
    with vemo32r.StringService("deu", written) as service:
        with pytest.raises(vemo32r.ParameterError):
            service.add_locale("xyz")
