#!/usr/bin/env bash
# Renders the program's SVG pictures to the PNG files the build turns into the pixels the
# window shows (tools/PixelesIconos.cpp). Needs rsvg-convert (Debian: librsvg2-bin).
# Run it again after changing an SVG, and commit the PNG files.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../src/resources/icons"
mkdir -p png
for svg in *.svg; do
    nombre="${svg%.svg}"
    for lado in 32 64; do
        rsvg-convert -w "$lado" -h "$lado" "$svg" -o "png/$nombre-$lado.png"
    done
done
