#!/usr/bin/env bash
# Starts the real program under a virtual X server (Xvfb) and takes screenshots of its
# window as a person would see it: the video list page, the output settings page (after a
# click on the Output tab), the same page with a PSP Memory Stick chosen as the output folder,
# the focus ring on GO after Tab from the folder field, and the About dialog (after a click on
# the About link). Then a second start with videos on its command line: the list with their
# pictures and marks, and a job running (Go pressed, back on the list page).
#
#   scripts/screenshots.sh [--binary PATH] [FOLDER]
#       writes FOLDER/video-list.png, output-settings.png, output-stick-list.png (with a
#       stick mounted, as root), output-stick.png, keyboard-focus.png, about.png,
#       video-list-items.png and converting.png
#       (FOLDER defaults to docs/screenshots/; without --binary the program is built
#       first in $BUILD_DIR, default build/)
#   scripts/screenshots.sh [--binary PATH] --window FILE
#       only the window as it opens, into FILE
#
# The Memory Stick is a small tmpfs at /media/PSP that only the program sees (it runs in a
# mount namespace of its own, which needs root); without root it is a folder made to look
# like a stick, typed into the output folder field.
#
# Fails, saying why, when the window does not appear or a click does not do what it should.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Where the window's controls are, from its top-left corner.
readonly output_tab_x=$((176 + 113 / 2)) output_tab_y=$((31 + 50 / 2))
readonly about_link_x=$((29 + 8)) about_link_y=$((480 + 6))
readonly list_tab_x=$((59 + 113 / 2)) list_tab_y=$((31 + 50 / 2))
readonly go_x=$((447 + 170 / 2)) go_y=$((421 + 37 / 2))
readonly folder_button_x=$((22 + 287 + 11)) folder_button_y=$((325 + 25 + 11))
readonly folder_field_x=$((22 + 11 + 100)) folder_field_y=$((325 + 28 + 10))
readonly screen="1024x768x24"
readonly wait_seconds=30

binary="" window_file="" folder="" inside=false
while [[ $# -gt 0 ]]; do
  case "$1" in
    --binary) binary="$2"; shift 2 ;;
    --window) window_file="$2"; shift 2 ;;
    --inside-xvfb) inside=true; shift ;; # this script run again by xvfb-run, below
    -h|--help) sed -n '2,20p' "${BASH_SOURCE[0]}"; exit 0 ;;
    -*) echo "unknown option: $1" >&2; exit 2 ;;
    *) folder="$1"; shift ;;
  esac
done

die() {
  echo "screenshots: $*" >&2
  exit 1
}

# --- Outside: build if needed, then run this script again inside a virtual X server. ---
if ! $inside; then
  "$root/scripts/install-deps.sh" --with-display
  if [[ -z "$binary" ]]; then
    build="${BUILD_DIR:-$root/build}"
    [[ -f "$build/CMakeCache.txt" ]] || cmake -S "$root" -B "$build" -G Ninja
    cmake --build "$build" -j "$(nproc)" --target tovenar
    binary="$build/src/ui/tovenar"
  fi
  [[ -x "$binary" ]] || die "no program at $binary"
  binary="$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")"
  args=(--inside-xvfb --binary "$binary")
  if [[ -n "$window_file" ]]; then
    mkdir -p "$(dirname "$window_file")"
    args+=(--window "$(cd "$(dirname "$window_file")" && pwd)/$(basename "$window_file")")
  else
    folder="${folder:-$root/docs/screenshots}"
    mkdir -p "$folder"
    args+=("$(cd "$folder" && pwd)")
  fi
  exec xvfb-run -a -s "-screen 0 $screen -nolisten tcp" "${BASH_SOURCE[0]}" "${args[@]}"
fi

# --- Inside Xvfb: DISPLAY is set. ---
scratch="$(mktemp -d)"
program_pid=""
cleanup() {
  if [[ -n "$program_pid" ]] && kill -0 "$program_pid" 2>/dev/null; then
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

# A private runtime folder, so the program's work folder goes away with this run.
mkdir -m 700 "$scratch/runtime"
# A Memory Stick for the program alone: tmpfs mounts in a mount namespace of its own.
stick_root="/media/PSP/"
mount_stick='mount -t tmpfs -o size=4m tmpfs /media && mkdir /media/PSP &&
  mount -t tmpfs -o size=1900m tmpfs /media/PSP && mkdir /media/PSP/PSP /media/PSP/MP_ROOT &&
  touch /media/PSP/MEMSTICK.IND && exec "$@"'
launcher=()
if [[ -d /media ]] && unshare --mount --propagation private sh -c "$mount_stick" sh true 2>/dev/null; then
  launcher=(unshare --mount --propagation private sh -c "$mount_stick" sh)
else
  stick_root="$scratch/PSP/"
  mkdir -p "$stick_root/PSP"
  touch "$stick_root/MEMSTICK.IND"
fi
# start_program [FILE...]: the program with settings of its own, so that no earlier run's
# choices show; with program_home set, that is its home (and its output folder's).
program_home="$HOME"
start_program() {
  env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$scratch/runtime" \
    XDG_CONFIG_HOME="$scratch/config" HOME="$program_home" \
    "${launcher[@]}" "$binary" "$@" >"$scratch/program.log" 2>&1 &
  program_pid=$!
}
start_program

program_alive() {
  kill -0 "$program_pid" 2>/dev/null || {
    echo "--- the program's output:" >&2
    cat "$scratch/program.log" >&2
    die "the program ended before its window could be taken"
  }
}

# The visible top-level windows of the program, as "id width height" lines, largest first.
program_windows() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$id")"
    echo "$id $WIDTH $HEIGHT"
  done | sort -k2,2nr -k3,3nr
}

