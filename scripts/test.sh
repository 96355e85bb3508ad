#!/usr/bin/env bash
# Installs, builds (warnings are errors) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
WS_CMAKE_ARGS="-DWS_WERROR=ON ${WS_CMAKE_ARGS:-}" scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
cd build
ctest --output-on-failure -j"$jobs" "$@"
