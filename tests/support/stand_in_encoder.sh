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
    printf 'half' > "$output"
    sleep 600 &
    echo "helper $!" >> "$log"
    wait
    ;;
*silent*)
    echo "end $$" >> "$log"
    exit 0
    ;;
*warn*)
    printf 'converted %s\n' "$source" > "$output"
    echo "av: warning: damaged source"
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
