#!/usr/bin/env bash
# Builds the library, the command-line tool and the sample resource directory (build/samples,
# written at build time by the project's file writer, with a catalog made by the library), then
# shows every sample file with vemo32r-dump.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build
cmake --build build -j"$(nproc)"
samples=build/samples
build/vemo32r-dump --catalog "$samples" "$samples" "$samples"/STANDARD.* "$samples"/user/*
