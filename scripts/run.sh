#!/usr/bin/env bash
# Installs what is missing, builds Tovenar and starts it. Without a display
# (no DISPLAY or WAYLAND_DISPLAY) it runs under a virtual X server.
#   scripts/run.sh                     build and start the program
#   scripts/run.sh --screenshot FILE   build, start it under a virtual X server, save a
#                                      picture of its window as FILE (PNG) and stop it:
#                                      a way to see it on a machine without a display
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"

screenshot=""
if [[ "${1:-}" == "--screenshot" ]]; then
  screenshot="${2:?"--screenshot needs a file name, for example tovenar.png"}"
fi

with_display=""
[[ -n "$screenshot" || (-z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}") ]] && with_display="--with-display"
"$root/scripts/install-deps.sh" $with_display
cmake -S "$root" -B "$build" -G Ninja
cmake --build "$build" -j "$(nproc)" --target tovenar

if [[ -n "$screenshot" ]]; then
  exec "$root/scripts/screenshots.sh" --binary "$build/src/ui/tovenar" --window "$screenshot"
fi
if [[ -n "$with_display" ]]; then
  echo "No display: Tovenar runs under a virtual X server (Xvfb) until you press Ctrl+C." >&2
  echo "To see its window, run: scripts/run.sh --screenshot tovenar.png" >&2
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$build/src/ui/tovenar"
fi
exec "$build/src/ui/tovenar"
