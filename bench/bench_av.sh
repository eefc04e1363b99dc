#!/bin/bash
# Times the encoder av against FFmpeg run directly with the same work, with hyperfine
# (Debian package hyperfine):
#   1. the application's conversion of a 30-second 640x480 clip, against the ffmpeg
#      command av runs for it, and that command with two encoder threads (whose output
#      is then compared byte for byte with the one-thread output);
#   2. the application's thumbnail of a 10-minute 1280x720 H.264 clip, against the direct
#      ffmpeg thumbnail command;
#   3. the conversion again, av and ffmpeg taking turns for ROUNDS rounds (default 15):
#      the median of the per-round ratios of wall and of processor time. On a shared
#      machine whose load drifts, a ratio of neighbouring runs is far steadier than one of
#      two separate series;
#   4. av's own cost: av with a stand-in ffmpeg that only copies a finished conversion
#      into place, against that stand-in run alone. Added to the conversion time of 3.,
#      this gives the ratio without the noise of FFmpeg's own work.
#
# Usage: bench/bench_av.sh <built av> [cache folder]
#   e.g. bench/bench_av.sh build/encoder/av
# The clips are made once in the cache folder (default ~/.cache/tovenar-bench).
set -eu

av=$(realpath "${1:?usage: bench_av.sh <built av> [cache folder]}")
cache=${2:-${XDG_CACHE_HOME:-$HOME/.cache}/tovenar-bench}
mkdir -p "$cache/work"
cache=$(realpath "$cache")
cd "$cache/work"

conversion_clip=$cache/clip-640x480-30s.avi
thumbnail_clip=$cache/clip-1280x720-10min.mp4
make="ffmpeg -hide_banner -loglevel error -nostdin -y"
if [ ! -s "$conversion_clip" ]; then
    $make -f lavfi -i testsrc2=size=640x480:rate=25:duration=30 \
        -f lavfi -i sine=frequency=440:sample_rate=44100:duration=30 \
        -c:v mpeg4 -q:v 3 -c:a libmp3lame "$conversion_clip"
fi
if [ ! -s "$thumbnail_clip" ]; then
    $make -f lavfi -i testsrc2=size=1280x720:rate=25:duration=600 \
        -f lavfi -i sine=frequency=440:sample_rate=44100:duration=600 \
        -c:v libx264 -preset veryfast -c:a aac "$thumbnail_clip"
fi

# The application's conversion command line, and the FFmpeg command av makes of it
# (hyperfine runs each command through the shell, so they stay on one line). av also
# reads the source's declared length with ffprobe while FFmpeg converts; that is part of
# what it costs, so the direct side does not do it.
settings="-bitexact -vcodec xvid -g 300 -4mv -s 320x240 -r 15.00 -b 576 -acodec aac"
settings="$settings -aspect 4:3 -ac 2 -ab 128 -ar 44100 -title Bench -vol 100 -f psp"
settings="$settings -muxvb 768 -vstats"
direct="ffmpeg -hide_banner -nostdin -nostats -loglevel error -y -i file:$conversion_clip"
direct="$direct -map 0:V:0 -map 0:a:0 -vf fps=15.00 -flags:v +bitexact+mv4 -c:v libxvid -g 300"
direct="$direct -s 320x240"
direct="$direct -r 15.00 -b:v 576k -aspect 4:3 -flags:a +bitexact -c:a aac -ac 2 -b:a 128k"
direct="$direct -ar 44100 -metadata title=Bench -f psp -vstats -vstats_version 1"

hyperfine --warmup 1 --runs 10 \
    -n "av conversion" "$av -i $conversion_clip $settings $cache/work/av.mp4" \
    -n "ffmpeg conversion" "$direct file:$cache/work/direct.mp4" \
    -n "ffmpeg conversion, 2 encoder threads" "$direct -threads:v 2 file:$cache/work/threads.mp4"
if cmp -s direct.mp4 threads.mp4; then
    echo "Two encoder threads give the same bytes as one."
else
    echo "Two encoder threads change the output."
fi

hyperfine --warmup 2 --runs 10 \
    -n "av thumbnail" "$av -vframes 1 -i $thumbnail_clip -ss 3 -t 0.001 -y thumb%d.jpg" \
    -n "ffmpeg thumbnail" "ffmpeg -hide_banner -nostdin -nostats -loglevel error -y -i file:$thumbnail_clip -ss 3 -t 0.001 -frames:v 1 direct%d.jpg"

# Wall and processor (user + system) seconds of one command, appended to a file.
measure() {
    local out=$1
    shift
    local TIMEFORMAT='%3R %3U %3S'
    { time "$@" >/dev/null 2>&1; } 2>>"$out"
}

rounds=${ROUNDS:-15}
: >av.times
: >direct.times
# The command lines above are single strings for hyperfine; here they are split into words.
read -r -a settings_words <<<"$settings"
read -r -a direct_words <<<"$direct"
for _ in $(seq "$rounds"); do
    measure av.times "$av" -i "$conversion_clip" "${settings_words[@]}" "$cache/work/av.mp4"
    measure direct.times "${direct_words[@]}" "file:$cache/work/direct.mp4"
done
paste -d' ' av.times direct.times | awk -v rounds="$rounds" '
    function median(values, n,    i, j, t) {
        for (i = 2; i <= n; i++)
            for (j = i; j > 1 && values[j - 1] > values[j]; j--) {
                t = values[j]; values[j] = values[j - 1]; values[j - 1] = t
            }
        return n % 2 ? values[(n + 1) / 2] : (values[n / 2] + values[n / 2 + 1]) / 2
    }
    {
        avWall[NR] = $1; directWall[NR] = $4
        avCpu[NR] = $2 + $3; directCpu[NR] = $5 + $6
        wallRatio[NR] = $1 / $4; cpuRatio[NR] = ($2 + $3) / ($5 + $6)
    }
    END {
        printf "Conversion, av and ffmpeg taking turns, %d rounds (medians):\n", rounds
        printf "  wall:      av %.3f s, ffmpeg %.3f s, ratio of each round %.3f\n",
            median(avWall, NR), median(directWall, NR), median(wallRatio, NR)
        printf "  processor: av %.3f s, ffmpeg %.3f s, ratio of each round %.3f\n",
            median(avCpu, NR), median(directCpu, NR), median(cpuRatio, NR)
    }'

mkdir -p "$cache/stand-in"
cat >"$cache/stand-in/ffmpeg" <<EOF
#!/bin/sh
for last; do :; done
exec cp "$cache/work/direct.mp4" "\${last#file:}"
EOF
chmod +x "$cache/stand-in/ffmpeg"
stand_in_path="$cache/stand-in:$PATH"
hyperfine -N --warmup 5 --runs 100 \
    -n "av around the stand-in" \
    "env PATH=$stand_in_path $av -i $conversion_clip $settings $cache/work/stand-in.mp4" \
    -n "stand-in alone" \
    "env PATH=$stand_in_path $cache/stand-in/ffmpeg file:$cache/work/stand-in-alone.mp4"
