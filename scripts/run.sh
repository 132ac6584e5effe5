#!/usr/bin/env bash
# Sets up the machine, builds the Release configuration and starts the standalone application.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
mkdir -p build
bash scripts/build.sh build/release -DSOLVANTRIX_TESTS=OFF -DSOLVANTRIX_BENCH=OFF -- Solvantrix_Standalone
exec build/release/Solvantrix_artefacts/Release/Standalone/SOLVANTRIX "$@"
