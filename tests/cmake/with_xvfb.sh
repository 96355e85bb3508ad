#!/bin/sh
# Runs a command under its own Xvfb. Xvfb picks a free display itself (-displayfd), so parallel
# test runs never race for a display number. Usage: with_xvfb.sh COMMAND [ARGS...]
dir=$(mktemp -d) || exit 1
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
pid=$!
tries=0
until [ -s "$dir/display" ]; do
  tries=$((tries + 1))
  if [ "$tries" -gt 200 ] || ! kill -0 "$pid" 2>/dev/null; then
    echo "Xvfb did not start:"; cat "$dir/xvfb.log"
    kill "$pid" 2>/dev/null; rm -rf "$dir"; exit 1
  fi
  sleep 0.05
done
DISPLAY=":$(cat "$dir/display")"
export DISPLAY
"$@"
rc=$?
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
rm -rf "$dir"
exit $rc
