#!/usr/bin/env bash
# Installs, builds and starts the game: a window where there is a display, otherwise a headless
# demonstration that reports what happened.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/wildscope "$@"
else
  echo "no display: running the headless demonstration"
  exec build/wildscope --headless "$@"
fi
