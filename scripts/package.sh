#!/usr/bin/env bash
# Builds the Debian package of Tovenar in a Release tree and checks it with dpkg-deb:
# its dependencies (Qt from the binary's own libraries, and ffmpeg; xdg-utils recommended)
# and its file list (the program, the desktop entry, the icon, the metainfo).
#   scripts/package.sh              build and check build-release/package/tovenar_*.deb
#   scripts/package.sh --install    the same, then install it with apt-get
#   BUILD_DIR=<dir>                 build somewhere else
#   CMAKE_ARGS="-D..."              more options for the configure step
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build-release}"
install_after=false
[[ "${1:-}" == "--install" ]] && install_after=true

"$root/scripts/install-deps.sh"
# shellcheck disable=SC2086
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOVENAR_BENCHMARKS=OFF ${CMAKE_ARGS:-}
# Everything, so that whatever the build draws or generates for installation is there.
cmake --build "$build" -j "$(nproc)"
rm -rf "$build/package"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$build/package"

debs=("$build"/package/tovenar_*.deb)
[[ ${#debs[@]} -eq 1 && -f "${debs[0]}" ]] || { echo "expected one package, found: ${debs[*]}" >&2; exit 1; }
deb="${debs[0]}"

failures=()
echo "== dpkg-deb -I $deb"
dpkg-deb -I "$deb"
[[ "$(dpkg-deb -f "$deb" Package)" == tovenar ]] || failures+=("the package is not named tovenar")
# Depends is a comma-separated list; each entry is checked on its own.
mapfile -t depends < <(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/^ *//; s/ *$//')
has_dependency() {
  local pattern="$1" entry
  for entry in "${depends[@]}"; do
    [[ "$entry" =~ $pattern ]] && return 0
  done
  return 1
}
has_dependency '^libqt6widgets6([ (]|$)' || failures+=("Depends lacks libqt6widgets6 (the shlibdeps result)")
has_dependency '^ffmpeg([ (]|$)' || failures+=("Depends lacks ffmpeg")
# Without xdg-open the Open button and the home page link could not reach the desktop.
mapfile -t recommends < <(dpkg-deb -f "$deb" Recommends | tr ',' '\n' | sed 's/^ *//; s/ *$//')
printf '%s\n' "${recommends[@]}" | grep -qE '^xdg-utils( |\(|$)' || failures+=("Recommends lacks xdg-utils")

echo "== dpkg-deb -c $deb"
contents="$(dpkg-deb -c "$deb")"
echo "$contents"
files="$(awk '{print $NF}' <<<"$contents")"
expected=(
  ./usr/bin/tovenar
  ./usr/share/applications/io.github.kestrom.Tovenar.desktop
  ./usr/share/metainfo/io.github.kestrom.Tovenar.metainfo.xml
  ./usr/share/icons/hicolor/48x48/apps/tovenar.png
  ./usr/share/icons/hicolor/128x128/apps/tovenar.png
  ./usr/share/icons/hicolor/256x256/apps/tovenar.png
  ./usr/share/icons/hicolor/scalable/apps/tovenar.svg
)
for path in "${expected[@]}"; do
  grep -qxF "$path" <<<"$files" || failures+=("the package lacks $path")
done
grep -E '^-rwx' <<<"$contents" | grep -q ' \./usr/bin/tovenar$' || failures+=("/usr/bin/tovenar is not executable")

if [[ ${#failures[@]} -gt 0 ]]; then
  echo "The package is not right:" >&2
  printf '  %s\n' "${failures[@]}" >&2
  exit 1
fi
echo "Package checked: $deb"
# root (a server, a container) has no sudo, and needs none.
as_root=()
[[ $(id -u) -ne 0 ]] && as_root=(sudo)
echo "Install it with:  ${as_root[*]:+sudo }apt-get install $deb"

if $install_after; then
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y "$deb"
fi
