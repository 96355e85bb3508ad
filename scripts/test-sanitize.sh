#!/usr/bin/env bash
# Builds the tests and the fuzz targets with clang and the address, undefined-behaviour and
# float-cast sanitizers, runs the tests, then fuzzes every target at once for WS_FUZZ_SECONDS (default 60).
# So CI builds with both compilers: GCC in scripts/test.sh, clang here.
# The GL driver (Mesa) keeps a few kilobytes it never frees, from modules it has unloaded by exit,
# so leak checking is off for the cases that open a GL context (screenshots, the render contract,
# the window runs of the game).
# Under the sanitizers a hunt that plays a whole level takes a minute or more, so the long ones
# (the demonstration, the real-shot level, the bot's two runs) run only in the GCC pass; here the
# bot's level 0 stands for them. Optimising the whole build (-O1) costs a third more compile time
# a file; the engine's layers, where the tests spend most of their time, and the content generator
# are built -O1 (every check stays; the whole-game tests run three times faster).
# The GCC pass compiles every file on its own; this build is a unity build (cmake/UnitySkips.cmake)
# with line tables only, all a sanitizer's report needs. It leaves out the benchmarks and the tools
# run by hand (scene builder, render demo): nothing here runs them, and the GCC pass checks the
# scene builder's output against the committed content.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
CC=clang-16 CXX=clang++-16 cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DWS_SANITIZE=ON -DWS_FUZZ=ON \
  -DWS_WERROR=ON -DWS_BUILD_BENCH=OFF -DWS_DEV_TOOLS=OFF -DCMAKE_UNITY_BUILD=ON \
  -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1
cmake --build build-asan -j"$jobs"
export LP_NUM_THREADS=${LP_NUM_THREADS:-2} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
gl='RenderScreens|render_screens|RenderServerContract|^window\.'
long='^play\.headless_demonstration$|^play\.animals_level0_real_shots$|^bot\.(first|second)_run$'
# The screenshot suite under X11 runs the same renderer code as its offscreen cases (only SDL's
# video driver differs, and that is not instrumented), so it runs only in the GCC pass.
x11='^render_screens\.x11_'
(cd build-asan && ctest --output-on-failure -j"$jobs" -E "$gl|$long")
(cd build-asan && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j"$jobs" -R "$gl" -E "$x11")
# All five at once: a minute of wall time however few cores CI has.
WS_FUZZ_BUILD=build-asan scripts/fuzz.sh --parallel "${WS_FUZZ_SECONDS:-60}"
