"""Shared fixtures: the library of this build and a resource directory written for the tests.

CTest passes VEMO32R_LIBRARY (the library built in the same run) and VEMO32R_FIXTURE_PROGRAM
(make_python_fixtures, which writes the files with the project's resource writer).
"""

from __future__ import annotations

import os
import shutil
import subprocess
from pathlib import Path

import pytest

import vemo32r

#: The device of the manufacturer's set in the fixture directory.
MAKER_ID = "80:01:2A:10:20:30:40:01"
GERMAN = "deu"


def _required(variable: str) -> str:
    value = os.environ.get(variable)
    if not value:
        pytest.exit(f"{variable} is not set: run the tests through ctest", returncode=2)
    return value


@pytest.fixture(scope="session", autouse=True)
def library() -> None:
    """The library of this build, loaded once."""
    vemo32r.load_library(_required("VEMO32R_LIBRARY"))


@pytest.fixture(scope="session")
def written(tmp_path_factory: pytest.TempPathFactory) -> Path:
    """The directory make_python_fixtures wrote once for the session (do not change it)."""
    directory = tmp_path_factory.mktemp("resources")
    subprocess.run([_required("VEMO32R_FIXTURE_PROGRAM"), str(directory)], check=True)
    return directory


@pytest.fixture
def resources(written: Path, tmp_path: Path) -> Path:
    """A copy of the written directory that a test may change; its catalog lists the copy."""
    copy = tmp_path / "resources"
    shutil.copytree(written, copy)
    (copy / "VEMO.CAT").unlink()
    with vemo32r.Catalog(copy, read_only=False) as catalog:
        catalog.add_directory(copy / "maker")
        catalog.refresh()
    return copy
