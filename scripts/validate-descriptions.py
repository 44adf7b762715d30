#!/usr/bin/env python3
"""Validates resource file descriptions against the JSON Schema of descriptions.

    scripts/validate-descriptions.py [--schema SCHEMA] FILE_OR_DIRECTORY...

A directory stands for every *.json file under it. Each error is printed as
"FILE: PATH: message"; the exit status is 0 when every file is valid, 1 when one is not, and
2 when a file cannot be read or is not JSON.
"""
import argparse
import json
import pathlib
import sys

from jsonschema import Draft202012Validator

DEFAULT_SCHEMA = pathlib.Path(__file__).resolve().parent.parent / "docs" / "vemo-description.schema.json"


def files_of(arguments):
    for argument in arguments:
        path = pathlib.Path(argument)
        if path.is_dir():
            yield from sorted(path.rglob("*.json"))
        else:
            yield path


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--schema", default=str(DEFAULT_SCHEMA))
    parser.add_argument("paths", nargs="+")
    options = parser.parse_args()
    schema = json.loads(pathlib.Path(options.schema).read_text(encoding="utf-8"))
    Draft202012Validator.check_schema(schema)
    validator = Draft202012Validator(schema)
    status = 0
    for path in files_of(options.paths):
        try:
            document = json.loads(path.read_text(encoding="utf-8"))
        except (OSError, ValueError) as error:
            print(f"{path}: {error}", file=sys.stderr)
            return 2
        for error in sorted(validator.iter_errors(document), key=lambda e: list(e.path)):
            print(f"{path}: {error.json_path}: {error.message}", file=sys.stderr)
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
