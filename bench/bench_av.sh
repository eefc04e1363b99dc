#!/bin/bash
# Times the encoder av against FFmpeg run directly with the same work.
#
#   1. One file faster than FFmpeg alone: the application's conversion of a 60-second
#      640x480 25 fps and a 60-second 1280x720 30 fps H.264 clip (moving, textured test
#      pictures, 2-second keyframe interval, AAC sound at 48 kHz), and of a 10-second
#      640x480 clip, which av converts in one run. av and the direct ffmpeg command take
#      turns for ROUNDS rounds (default 9); reported are the medians of each round's ratio
#      av / ffmpeg of wall time and of processor time (user + system, children included),
#      av's processor seconds per wall second, and the machine's load (1-minute average)
#      at each round. On a shared machine whose load drifts, a ratio of neighbouring runs
#      is far steadier than one of two separate series.
#   2. The same for the 720p clip with av and ffmpeg held to 1 core and to 2 cores with
#      taskset (av splits a file into as many parts as it may use cores; on one core it
#      converts in one run).
#   3. Quality: frame count, picture and sound length, keyframes and SSIM against the
#      source scaled the same way (fps, then 320x240), for av's output and the direct one.
#   4. With hyperfine installed (Debian package hyperfine): the thumbnail of a 10-minute
#      1280x720 clip, and av's own cost around a stand-in ffmpeg that only copies a
#      finished conversion into place, against that stand-in run alone.
#   5. How often av -progress reports on the 720p clip, in one run and in parts.
#
# Usage: bench/bench_av.sh <built av> [cache folder]
#   e.g. bench/bench_av.sh build-bench/encoder/av
# The clips are made once in the cache folder (default ~/.cache/tovenar-bench).
# SECTIONS picks sections (default "1 2 3 4 5"), e.g. SECTIONS="1 3".
set -eu

av=$(realpath "${1:?usage: bench_av.sh <built av> [cache folder]}")
cache=${2:-${XDG_CACHE_HOME:-$HOME/.cache}/tovenar-bench}
mkdir -p "$cache/work"
cache=$(realpath "$cache")
cd "$cache/work"
rounds=${ROUNDS:-9}
sections=${SECTIONS:-1 2 3 4 5}

make="ffmpeg -hide_banner -loglevel error -nostdin -y"
# make_clip <file> <size> <rate> <seconds> <keyframe interval>
make_clip() {
    [ -s "$1" ] && return
    $make -f lavfi -i "testsrc2=size=$2:rate=$3:duration=$4,noise=alls=10:allf=u" \
        -f lavfi -i "sine=frequency=440:beep_factor=4:sample_rate=48000:duration=$4" \
        -c:v libx264 -preset veryfast -g "$5" -pix_fmt yuv420p -c:a aac -b:a 128k "$1"
}
sd_clip=$cache/src-640x480-25fps-60s.mp4
hd_clip=$cache/src-1280x720-30fps-60s.mp4
short_clip=$cache/src-640x480-25fps-10s.mp4
make_clip "$sd_clip" 640x480 25 60 50
make_clip "$hd_clip" 1280x720 30 60 60
make_clip "$short_clip" 640x480 25 10 50

# The application's conversion command line.
settings=(-bitexact -vcodec xvid -g 300 -4mv -s 320x240 -r 15.00 -b 576 -acodec aac
    -aspect 4:3 -ac 2 -ab 128 -ar 44100 -title Bench -vol 100 -f psp -muxvb 768 -vstats)

