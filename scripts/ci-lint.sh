#!/usr/bin/env bash
# CI: the Python package as its users' checkers see it: `mypy --strict` over the package, its
# build backend, its tests and the README's Python example (Debian's mypy, from
# scripts/install-deps.sh); and the manual page clean under `mandoc -Tlint`.
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for tool in mypy mandoc; do
    command -v "$tool" >/dev/null ||
        { echo "ci-lint: $tool is not installed (scripts/install-deps.sh installs it)" >&2; exit 1; }
done
python3 - "$work/readme_example.py" <<'PY'
import re, sys
text = open("README.md", encoding="utf-8").read()
found = re.search(r"<!-- python-example -->\s*```python\n(.*?)```", text, re.S)
if not found:
    sys.exit("ci-lint: README.md has no Python example between its markers")
open(sys.argv[1], "w", encoding="utf-8").write(found.group(1))
PY
MYPYPATH=python mypy --strict --no-incremental python/vemo32r python/backend python/tests \
    "$work/readme_example.py"
sed 's/@PROJECT_VERSION@/0.0.0/' docs/man/vemo.1 > "$work/vemo.1"
mandoc -Tlint -W style "$work/vemo.1"
echo "ci-lint: mypy --strict and mandoc -Tlint are clean"
