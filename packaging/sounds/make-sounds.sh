#!/usr/bin/env bash
# Synthesizes the four cue sounds that Quertix plays, from nothing but sine and pluck tones,
# so every sound the program ships is its own. Needs sox (Debian package "sox").
# The output is repeatable: no dither, fixed random seed, no comment chunk, so running this
# again gives the same bytes and a diff of the .wav files means the sound really changed.
#
#   packaging/sounds/make-sounds.sh            writes packaging/sounds/GenerarWav/*.wav
#   packaging/sounds/make-sounds.sh OTHER_DIR  writes them into OTHER_DIR instead
set -euo pipefail

destino="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/GenerarWav}"
mkdir -p "$destino"
trabajo="$(mktemp -d)"
trap 'rm -rf "$trabajo"' EXIT

# 22050 Hz, 16-bit signed PCM, mono: what QSoundEffect plays everywhere, and small.
formato=(-r 22050 -b 16 -e signed-integer -c 1)
sox_() { sox -R -D --no-show-progress "$@"; }

# One note: DURATION seconds of WAVEFORM at FREQUENCY, with a short attack and a soft tail so
# no cue starts or ends with a click.
nota() {
    local salida="$1" duracion="$2" onda="$3" frecuencia="$4" volumen="$5"
    sox_ -n "${formato[@]}" "$salida" synth "$duracion" "$onda" "$frecuencia" \
        fade q 0.004 "$duracion" "$(awk -v d="$duracion" 'BEGIN { printf "%.3f", d * 0.6 }')" \
        vol "$volumen"
}

# Generar: a short rising fifth, the "done, it worked" chime.
nota "$trabajo/g1.wav" 0.09 sine 659.25 0.45
nota "$trabajo/g2.wav" 0.16 sine 987.77 0.45
sox_ "$trabajo/g1.wav" "$trabajo/g2.wav" --comment "" "$destino/Generar.wav"

# Limpiar: a quick falling sweep, something being wiped away.
sox_ -n "${formato[@]}" --comment "" "$destino/Limpiar.wav" synth 0.22 sine 1200-300 \
    fade q 0.004 0.22 0.12 vol 0.4

# Fuente: a single soft pluck, the click of picking something.
sox_ -n "${formato[@]}" --comment "" "$destino/Fuente.wav" synth 0.12 pluck 880 \
    fade q 0.002 0.12 0.08 vol 0.5

# About: an upward C major arpeggio, a small greeting.
nota "$trabajo/a1.wav" 0.08 sine 523.25 0.4
nota "$trabajo/a2.wav" 0.08 sine 659.25 0.4
nota "$trabajo/a3.wav" 0.18 sine 783.99 0.4
sox_ "$trabajo/a1.wav" "$trabajo/a2.wav" "$trabajo/a3.wav" --comment "" "$destino/About.wav"

for f in Generar Limpiar Fuente About; do
    printf '%-12s %6s bytes  %s s\n' "$f.wav" "$(stat -c %s "$destino/$f.wav")" "$(soxi -D "$destino/$f.wav")"
done
