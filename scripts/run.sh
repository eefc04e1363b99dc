#!/usr/bin/env bash
# Installs what is missing, builds Tovenar and starts it. Without a display
# (no DISPLAY or WAYLAND_DISPLAY) it runs under a virtual X server.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"

with_display=""
[[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]] && with_display="--with-display"
"$root/scripts/install-deps.sh" $with_display
cmake -S "$root" -B "$build" -G Ninja
cmake --build "$build" -j "$(nproc)" --target tovenar

if [[ -n "$with_display" ]]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$build/src/ui/tovenar"
fi
exec "$build/src/ui/tovenar"