# The direct reference is the one FFmpeg command av runs for a source when it does not
# split it (AV_SPLIT_PARTS=0), recorded by a stand-in ffmpeg that passes it on.
mkdir -p "$cache/recorder"
cat >"$cache/recorder/ffmpeg" <<RECORDER
#!/bin/sh
printf '%s\n' "\$@" >"$cache/work/command.txt"
exec "$(command -v ffmpeg)" "\$@"
RECORDER
chmod +x "$cache/recorder/ffmpeg"
# direct_command <source>: sets direct_args, the command without its output file.
direct_command() {
    AV_SPLIT_PARTS=0 PATH="$cache/recorder:$PATH" "$av" -i "$1" "${settings[@]}" recorded.mp4
    mapfile -t direct_args <"$cache/work/command.txt"
    unset 'direct_args[${#direct_args[@]}-1]'
}
# direct <source> <output>
direct() {
    direct_command "$1"
    ffmpeg "${direct_args[@]}" "file:$2"
}
# run_av <source> <output>
run_av() {
    "$av" -i "$1" "${settings[@]}" "$2"
}

# Wall and processor (user + system) seconds of one command, and the load, appended to
# a file.
measure() {
    local out=$1
    shift
    local load
    load=$(cut -d' ' -f1 /proc/loadavg)
    local TIMEFORMAT="%3R %3U %3S $load"
    { time "$@" >/dev/null 2>&1; } 2>>"$out"
}

# paired <label> <prefix command...>: av and ffmpeg take turns on $source.
paired() {
    local label=$1
    shift
    : >av.times
    : >direct.times
    direct_command "$source"
    for _ in $(seq "$rounds"); do
        measure av.times "$@" "$av" -i "$source" "${settings[@]}" "$cache/work/av.mp4"
        measure direct.times "$@" ffmpeg "${direct_args[@]}" "file:$cache/work/direct.mp4"
    done
    paste -d' ' av.times direct.times | awk -v label="$label" '
        function median(values, n,    i, j, t) {
            for (i = 2; i <= n; i++)
                for (j = i; j > 1 && values[j - 1] > values[j]; j--) {
                    t = values[j]; values[j] = values[j - 1]; values[j - 1] = t
                }
            return n % 2 ? values[(n + 1) / 2] : (values[n / 2] + values[n / 2 + 1]) / 2
        }
        {
            avWall[NR] = $1; directWall[NR] = $5
            avCpu[NR] = $2 + $3; directCpu[NR] = $6 + $7
            wallRatio[NR] = $1 / $5; cpuRatio[NR] = ($2 + $3) / ($6 + $7)
            busy[NR] = ($2 + $3) / $1; directBusy[NR] = ($6 + $7) / $5
            loads[NR] = $4
        }
        END {
            printf "%s, %d rounds (medians):\n", label, NR
            printf "  wall:      av %.2f s, ffmpeg %.2f s, ratio of each round %.3f\n",
                median(avWall, NR), median(directWall, NR), median(wallRatio, NR)
            printf "  processor: av %.2f s, ffmpeg %.2f s, ratio of each round %.3f\n",
                median(avCpu, NR), median(directCpu, NR), median(cpuRatio, NR)
            printf "  processor seconds per wall second: av %.2f, ffmpeg %.2f\n",
                median(busy, NR), median(directBusy, NR)
            printf "  load at the rounds: median %.2f\n", median(loads, NR)
        }'
}

if [[ " $sections " == *" 1 "* ]]; then
    for source in "$hd_clip" "$sd_clip" "$short_clip"; do
        paired "$(basename "$source")"
    done
fi

if [[ " $sections " == *" 2 "* ]]; then
    source=$hd_clip
    paired "$(basename "$source") on 1 core" taskset -c 0
    paired "$(basename "$source") on 2 cores" taskset -c 0,1
fi

