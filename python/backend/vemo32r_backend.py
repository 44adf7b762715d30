"""The build backend of the vemo32r package (PEP 517 and PEP 660), standard library only.

It builds a wheel of the pure Python package ``vemo32r`` (every ``.py`` file and ``py.typed``)
and an sdist of this directory. The metadata comes from ``[project]`` of pyproject.toml, read
by a reader of the plain TOML this file uses (Python 3.9 and 3.10 have no ``tomllib``), and
the version from ``vemo32r/_version.py``.
"""

from __future__ import annotations

import ast
import base64
import hashlib
import io
import os
import re
import tarfile
import zipfile
from pathlib import Path
from typing import Any, Dict, List, Optional

ROOT = Path(__file__).resolve().parent.parent
PACKAGE = "vemo32r"
# Files of the sdist besides the package: what building a wheel from it needs.
SDIST_FILES = ("pyproject.toml", "README.md", "backend/vemo32r_backend.py")


def read_toml(text: str) -> Dict[str, Dict[str, Any]]:
    """The tables of a TOML text that uses only ``[table]`` headers and ``key = value`` lines
    whose values are strings, booleans, numbers, arrays of them or ``{key = value}`` tables,
    arrays possibly over several lines. Anything else raises ValueError."""
    tables: Dict[str, Dict[str, Any]] = {}
    table: Dict[str, Any] = tables.setdefault("", {})
    pending = ""
    for number, line in enumerate(text.splitlines(), 1):
        if not pending:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            header = re.fullmatch(r"\[([A-Za-z0-9_.-]+)\]", line)
            if header:
                table = tables.setdefault(header.group(1), {})
                continue
        pending += line + "\n"
        key, equals, value = pending.partition("=")
        if not equals:
            raise ValueError(f"line {number}: not a key = value line")
        try:
            table[key.strip()] = _toml_value(value.strip())
        except (SyntaxError, ValueError):
            if pending.count("[") <= pending.count("]"):
                raise ValueError(f"line {number}: a value this reader cannot read") from None
            continue  # an array that goes on in the next line
        pending = ""
    return tables


def _toml_value(text: str) -> Any:
    inline = re.fullmatch(r"\{(.*)\}", text, re.S)
    if inline:
        pairs = [part.partition("=") for part in inline.group(1).split(",") if part.strip()]
        return {key.strip(): _toml_value(value.strip()) for key, _, value in pairs}
    text = re.sub(r"#[^\n\"]*$", "", text, flags=re.M)  # comments after the values
    python = re.sub(r"\btrue\b", "True", re.sub(r"\bfalse\b", "False", text))
    return ast.literal_eval(python)


def metadata() -> Dict[str, Any]:
    """The ``[project]`` table, with the version filled in."""
    project = read_toml((ROOT / "pyproject.toml").read_text(encoding="utf-8"))["project"]
    version_file = (ROOT / PACKAGE / "_version.py").read_text(encoding="utf-8")
    found = re.search(r'^__version__ = "([^"]+)"$', version_file, re.M)
    if not found:
        raise ValueError(f"{PACKAGE}/_version.py sets no __version__")
    return {**project, "version": found.group(1)}


def _core_metadata(project: Dict[str, Any]) -> str:
    lines = ["Metadata-Version: 2.1", f"Name: {project['name']}",
             f"Version: {project['version']}", f"Summary: {project['description']}",
             f"License: {project['license']['text']}",
             f"Requires-Python: {project['requires-python']}"]
    lines += [f"Classifier: {classifier}" for classifier in project.get("classifiers", [])]
    lines += ["Description-Content-Type: text/markdown", ""]
    readme = ROOT / str(project["readme"])
    return "\n".join(lines) + "\n" + readme.read_text(encoding="utf-8")


def _dist_info(project: Dict[str, Any]) -> str:
    return f"{project['name']}-{project['version']}.dist-info"


def _package_files() -> List[Path]:
    package = ROOT / PACKAGE
    return sorted(path for path in package.iterdir()
                  if path.suffix == ".py" or path.name == "py.typed")


