"""The package's view of the C interface: prototypes, errors, program IDs, core functions."""

from __future__ import annotations

import os
import re
import subprocess
import sys
import types
from pathlib import Path

import pytest

import vemo32r
from vemo32r import _prototypes as p

HEADER = Path(__file__).resolve().parents[2] / "include" / "vemo32r.h"

C_TYPES: dict[str, type] = {
    "int32_t": p.I32, "uint32_t": p.U32, "float": p.F32, "double": p.F64,
    "const char*": p.TEXT, "char*": p.BUF, "const uint8_t*": p.BYTES, "uint8_t*": p.U8P,
    "uint16_t*": p.U16P, "uint32_t*": p.U32P, "int32_t*": p.I32P, "float*": p.F32P,
    "double*": p.F64P, "uint8_t**": p.ARRAYP,
    "FileInfoHandle": p.HANDLE, "TypeTreeHandle": p.HANDLE, "StringServiceHandle": p.HANDLE,
    "FileInfoHandle*": p.HANDLEP, "TypeTreeHandle*": p.HANDLEP,
    "StringServiceHandle*": p.HANDLEP,
}


def header_prototypes() -> dict[str, tuple[type, ...]]:
    text = re.sub(r"/\*.*?\*/", "", HEADER.read_text(), flags=re.S)
    found: dict[str, tuple[type, ...]] = {}
    for match in re.finditer(r"VEMO_API\s+VemoStatus\s+(\w+)\s*\((.*?)\);", text, re.S):
        arguments = [" ".join(a.split()) for a in match.group(2).split(",")]
        types = [re.sub(r"\s*\w+$", "", a).replace(" *", "*") for a in arguments]
        found[match.group(1)] = tuple(C_TYPES[t] for t in types)
    return found


def test_every_function_of_the_header_has_its_prototype() -> None:
    declared = header_prototypes()
    assert len(declared) == 113
    assert p.PROTOTYPES == declared


def test_version_and_type_names() -> None:
    assert vemo32r.version() == (2, 31, 33)
    assert vemo32r.type_name(vemo32r.BaseType.FLOAT) == "float"
    assert vemo32r.lookup_type_name("FLOAT") == vemo32r.BaseType.FLOAT
    with pytest.raises(vemo32r.NotFoundError):
        vemo32r.lookup_type_name("no such type")
    with pytest.raises(vemo32r.ParameterError):
        vemo32r.type_name(17)


@pytest.mark.parametrize(
    "status, cls",
    [
        (1, vemo32r.ParameterError),
        (3, vemo32r.CrcError),
        (4, vemo32r.NotFoundError),
        (5, vemo32r.HandleError),
        (18, vemo32r.WrongKindError),
        (21, vemo32r.TreeHandleError),
        (23, vemo32r.SequenceError),
        (29, vemo32r.EmptyRecordError),
        (11, vemo32r.VemoError),
        (1000, vemo32r.VemoError),
    ],
)
def test_errors_carry_status_and_library_text(status: int, cls: type) -> None:
    failure = vemo32r.errors.error(status, "VemoSomething")
    assert type(failure) is cls
    assert failure.status == status
    assert failure.text == vemo32r.status_text(status) != ""
    assert "VemoSomething" in str(failure) and failure.text in str(failure)


@pytest.mark.parametrize(
    "given, expected",
    [
        (bytes(range(8)), bytes(range(8))),
        ("80:01:2A:10:20:30:40:01", bytes.fromhex("80012A1020304001")),
        ("80012a1020304001", bytes.fromhex("80012A1020304001")),
        ("80.01.2A.10.20.30.40.01", bytes.fromhex("80012A1020304001")),
    ],
)
def test_program_ids_from_bytes_or_hex(given: object, expected: bytes) -> None:
    pid = vemo32r.program_id(given)  # type: ignore[arg-type]
    assert pid == expected
    assert str(pid) == expected.hex(":").upper()


@pytest.mark.parametrize("bad", [b"\x80\x01", bytes(9), "80:01:2A", "80012A102030400G", 42])
def test_bad_program_ids_are_parameter_errors(bad: object) -> None:
    with pytest.raises(vemo32r.ParameterError) as failure:
        vemo32r.program_id(bad)  # type: ignore[arg-type]
    assert failure.value.status == vemo32r.Status.PARAMETER


def test_only_public_names() -> None:
    public = set(vemo32r.__all__)
    assert dir(vemo32r) == sorted(public | {"__version__"})
    for name in public:
        value = getattr(vemo32r, name)
        assert not name.startswith("_") and not isinstance(value, types.ModuleType), name


def test_locales_and_texts() -> None:
    assert vemo32r.locale("deu") == 0x64657500
    assert vemo32r.locale(vemo32r.LOCALE_DEFAULT) == vemo32r.LOCALE_DEFAULT
    assert vemo32r.locale_code(vemo32r.LOCALE_DEFAULT) == "enu"
    text = vemo32r.Text.from_bytes(b"F\xfchler")
    assert text == "Fühler" and text.raw == b"F\xfchler"
    with pytest.raises(vemo32r.ParameterError):
        vemo32r.locale("de")
    with pytest.raises(vemo32r.ParameterError):
        vemo32r.values.encode_text("€")


def test_crc_and_formats() -> None:
    assert vemo32r.check_crc(b"123456789", 0xBB3D)
    assert not vemo32r.check_crc(b"123456789", 0xBB3E)
    lowest, highest = vemo32r.supported_formats(vemo32r.FileKind.TYPE)
    assert 1 <= lowest <= highest
    with pytest.raises(vemo32r.ParameterError):
        vemo32r.supported_formats(9)  # type: ignore[arg-type]


def test_library_from_argument_environment_or_system_search(tmp_path: Path) -> None:
    built = Path(os.environ["VEMO32R_LIBRARY"])
    probe = "import vemo32r, sys; print(vemo32r.load_library(*sys.argv[1:])._name)"

    def run(environment: dict[str, str], *args: str) -> subprocess.CompletedProcess[str]:
        base = {k: v for k, v in os.environ.items()
                if k not in ("VEMO32R_LIBRARY", "LD_LIBRARY_PATH")}
        return subprocess.run([sys.executable, "-c", probe, *args], env={**base, **environment},
                              capture_output=True, text=True, timeout=60)

    assert run({}, str(built)).stdout.strip() == str(built)
    assert run({"VEMO32R_LIBRARY": str(built)}).stdout.strip() == str(built)
    searched = run({"LD_LIBRARY_PATH": str(built.parent)})
    assert searched.stdout.strip() == "libvemo32r.so.2", searched.stderr
    missing = run({"VEMO32R_LIBRARY": str(tmp_path / "libvemo32r.so.2")})
    assert missing.returncode != 0 and "OSError" in missing.stderr
    # The message says where the library is looked for and how to name it.
    assert "VEMO32R_LIBRARY" in missing.stderr and "load_library()" in missing.stderr
    unfound = run({}, "no/such/libvemo32r.so.2")
    assert "cannot load the VEMO32R library no/such/libvemo32r.so.2" in unfound.stderr
    with pytest.raises(RuntimeError):
        vemo32r.load_library(tmp_path / "other.so")
