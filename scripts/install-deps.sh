#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Tovenar
# need, when they are missing. Safe to run again: it does nothing then.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  ffmpeg
  libsimpleini-dev libicu-dev
  # The artwork generator: the scalable icon and the font every picture uses.
  qt6-svg-dev fonts-dejavu-core
  libbenchmark-dev
  # The install test validates the desktop entry and the metainfo; CPack's Debian
  # package computes its dependencies with dpkg-shlibdeps and needs `file`.
  desktop-file-utils appstream dpkg-dev file
  # The encoder tests play converted files to the end with a second parser, GStreamer's.
  gstreamer1.0-tools gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav
)
for option in "$@"; do
  case "$option" in
    # xvfb lets the application show a real window on a machine without a display;
    # xdotool finds and clicks it and ImageMagick's `import` takes screenshots of it.
    --with-display) packages+=(xvfb xauth xdotool imagemagick) ;;
    # CI checks the formatting of the C++ sources and the shell scripts.
    --with-checks) packages+=(clang-format shellcheck git) ;;
    *) echo "install-deps.sh: unknown option $option" >&2; exit 2 ;;
  esac
done

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[[ $(id -u) -ne 0 ]] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