wait_for_window() {
  local excluded="${1:-}" waited=0 id
  while ((waited < wait_seconds * 10)); do
    program_alive
    id="$(program_windows | awk -v x="$excluded" '$1 != x { print $1; exit }')"
    if [[ -n "$id" ]]; then
      echo "$id"
      return
    fi
    sleep 0.1
    waited=$((waited + 1))
  done
  return 1
}

# Lets the program paint after a change before the picture is taken.
settle() { sleep 1.5; }

shoot() {
  local id="$1" file="$2"
  program_alive
  # The pointer rests outside the window, so nothing in the picture shows a hover.
  xdotool mousemove 1 1
  settle
  import -window "$id" "$file"
  echo "wrote $file ($(identify -format '%wx%h' "$file"))"
}

# The screen where the window is, with what lies over it (a list that pops up).
shoot_screen_over() {
  local id="$1" file="$2"
  program_alive
  settle
  eval "$(xdotool getwindowgeometry --shell "$id")"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$file"
  echo "wrote $file ($(identify -format '%wx%h' "$file"))"
}

# The number of pixels that differ between two pictures.
pixels_differing() {
  compare -metric AE "$1" "$2" null: 2>&1 >/dev/null | cut -d' ' -f1 || true
}

click_in() {
  local id="$1" x="$2" y="$3"
  xdotool mousemove --window "$id" "$x" "$y" click 1
}

main_window="$(wait_for_window)" || die "no window appeared within $wait_seconds seconds"

if [[ -n "$window_file" ]]; then
  shoot "$main_window" "$window_file"
  exit 0
fi

shoot "$main_window" "$folder/video-list.png"

click_in "$main_window" "$output_tab_x" "$output_tab_y"
shoot "$main_window" "$folder/output-settings.png"
changed="$(pixels_differing "$folder/video-list.png" "$folder/output-settings.png")"
[[ "$changed" != 0 ]] || die "a click on the Output tab changed nothing in the window"

if [[ ${#launcher[@]} -gt 0 ]]; then
  # "..." lists the mounted stick; the first item chooses it.
  click_in "$main_window" "$folder_button_x" "$folder_button_y"
  shoot_screen_over "$main_window" "$folder/output-stick-list.png"
  xdotool key Down Return
else
  click_in "$main_window" "$folder_field_x" "$folder_field_y"
  xdotool key ctrl+a
  xdotool type --delay 5 "$stick_root"
fi
shoot "$main_window" "$folder/output-stick.png"
changed="$(pixels_differing "$folder/output-settings.png" "$folder/output-stick.png")"
[[ "$changed" != 0 ]] || die "choosing the Memory Stick changed nothing in the window"

# The keyboard's focus ring: from the folder field, Tab walks over "..." and Open to GO.
click_in "$main_window" "$folder_field_x" "$folder_field_y"
xdotool key Tab Tab Tab
shoot "$main_window" "$folder/keyboard-focus.png"
changed="$(pixels_differing "$folder/output-stick.png" "$folder/keyboard-focus.png")"
[[ "$changed" != 0 ]] || die "Tab changed nothing in the window"

click_in "$main_window" "$about_link_x" "$about_link_y"
about_window="$(wait_for_window "$main_window")" || die "a click on the About link opened no dialog"
shoot "$about_window" "$folder/about.png"

# --- A second start, with videos: a 16:9 film, a phone's upright video, a 4:3 clip and a
# text file that only looks like a video. ---
kill "$program_pid"
wait "$program_pid" 2>/dev/null || true
# Its outputs go to a home of its own, which goes with this run.
program_home="$scratch/home"
videos="$program_home/Videos"
mkdir -p "$videos"
make_video() {
  ffmpeg -hide_banner -loglevel error -nostdin -y \
    -f lavfi -i "testsrc2=size=$2:rate=30:duration=$3" \
    -f lavfi -i "sine=frequency=440:beep_factor=4:duration=$3" \
    -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac "$videos/$1"
}
make_video "Beach holiday.mp4" 1280x720 90
make_video "Phone video.mp4" 360x640 60
make_video "Birthday.avi" 640x480 60
echo "a shopping list, not a video" >"$videos/Notes.avi"
start_program "$videos/Beach holiday.mp4" "$videos/Phone video.mp4" "$videos/Birthday.avi" \
  "$videos/Notes.avi"
main_window="$(wait_for_window)" || die "no window appeared for the second start"
# The pictures are made in the background: a few seconds for three.
sleep 6
shoot "$main_window" "$folder/video-list-items.png"
changed="$(pixels_differing "$folder/video-list.png" "$folder/video-list-items.png")"
[[ "$changed" != 0 ]] || die "the videos on the command line did not reach the list"

# Go on the output page, then back to the list while the job runs: the marks, the status
# line with its figures and the Stop button beside the bar.
click_in "$main_window" "$output_tab_x" "$output_tab_y"
click_in "$main_window" "$go_x" "$go_y"
click_in "$main_window" "$list_tab_x" "$list_tab_y"
sleep 6
shoot "$main_window" "$folder/converting.png"
