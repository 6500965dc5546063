#!/usr/bin/env bash
# Synthesises every game sound and the music loop with sox into assets/sounds/<name>.ogg.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/assets/sounds"
command -v sox >/dev/null || { echo "make_sounds.sh: sox not found (Debian: sox libsox-fmt-all)" >&2; exit 1; }
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

RATE=44100
# -R keeps the noise generators repeatable, so a rerun writes the same sounds.
SOX=(sox -R -V2)

# ---------------------------------------------------------------- building blocks

# gen OUT DUR synth-args-and-effects...
gen() { local o=$1 d=$2; shift 2; "${SOX[@]}" -n -r $RATE -c 1 "$o" synth "$d" "$@"; }

# bell OUT DUR SEMITONES-FROM-A4 [VOLUME]: a sine with a soft octave partial and a long natural decay.
bell() {
  local o=$1 d=$2 s=$3 v=${4:-0.5}
  "${SOX[@]}" -r $RATE -c 2 -n -c 1 "$o" synth "$d" sine "%$s" sine "%$((s + 12))" \
    remix 1v0.75,2v0.2 fade l 0.004 "$d" "$d" vol "$v"
}

# pluck OUT DUR SEMITONES [VOLUME]
pluck() {
  local o=$1 d=$2 s=$3 v=${4:-0.5}
  gen "$o" "$d" pluck "%$s" fade q 0.002 "$d" 0.04 vol "$v"
}

# secs MS: milliseconds as the seconds text sox takes.
secs() { printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)); }

# place OUT IN SECONDS: delay a part so it can be mixed at that time.
place() { "${SOX[@]}" "$2" "$1" pad "$3"; }

