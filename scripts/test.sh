#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test: the Release build (unit and editor tests,
# the latter under Xvfb), the processor's cross-thread tests under ThreadSanitizer, then the unit and
# editor tests again under AddressSanitizer and UndefinedBehaviorSanitizer (the editor ones under an X
# server of their own).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
mkdir -p build
jobs=$(nproc)

bash scripts/build.sh build/release -DSOLVANTRIX_TESTS=ON -DSOLVANTRIX_BENCH=ON
xvfb-run -a -s "-screen 0 1920x1080x24" \
    ctest --test-dir build/release --output-on-failure --parallel "$jobs" --timeout 900

bash scripts/build.sh build/tsan -DSOLVANTRIX_TSAN=ON -DSOLVANTRIX_BENCH=OFF -- test_processor test_clap test_presets
TSAN_OPTIONS=halt_on_error=1 \
    ctest --test-dir build/tsan --output-on-failure --parallel "$jobs" --timeout 900 \
    -R '^(QualityChange|LevelAccumulatorTest|WavetableBankTest|PluginStateThreads|ClapWithoutHostTimers|PresetThreads)\.'

bash scripts/build.sh build/asan -DSOLVANTRIX_SANITIZE=ON -DSOLVANTRIX_BENCH=OFF
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build/asan --output-on-failure --parallel "$jobs" --timeout 1800 -L unit
xvfb-run -a -s "-screen 0 1920x1080x24" \
    ctest --test-dir build/asan --output-on-failure --parallel "$jobs" --timeout 1800 -L gui