# quality <file> <source> <label> <picture region>: frames, lengths, keyframes, SSIM of
# the picture's region (without the bars) against the source scaled to that region.
quality() {
    local frames lengths keyframes ssim
    frames=$(ffprobe -v error -select_streams v:0 -count_frames -show_entries \
        stream=nb_read_frames -of csv=p=0 "$1")
    lengths=$(ffprobe -v error -show_entries stream=duration -of csv=p=0 "$1" | paste -sd/)
    keyframes=$(ffprobe -v error -select_streams v:0 -show_entries frame=key_frame \
        -of csv=p=0 "$1" | grep -n '^1' | cut -d: -f1 | awk '{printf "%s%d", (NR > 1 ? "," : ""), $1 - 1}')
    local size=${4%:*:*}
    ssim=$(ffmpeg -hide_banner -nostdin -i "$1" -i "$2" -lavfi \
        "[0:v]crop=$4[picture];[1:v]fps=15.00,scale=${size}[reference];[picture][reference]ssim" \
        -f null - 2>&1 |
        sed -n 's/.*All:\([0-9.]*\).*/\1/p')
    printf "  %-7s frames %s, picture/sound %s s, keyframes at %s, SSIM %s\n" \
        "$3" "$frames" "$lengths" "$keyframes" "$ssim"
}

if [[ " $sections " == *" 3 "* ]]; then
    # The 16:9 clip is shown in the 4:3 frame between bars 30 lines high.
    for clip in "$hd_clip 320:180:0:30" "$sd_clip 320:240:0:0"; do
        source=${clip% *}
        echo "Quality, $(basename "$source"):"
        run_av "$source" "$cache/work/av.mp4"
        direct "$source" "$cache/work/direct.mp4"
        quality av.mp4 "$source" av "${clip#* }"
        quality direct.mp4 "$source" ffmpeg "${clip#* }"
    done
fi

if [[ " $sections " == *" 4 "* ]] && command -v hyperfine >/dev/null; then
    thumbnail_clip=$cache/clip-1280x720-10min.mp4
    if [ ! -s "$thumbnail_clip" ]; then
        $make -f lavfi -i testsrc2=size=1280x720:rate=25:duration=600 \
            -f lavfi -i sine=frequency=440:sample_rate=44100:duration=600 \
            -c:v libx264 -preset veryfast -c:a aac "$thumbnail_clip"
    fi
    hyperfine --warmup 2 --runs 10 \
        -n "av thumbnail" "$av -vframes 1 -i $thumbnail_clip -ss 3 -t 0.001 -y thumb%d.jpg" \
        -n "ffmpeg thumbnail" "ffmpeg -hide_banner -nostdin -nostats -loglevel error -y -i file:$thumbnail_clip -ss 3 -t 0.001 -frames:v 1 direct%d.jpg"

    direct "$short_clip" "$cache/work/direct.mp4"
    mkdir -p "$cache/stand-in"
    cat >"$cache/stand-in/ffmpeg" <<STANDIN
#!/bin/sh
for last; do :; done
exec cp "$cache/work/direct.mp4" "\${last#file:}"
STANDIN
    chmod +x "$cache/stand-in/ffmpeg"
    stand_in_path="$cache/stand-in:$PATH"
    hyperfine -N --warmup 5 --runs 100 \
        -n "av around the stand-in" \
        "env PATH=$stand_in_path $av -i $short_clip ${settings[*]} $cache/work/stand-in.mp4" \
        -n "stand-in alone" \
        "env PATH=$stand_in_path $cache/stand-in/ffmpeg file:$cache/work/stand-in-alone.mp4"
fi

# How often av -progress reports on a long conversion, in one run and in parts: the
# number of lines, the longest time between two of them and the last line.
if [[ " $sections " == *" 5 "* ]]; then
    for parts in 0 default; do
        if [ "$parts" = default ]; then split=(); else split=(AV_SPLIT_PARTS="$parts"); fi
        env "${split[@]}" "$av" -i "$hd_clip" "${settings[@]}" -progress "$cache/work/progress.mp4" |
            while IFS= read -r line; do
                printf '%s %s\n' "$(date +%s.%N)" "$line"
            done >progress.lines
        awk -v label="$(basename "$hd_clip"), parts: $parts" '
            NR > 1 && $1 - previous > longest { longest = $1 - previous }
            { previous = $1; if (NR == 1) first = $1; last = $2 " " $3 }
            END {
                printf "Progress, %s: %d lines in %.2f s, longest gap %.2f s, last \"%s\"\n",
                    label, NR, previous - first, longest, last
            }' progress.lines
    done
fi
