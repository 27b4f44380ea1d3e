#!/usr/bin/env bash
# Renders the program icon (src/resources/icons/quertix.svg, the one the window itself shows)
# into the fixed sizes of the hicolor icon theme. The PNGs are committed, so building never
# needs this; run it again only after the SVG changes. Needs rsvg-convert (Debian package
# "librsvg2-bin") and the Liberation fonts the icon's lettering names ("fonts-liberation").
set -euo pipefail

raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
svg="$raiz/src/resources/icons/quertix.svg"
destino="$raiz/packaging/icons/hicolor"

for tam in 16 24 32 48 64 128 256; do
    mkdir -p "$destino/${tam}x${tam}/apps"
    rsvg-convert --width "$tam" --height "$tam" --keep-aspect-ratio --format png \
        --output "$destino/${tam}x${tam}/apps/quertix.png" "$svg"
done
