#!/bin/sh
# Stands in for the encoder av in tests that run the application's encoder
# commands. Tests write it as "av.exe" into the work folder.
#
# Every run appends to "stand-in.log" in its working folder:
#   begin <process id> <working folder>
#   arg <argument>          (one line per argument, in order)
#   end <process id>        (when it ends on its own)
# A helper process it starts appends "helper <process id>".
#
# What it does is chosen by the name of the source (the argument after -i):
#   *fail*      writes part of the output, says why and exits with status 1
#   *crash*     writes part of the output and dies of SIGSEGV
#   *hang*      writes part of the output, starts a helper and waits for it for ever
#   *stubborn*  like *hang*, but ignores SIGTERM
#   *silent*    writes nothing and exits with status 0
#   *warn*      writes the output, prints "av: warning: damaged source" and exits 0
#   *.jpg       (a thumbnail command) copies the source as the frame "thumb1.jpg"
#   otherwise   writes the output (the last argument) and exits 0
# With -vstats it leaves "vstats_<process id>.log" in its working folder, as
# FFmpeg does.
#
# Given -progress, a conversion reports how far it is on standard output as av does, for a
# source of 10 s: "time=0.000 duration=10.000", then 2.5, 5 and 7.5 s, before its outcome
# (all four for *warn*, *fail* and the ordinary runs; the first two for *hang* and *stubborn*),
# pausing STAND_IN_PROGRESS_PAUSE seconds (default 0) after each. With STAND_IN_PROGRESS_GATE
# naming a file, it then waits until that file exists (a minute at the most), so that a test
# can let it go on once the report has reached the user.
log="$(pwd)/stand-in.log"
echo "begin $$ $(pwd)" >> "$log"
for argument in "$@"; do
    echo "arg $argument" >> "$log"
done

source=
output=
previous=
for argument in "$@"; do
    [ "$previous" = "-i" ] && source=$argument
    previous=$argument
    output=$argument
done
name=$(basename -- "$source")
case " $* " in
*" -vstats "*) echo "frame= 1" > "vstats_$$.log" ;;
esac

progress=false
for argument in "$@"; do
    [ "$argument" = "-progress" ] && progress=true
done
# Reports the times given, as av does with -progress.
report() {
    $progress || return 0
    for seconds in "$@"; do
        echo "time=$seconds duration=10.000"
        sleep "${STAND_IN_PROGRESS_PAUSE:-0}"
    done
    waited=0
    while [ -n "${STAND_IN_PROGRESS_GATE:-}" ] && [ ! -e "$STAND_IN_PROGRESS_GATE" ] &&
        [ "$waited" -lt 600 ]; do
        sleep 0.1
        waited=$((waited + 1))
    done
}

case "$name" in
*.jpg) ;;
*hang* | *stubborn*) report 0.000 2.500 ;;
*) report 0.000 2.500 5.000 7.500 ;;
esac

case "$name" in
*fail*)
    printf 'half' > "$output"
    echo "av: the source is broken" >&2
    echo "end $$" >> "$log"
    exit 1
    ;;
*crash*)
    printf 'half' > "$output"
    echo "end $$" >> "$log"
    kill -SEGV $$
    ;;
*hang* | *stubborn*)
    case "$name" in *stubborn*) trap '' TERM ;; esac
    sleep 600 &
    echo "helper $!" >> "$log"
    # Written last, so that a test that sees the output also finds every process logged.
    printf 'half' > "$output"
    wait
    ;;
*silent*)
    echo "end $$" >> "$log"
    exit 0
    ;;
*warn*)
    printf 'converted %s\n' "$source" > "$output"
    echo "av: warning: damaged source" >&2
    echo "end $$" >> "$log"
    exit 0
    ;;
*.jpg)
    cp -- "$source" thumb1.jpg
    echo "end $$" >> "$log"
    exit 0
    ;;
esac
printf 'converted %s\n' "$source" > "$output"
echo "end $$" >> "$log"
exit 0