class _Wheel:
    """A wheel being written: every file goes into RECORD with its hash and size."""

    def __init__(self, path: Path) -> None:
        self.zip = zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED)
        self.records: List[str] = []

    def add(self, name: str, data: bytes) -> None:
        info = zipfile.ZipInfo(name, date_time=(1980, 1, 1, 0, 0, 0))
        info.external_attr = 0o644 << 16
        info.compress_type = zipfile.ZIP_DEFLATED
        self.zip.writestr(info, data)
        digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=")
        self.records.append(f"{name},sha256={digest.decode('ascii')},{len(data)}")

    def close(self, dist_info: str) -> None:
        record = f"{dist_info}/RECORD"
        text = "\n".join(self.records + [f"{record},,"]) + "\n"
        self.zip.writestr(zipfile.ZipInfo(record, date_time=(1980, 1, 1, 0, 0, 0)), text)
        self.zip.close()


def _write_wheel(directory: str, contents: Dict[str, bytes]) -> str:
    project = metadata()
    dist_info = _dist_info(project)
    name = f"{project['name']}-{project['version']}-py3-none-any.whl"
    wheel = _Wheel(Path(directory) / name)
    for path, data in contents.items():
        wheel.add(path, data)
    wheel.add(f"{dist_info}/METADATA", _core_metadata(project).encode("utf-8"))
    wheel.add(f"{dist_info}/WHEEL", b"Wheel-Version: 1.0\nGenerator: vemo32r_backend\n"
              b"Root-Is-Purelib: true\nTag: py3-none-any\n")
    licence = _license()
    if licence is not None:
        wheel.add(f"{dist_info}/licenses/LICENSE", licence)
    wheel.close(dist_info)
    return name


def _license() -> Optional[bytes]:
    """The licence text: in an sdist beside pyproject.toml, in the source tree the project's;
    None for a copy of this directory alone (the metadata still names the licence)."""
    for path in (ROOT / "LICENSE", ROOT.parent / "LICENSE"):
        if path.is_file():
            return path.read_bytes()
    return None


# ---- PEP 517 ----

def get_requires_for_build_wheel(config_settings: Optional[Dict[str, Any]] = None) -> List[str]:
    return []


def get_requires_for_build_sdist(config_settings: Optional[Dict[str, Any]] = None) -> List[str]:
    return []


def get_requires_for_build_editable(
        config_settings: Optional[Dict[str, Any]] = None) -> List[str]:
    return []


def prepare_metadata_for_build_wheel(metadata_directory: str,
                                     config_settings: Optional[Dict[str, Any]] = None) -> str:
    project = metadata()
    target = Path(metadata_directory) / _dist_info(project)
    target.mkdir(parents=True, exist_ok=True)
    (target / "METADATA").write_text(_core_metadata(project), encoding="utf-8")
    return target.name


def build_wheel(wheel_directory: str, config_settings: Optional[Dict[str, Any]] = None,
                metadata_directory: Optional[str] = None) -> str:
    files = {f"{PACKAGE}/{path.name}": path.read_bytes() for path in _package_files()}
    return _write_wheel(wheel_directory, files)


def build_editable(wheel_directory: str, config_settings: Optional[Dict[str, Any]] = None,
                   metadata_directory: Optional[str] = None) -> str:
    """A wheel whose .pth file puts this source directory on the path."""
    return _write_wheel(wheel_directory, {f"{PACKAGE}.pth": f"{ROOT}\n".encode()})


def build_sdist(sdist_directory: str, config_settings: Optional[Dict[str, Any]] = None) -> str:
    project = metadata()
    base = f"{project['name']}-{project['version']}"
    members = {f"{base}/{name}": (ROOT / name).read_bytes() for name in SDIST_FILES}
    members.update({f"{base}/{PACKAGE}/{path.name}": path.read_bytes()
                    for path in _package_files()})
    licence = _license()
    if licence is not None:
        members[f"{base}/LICENSE"] = licence
    members[f"{base}/PKG-INFO"] = _core_metadata(project).encode("utf-8")
    name = f"{base}.tar.gz"
    with tarfile.open(os.path.join(sdist_directory, name), "w:gz", format=tarfile.PAX_FORMAT) as tar:
        for member, data in sorted(members.items()):
            info = tarfile.TarInfo(member)
            info.size, info.mode, info.mtime = len(data), 0o644, 0
            tar.addfile(info, io.BytesIO(data))
    return name
