"""The README's Python example runs as written on the samples of this build, and the package
installs with pip from the source tree without a network."""

from __future__ import annotations

import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

import pytest

ROOT = Path(__file__).resolve().parents[2]


def readme_example() -> str:
    text = (ROOT / "README.md").read_text(encoding="utf-8")
    found = re.search(r"<!-- python-example -->\s*```python\n(.*?)```\s*<!-- /python-example -->",
                      text, re.S)
    assert found, "README.md has no Python example between its markers"
    return found.group(1)


# What `vemo catalog build/samples --add-dir build/samples/user --refresh` does.
MAKE_CATALOG = """
import vemo32r
with vemo32r.Catalog("build/samples", read_only=False) as catalog:
    catalog.add_directory("build/samples/user")
    catalog.refresh()
"""


def run_python(code: str, cwd: Path, path: Path) -> subprocess.CompletedProcess:
    environment = dict(os.environ, PYTHONPATH=str(path), PYTHONIOENCODING="utf-8")
    return subprocess.run([sys.executable, "-c", code], cwd=cwd, env=environment,
                          capture_output=True, text=True, encoding="utf-8", timeout=120)


def test_readme_example_runs_on_the_samples(tmp_path: Path) -> None:
    samples = Path(os.environ["VEMO32R_SAMPLES_DIR"])
    assert (samples / "STANDARD.TYP").is_file(), "the samples of this build are missing"
    # The example names the samples by their place in a build tree: build/samples. They carry
    # no catalog; as the README says, one is made where they are used.
    shutil.copytree(samples, tmp_path / "build" / "samples")
    made = run_python(MAKE_CATALOG, tmp_path, ROOT / "python")
    assert made.returncode == 0, made.stderr
    result = run_python(readme_example(), tmp_path, ROOT / "python")
    assert result.returncode == 0, result.stderr
    lines = result.stdout.splitlines()
    assert lines[0].startswith("UNVTzone_status struct")
    assert "  temperature signed long int 1" in lines  # the embedded type was grafted
    assert "{'low': 2000, 'high': 2500}" in lines and "07080a28" in lines  # a CPT's default
    assert lines[-1] == "Betriebsart Heizung, Lüftung, Klima"


def test_pip_installs_the_package_offline(tmp_path: Path) -> None:
    pytest.importorskip("pip")
    target = tmp_path / "site"
    work = tmp_path / "source"
    # A copy keeps the build's leftovers (build/, *.egg-info) out of the source tree.
    subprocess.run(["cp", "-r", str(ROOT / "python"), str(work)], check=True)
    install = subprocess.run(
        [sys.executable, "-m", "pip", "install", "--no-build-isolation", "--no-index",
         "--no-deps", "--disable-pip-version-check", "--target", str(target), str(work)],
        capture_output=True, text=True, timeout=300)
    assert install.returncode == 0, install.stdout + install.stderr
    assert (target / "vemo32r" / "py.typed").is_file()
    result = run_python("import vemo32r; print(vemo32r.version(), vemo32r.__file__)", tmp_path,
                        target)
    assert result.returncode == 0, result.stderr
    assert result.stdout.startswith("(2, 31, 33) " + str(target))