# mixall OUT IN...: sum the parts at half level; finish normalises, so the headroom costs nothing.
mixall() {
  local o=$1; shift
  if [ $# -eq 1 ]; then cp "$1" "$o"; return; fi
  local args=()
  for f in "$@"; do args+=(-v 0.5 "$f"); done
  "${SOX[@]}" -m "${args[@]}" "$o"
}

# finish NAME IN [PEAK_DB]: trim the tail, soften the edges, normalise below full scale and encode.
finish() {
  local name=$1 in=$2 peak=${3:--1}
  "${SOX[@]}" "$in" "$tmp/fin.wav" gain -n -6 highpass 35 reverse silence 1 0.01 0.0005 reverse
  "${SOX[@]}" "$tmp/fin.wav" -C 4 "$out/$name.ogg" fade q 0.002 0 0.015 gain -n "$peak"
}

T="$tmp"

# ---------------------------------------------------------------- interface sounds

gen $T/a.wav 0.10 pluck %15 fade q 0.001 0.10 0.06 vol 0.6
gen $T/b.wav 0.03 sine 1800:900 fade q 0.001 0.03 0.02 vol 0.25
mixall $T/m.wav $T/a.wav $T/b.wav
finish ui_click $T/m.wav -3

# A soft "no": two muted low notes, the second lower, over before the next tap.
gen $T/a.wav 0.09 triangle %-5 lowpass 1200 fade q 0.004 0.09 0.06 vol 0.5
gen $T/b.wav 0.13 triangle %-10 lowpass 1000 fade q 0.004 0.13 0.09 vol 0.5; place $T/bp.wav $T/b.wav 0.1
gen $T/c.wav 0.04 brownnoise lowpass 500 fade q 0.001 0.04 0.03 vol 0.2
mixall $T/m.wav $T/a.wav $T/bp.wav $T/c.wav
finish nope $T/m.wav -9

gen $T/pop.wav 0.07 sine 250:900 fade q 0.002 0.07 0.04 vol 0.5
bell $T/n1.wav 0.25 10 0.35; place $T/n1p.wav $T/n1.wav 0.03
bell $T/n2.wav 0.40 15 0.35; place $T/n2p.wav $T/n2.wav 0.10
mixall $T/m.wav $T/pop.wav $T/n1p.wav $T/n2p.wav
finish food_get $T/m.wav -2

gen $T/clk.wav 0.03 whitenoise vol 0.5 highpass 2500 fade q 0.001 0.03 0.02 vol 0.3
parts=($T/clk.wav)
i=0
for s in 3 7 10 15; do
  bell $T/u$i.wav 0.6 $s 0.3
  place $T/up$i.wav $T/u$i.wav "$(secs $((50 + i * 70)))"
  parts+=($T/up$i.wav); i=$((i + 1))
done
mixall $T/m.wav "${parts[@]}"
finish unlock $T/m.wav -3

gen $T/a.wav 0.14 sine 160:70 fade q 0.002 0.14 0.1 vol 0.7
gen $T/b.wav 0.06 brownnoise lowpass 600 fade q 0.001 0.06 0.05 vol 0.4
mixall $T/m.wav $T/a.wav $T/b.wav
finish food_down $T/m.wav -3

gen $T/a.wav 0.12 sine 300:1000 fade q 0.003 0.12 0.06 vol 0.4
parts=($T/a.wav)
i=0
for s in 10 15 19; do
  bell $T/g$i.wav 0.5 $s 0.3
  place $T/gp$i.wav $T/g$i.wav "$(secs $((80 + i * 50)))"
  parts+=($T/gp$i.wav); i=$((i + 1))
done
mixall $T/m.wav "${parts[@]}"
finish food_merge $T/m.wav -1.5

gen $T/a.wav 0.3 pinknoise sinc 600-2400 fade h 0.15 0.3 0.15 vol 0.5
gen $T/b.wav 0.15 sine 120:60 fade q 0.002 0.15 0.1 vol 0.8
place $T/bp.wav $T/b.wav 0.25
gen $T/c.wav 0.08 brownnoise lowpass 900 fade q 0.001 0.08 0.07 vol 0.5
place $T/cp.wav $T/c.wav 0.25
mixall $T/m.wav $T/a.wav $T/bp.wav $T/cp.wav
finish lajitong $T/m.wav -2

parts=()
i=0
for s in 19 23 26 31 26 31; do
  bell $T/c$i.wav 0.45 $s 0.22
  place $T/cp$i.wav $T/c$i.wav "$(secs $((i * 60)))"
  parts+=($T/cp$i.wav); i=$((i + 1))
done
mixall $T/m.wav "${parts[@]}"
finish gold_win $T/m.wav -2

pluck $T/a.wav 0.12 14 0.5
bell $T/b.wav 0.55 19 0.4; place $T/bp.wav $T/b.wav 0.08
gen $T/c.wav 0.25 whitenoise vol 0.5 highpass 6000 fade h 0.02 0.25 0.2 vol 0.06; place $T/cp.wav $T/c.wav 0.08
mixall $T/m.wav $T/a.wav $T/bp.wav $T/cp.wav
finish gold_get $T/m.wav -2

parts=()
i=0
for s in 3 7 10 15; do
  pluck $T/l$i.wav 0.4 $s 0.4
  place $T/lp$i.wav $T/l$i.wav "$(secs $((i * 80)))"
  parts+=($T/lp$i.wav); i=$((i + 1))
done
for s in 3 7 10 15; do
  bell $T/l$i.wav 0.9 $s 0.18
  place $T/lp$i.wav $T/l$i.wav 0.34
  parts+=($T/lp$i.wav); i=$((i + 1))
done
mixall $T/m.wav "${parts[@]}"
finish levelup $T/m.wav -1.5

# ---------------------------------------------------------------- guest sounds (animation event names)

gen $T/a.wav 0.18 brownnoise sinc 300-1500 tremolo 30 40 fade h 0.01 0.18 0.12 vol 0.6
gen $T/b.wav 0.12 sine 420:180 fade q 0.005 0.12 0.06 vol 0.35; place $T/bp.wav $T/b.wav 0.02
mixall $T/m.wav $T/a.wav $T/bp.wav
finish squish $T/m.wav -3

gen $T/a.wav 0.12 brownnoise lowpass 1200 fade h 0.01 0.12 0.09 vol 0.6
gen $T/b.wav 0.08 sine 200:140 fade q 0.005 0.08 0.05 vol 0.3
mixall $T/m.wav $T/a.wav $T/b.wav
finish chew $T/m.wav -4

gen $T/a.wav 0.12 whitenoise vol 0.5 highpass 1800 tremolo 45 90 fade t 0.002 0.12 0.1 vol 0.5
gen $T/b.wav 0.07 whitenoise sinc 1200-5000 fade t 0.002 0.07 0.06 vol 0.4; place $T/bp.wav $T/b.wav 0.05
mixall $T/m.wav $T/a.wav $T/bp.wav
finish crunch $T/m.wav -4

gen $T/a.wav 0.16 brownnoise lowpass 700 tremolo 12 60 fade h 0.01 0.16 0.1 vol 0.7
gen $T/b.wav 0.12 sine 180:120 fade q 0.005 0.12 0.08 vol 0.3
mixall $T/m.wav $T/a.wav $T/b.wav
finish munch $T/m.wav -4

gen $T/a.wav 0.45 pinknoise sinc 1200-2600 tremolo 18 70 fade h 0.05 0.45 0.15 vol 0.5
gen $T/b.wav 0.45 sine 400:1400 fade h 0.05 0.45 0.15 vol 0.15
mixall $T/m.wav $T/a.wav $T/b.wav
finish slurp $T/m.wav -4

gen $T/a.wav 0.12 sine 500:160 fade q 0.005 0.12 0.05 vol 0.5
gen $T/b.wav 0.10 sine 300:120 fade q 0.005 0.10 0.05 vol 0.4; place $T/bp.wav $T/b.wav 0.11
mixall $T/m.wav $T/a.wav $T/bp.wav
finish swallow $T/m.wav -3

pluck $T/a.wav 0.14 7 0.45
pluck $T/b.wav 0.32 12 0.45; place $T/bp.wav $T/b.wav 0.1
bell $T/c.wav 0.45 19 0.2; place $T/cp.wav $T/c.wav 0.18
mixall $T/m.wav $T/a.wav $T/bp.wav $T/cp.wav
finish yum $T/m.wav -2

gen $T/a.wav 0.42 sawtooth %-17:%-23 lowpass 900 tremolo 9 60 fade h 0.02 0.42 0.15 vol 0.5
finish yuck $T/a.wav -3

parts=()
for i in 0 1 2; do
  gen $T/h$i.wav 0.12 pinknoise sinc 900-2500 fade h 0.01 0.12 0.1 vol 0.5
  place $T/hp$i.wav $T/h$i.wav "$(secs $((i * 180)))"
  parts+=($T/hp$i.wav)
done
gen $T/w.wav 0.6 sine %24:%28 tremolo 6 30 fade h 0.1 0.6 0.2 vol 0.12; place $T/wp.wav $T/w.wav 0.05
mixall $T/m.wav "${parts[@]}" $T/wp.wav
finish spicy $T/m.wav -3

gen $T/a.wav 0.6 sine %3 tremolo 28 100 fade h 0.03 0.6 0.2 vol 0.35
bell $T/b.wav 0.4 31 0.15; place $T/bp.wav $T/b.wav 0.05
bell $T/c.wav 0.4 34 0.12; place $T/cp.wav $T/c.wav 0.15
gen $T/d.wav 0.5 whitenoise vol 0.5 highpass 7000 fade h 0.05 0.5 0.3 vol 0.05
mixall $T/m.wav $T/a.wav $T/bp.wav $T/cp.wav $T/d.wav
finish icy $T/m.wav -3

gen $T/a.wav 0.45 sawtooth 95:75 tremolo 22 90 lowpass 600 fade h 0.03 0.45 0.15 vol 0.6
gen $T/b.wav 0.4 brownnoise lowpass 400 fade h 0.03 0.4 0.2 vol 0.4
mixall $T/m.wav $T/a.wav $T/b.wav
finish burp $T/m.wav -3

gen $T/a.wav 0.16 triangle %-2 lowpass 2000 fade h 0.02 0.16 0.06 vol 0.5
gen $T/b.wav 0.22 triangle %-6 lowpass 2000 fade h 0.02 0.22 0.1 vol 0.5; place $T/bp.wav $T/b.wav 0.22
mixall $T/m.wav $T/a.wav $T/bp.wav
finish refuse $T/m.wav -3

gen $T/a.wav 0.9 brownnoise lowpass 180 tremolo 7 80 fade h 0.2 0.9 0.3 vol 0.8
gen $T/b.wav 0.9 sine 65 tremolo 5 60 fade h 0.2 0.9 0.3 vol 0.4
mixall $T/m.wav $T/a.wav $T/b.wav
finish hungry $T/m.wav -3

gen $T/a.wav 0.25 pinknoise sinc 300-1200 fade l 0.01 0.25 0.22 vol 0.6
gen $T/b.wav 0.15 sine 160:110 fade q 0.005 0.15 0.1 vol 0.25
mixall $T/m.wav $T/a.wav $T/b.wav
finish huff $T/m.wav -4

gen $T/a.wav 0.12 sine %7:%14 fade q 0.01 0.12 0.03 vol 0.35
gen $T/b.wav 0.16 sine %14:%10 fade q 0.005 0.16 0.08 vol 0.35; place $T/bp.wav $T/b.wav 0.12
pluck $T/c.wav 0.3 14 0.25; place $T/cp.wav $T/c.wav 0.1
mixall $T/m.wav $T/a.wav $T/bp.wav $T/cp.wav
finish hello $T/m.wav -3

# ---------------------------------------------------------------- music loop
# 12 bars at 100 bpm (an eighth is 300 ms): pad, bass, harp arpeggio, bell melody and a soft shaker, all in F.
EIGHTH=300
BAR=$((EIGHTH * 8))
BARS=12
# chord roots per bar and their triads (MIDI); melody as note:eighths pairs (0 is a rest).
CHORDS=(F Dm Bb C F Dm Bb C Bb C Dm C)
declare -A TRIAD=([F]="65 69 72" [Dm]="62 65 69" [Bb]="58 62 65" [C]="60 64 67")
declare -A ROOT=([F]=41 [Dm]=38 [Bb]=46 [C]=48)
MELODY=(
  "81:2 84:2 81:2 79:1 77:1" "77:2 81:2 86:3 84:1" "82:2 81:2 77:2 74:2" "76:3 77:1 79:4"
  "81:2 84:2 89:2 88:1 86:1" "84:2 81:2 86:4" "86:2 84:2 82:2 81:2" "79:4 0:4"
  "74:2 77:2 82:3 81:1" "79:2 76:2 72:4" "74:2 77:2 81:2 84:2" "84:2 82:2 79:4"
)
bar_files=()
for ((b = 0; b < BARS; b++)); do
  chord=${CHORDS[$b]}
  read -r t0 t1 t2 <<<"${TRIAD[$chord]}"
  parts=()
  k=0
  add() { # add FILE OFFSET_MS
    place "$T/b${b}_$k.wav" "$1" "$(secs "$2")"
    parts+=("$T/b${b}_$k.wav"); k=$((k + 1))
  }
  # pad: the triad, slow in and out
  "${SOX[@]}" -r $RATE -c 3 -n -c 1 $T/pad.wav synth 2.9 sine "%$((t0 - 69))" sine "%$((t1 - 69))" sine "%$((t2 - 69))" \
    remix 1v0.33,2v0.33,3v0.33 lowpass 1400 fade h 0.6 2.9 1.0 vol 0.07
  add $T/pad.wav 0
  # bass on beats one and three
  r=${ROOT[$chord]}
  pluck $T/bass1.wav 1.2 $((r - 69)) 0.32; add $T/bass1.wav 0
  pluck $T/bass2.wav 1.2 $((r + 7 - 69)) 0.24; add $T/bass2.wav $((EIGHTH * 4))
  # harp arpeggio, quiet under the melody
  pattern=($((t0 + 12)) $((t1 + 12)) $((t2 + 12)) $((t1 + 12)) $((t0 + 24)) $((t2 + 12)) $((t1 + 12)) $((t2 + 12)))
  for ((e = 0; e < 8; e++)); do
    pluck $T/arp$e.wav 0.6 $((pattern[e] - 69)) 0.07
    add $T/arp$e.wav $((e * EIGHTH))
  done
  # melody bells
  pos=0
  for note in ${MELODY[$b]}; do
    m=${note%%:*}; len=${note##*:}
    if [ "$m" != 0 ]; then
      bell $T/mel$pos.wav "$(secs $((len * EIGHTH + 900)))" $((m - 69)) 0.16
      add $T/mel$pos.wav $((pos * EIGHTH))
    fi
    pos=$((pos + len))
  done
  # shaker on the off-beats
  for e in 1 3 5 7; do
    gen $T/sh$e.wav 0.06 pinknoise highpass 6000 fade h 0.005 0.06 0.05 vol 0.025
    add $T/sh$e.wav $((e * EIGHTH))
  done
  mixall $T/bar_raw.wav "${parts[@]}"
  place $T/barp$b.wav $T/bar_raw.wav "$(secs $((b * BAR)))"
  bar_files+=("$T/barp$b.wav")
  rm -f "$T"/b${b}_*.wav
done
mixall $T/song.wav "${bar_files[@]}"
loop=$(secs $((BARS * BAR)))
# Fold the ringing tail past the loop point back onto the start so the loop joins without a gap or a click.
"${SOX[@]}" $T/song.wav $T/main.wav trim 0 "$loop"
"${SOX[@]}" $T/song.wav $T/tail.wav trim "$loop"
mixall $T/looped.wav $T/main.wav $T/tail.wav
"${SOX[@]}" $T/looped.wav $T/loop.wav trim 0 "$loop"
"${SOX[@]}" $T/loop.wav -C 3 "$out/bgm.ogg" gain -n -2

count="$(find "$out" -name '*.ogg' | wc -l)"
size="$(du -sh "$out" | cut -f1)"
echo "sounds: $count OGG files, $size in $out"
