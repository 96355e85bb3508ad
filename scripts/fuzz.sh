#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer and the sanitizers, and runs each for SECONDS
# (default 60), one after another, or all at once with --parallel. Corpora grow in
# build-fuzz/corpus/<target>; a crash leaves its input in build-fuzz/crashes/<target>/ and fails
# the run: minimise it and keep it in fuzz/regressions/<target>/ once the fault is mended.
#   scripts/fuzz.sh [--parallel] [SECONDS] [TARGET...]
# WS_FUZZ_BUILD names an already configured fuzz build to reuse (scripts/test-sanitize.sh does).
set -euo pipefail
cd "$(dirname "$0")/.."
parallel=0
if [[ "${1:-}" == "--parallel" ]]; then parallel=1; shift; fi
seconds=${1:-60}
shift || true
build=${WS_FUZZ_BUILD:-build-fuzz}
jobs=$(nproc 2>/dev/null || echo 2)
if [[ -z "${WS_FUZZ_BUILD:-}" ]]; then
  CC=clang-16 CXX=clang++-16 cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWS_SANITIZE=ON \
    -DWS_FUZZ=ON -DWS_WERROR=ON -DWS_BUILD_TESTS=OFF -DWS_BUILD_BENCH=OFF
  cmake --build "$build" -j"$jobs" --target fuzz_document fuzz_play_script fuzz_privacy_text fuzz_picture fuzz_settings_file
fi
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=(document play_script privacy_text picture settings_file)
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 SDL_AUDIODRIVER=dummy
run() {
  local t=$1 corpus="$build/corpus/$t" crashes="$build/crashes/$t"
  mkdir -p "$corpus" "$crashes"
  local seeds=()
  while IFS= read -r s; do [[ -n "$s" ]] && seeds+=("$s"); done < "$build/fuzz/seeds_$t.txt"
  [[ -d "fuzz/regressions/$t" ]] && seeds+=("fuzz/regressions/$t")
  # Seeds may be single files; libFuzzer reads folders, so those go in through a folder of links.
  local seedDir="$build/seeds/$t"
  rm -rf "$seedDir" && mkdir -p "$seedDir"
  for s in "${seeds[@]}"; do
    if [[ -d "$s" ]]; then find "$s" -type f -exec cp -t "$seedDir" --backup=numbered {} +; else cp --backup=numbered "$s" "$seedDir"; fi
  done
  local rc=0
  "$build/fuzz/fuzz_$t" "$corpus" "$seedDir" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -artifact_prefix="$crashes/" -print_final_stats=1 > "$build/fuzz-$t.log" 2>&1 || rc=$?
  echo "$t: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz-$t.log" | grep -o '[0-9]*$') executions, exit $rc"
  [[ $rc -eq 0 ]] || tail -40 "$build/fuzz-$t.log"
  return $rc
}
status=0
if [[ $parallel -eq 1 ]]; then
  pids=()
  for t in "${targets[@]}"; do run "$t" & pids+=($!); done
  for p in "${pids[@]}"; do wait "$p" || status=1; done
else
  for t in "${targets[@]}"; do run "$t" || status=1; done
fi
exit $status
