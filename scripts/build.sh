#!/usr/bin/env bash
# Configures and builds one build folder: scripts/build.sh <folder> [cmake options...] [-- targets...]
set -euo pipefail
cd "$(dirname "$0")/.."

dir=$1; shift
options=()
targets=()
while [ $# -gt 0 ]; do
    if [ "$1" = "--" ]; then shift; targets=("$@"); break; fi
    options+=("$1"); shift
done

jobs=$(nproc)
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release "${options[@]}" > "$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; exit 1; }
if [ ${#targets[@]} -gt 0 ]; then
    cmake --build "$dir" --parallel "$jobs" --target "${targets[@]}"
else
    cmake --build "$dir" --parallel "$jobs"
fi
