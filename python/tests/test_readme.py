"""The README's Python example runs as written on the samples of this build, and the package
installs with pip from the source tree without a network."""

from __future__ import annotations

import os
import re
import shutil
import subprocess
import sys
from pathlib import Path
from typing import Optional

import pytest

import vemo32r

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


def run_python(code: str, cwd: Path, path: Path) -> subprocess.CompletedProcess[str]:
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


def in_venv(python: Path, *args: str, cwd: Optional[Path] = None) -> str:
    """Run the venv's Python (without the tests' PYTHONPATH); its output, failing on failure."""
    environment = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
    run = subprocess.run([str(python), *args], env=environment, cwd=cwd, capture_output=True,
                         text=True, timeout=300)
    assert run.returncode == 0, run.stdout + run.stderr
    return run.stdout


def test_pip_installs_wheel_and_sdist_offline_without_build_packages(tmp_path: Path) -> None:
    # A venv without the system's packages, whose pip comes from ensurepip, and without
    # setuptools: nothing to build with but the package's own backend, and no network.
    subprocess.run([sys.executable, "-m", "venv", str(tmp_path / "venv")], check=True,
                   timeout=300)
    python = tmp_path / "venv" / "bin" / "python"
    in_venv(python, "-m", "pip", "uninstall", "-q", "-y", "setuptools")
    assert "absent" in in_venv(python, "-c", "import importlib.util as u; "
                               "print(u.find_spec('setuptools') or 'absent')")
    # A copy keeps what the build leaves out of the source tree.
    work = tmp_path / "source"
    shutil.copytree(ROOT / "python", work, ignore=shutil.ignore_patterns("tests"))
    pip = ("-m", "pip", "install", "-q", "--no-index", "--disable-pip-version-check")
    probe = ("import vemo32r; print(vemo32r.__version__, vemo32r.version(), vemo32r.__file__, "
             "vemo32r.Catalog.open.__name__)")
    site = str(tmp_path / "venv" / "lib")
    in_venv(python, *pip, str(work))
    assert in_venv(python, "-c", probe).startswith(f"{vemo32r.__version__} (2, 31, 33) {site}")
    in_venv(python, *pip, "--force-reinstall", "--no-deps", "-e", str(work))
    assert in_venv(python, "-c", probe, cwd=tmp_path).split()[4].startswith(str(work))
    # The sdist the backend writes installs the same way, and holds all a build needs.
    archive = in_venv(python, "-c", "import sys, vemo32r_backend as b; print(b.build_sdist(sys.argv[1]))",
                      str(tmp_path), cwd=work / "backend").strip()
    assert archive == f"vemo32r-{vemo32r.__version__}.tar.gz"
    in_venv(python, *pip, "--force-reinstall", str(tmp_path / archive))
    assert in_venv(python, "-c", probe, cwd=tmp_path).startswith(vemo32r.__version__)
    shown = in_venv(python, "-m", "pip", "show", "-f", "vemo32r")
    assert f"Version: {vemo32r.__version__}" in shown and "vemo32r/py.typed" in shown


def test_backend_reads_pyproject_as_tomllib_does() -> None:
    tomllib = pytest.importorskip("tomllib")
    sys.path.insert(0, str(ROOT / "python" / "backend"))
    try:
        import vemo32r_backend
    finally:
        sys.path.pop(0)
    text = (ROOT / "python" / "pyproject.toml").read_text(encoding="utf-8")
    assert vemo32r_backend.read_toml(text) == {"": {}, **tomllib.loads(text)}
    assert vemo32r_backend.metadata()["version"] == vemo32r.__version__
