#!/usr/bin/env bash
# Plays the gameplay scene LEVELS times (default 100) in one headless process and prints the
# resident memory after each: a leak shows as a line that keeps climbing. Not part of CI.
#   scripts/soak.sh [LEVELS] [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
levels=${1:-100}
build=${2:-build}
script=$(mktemp --suffix=.play)
data=$(mktemp -d)
trap 'rm -rf "$script" "$data"' EXIT
{
  echo "settings clear"
  for ((i = 1; i <= levels; i++)); do
    echo "load MainMenu"
    echo "frames 2"
    echo "load Game_Play"
    echo "frames 120"
    echo "print memory"
  done
} > "$script"
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "$build/wildscope" --headless --data-dir "$data" --fresh --play "$script" |
  awk '/^memory = / { n++; printf "level %3d: %d KB resident\n", n, $3; if (n == 10) tenth = $3; last = $3 }
       END { if (n >= 10) printf "after the tenth: %+d KB\n", last - tenth }'
