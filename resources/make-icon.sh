#!/usr/bin/env bash
# Generates the application icon, velmora-synth.png (256 x 256): four operator
# discs on a dark rounded tile, the lower three feeding the amber carrier, as in
# the panel's algorithm diagram. Deterministic, so the committed PNG can be
# regenerated. Needs ImageMagick (Debian package imagemagick).
set -euo pipefail
cd "$(dirname "$0")"

convert -size 256x256 xc:none \
    -fill '#1c1c24' -stroke '#3a3a48' -strokewidth 6 -draw "roundrectangle 8,8 247,247 40,40" \
    -stroke '#8a8a9a' -strokewidth 8 \
    -draw "line 128,64 128,188" -draw "line 64,128 120,184" -draw "line 192,128 136,184" \
    -stroke none -fill '#6c7a96' \
    -draw "circle 128,64 128,90" -draw "circle 64,128 64,152" -draw "circle 192,128 192,152" \
    -fill '#f0a030' -draw "circle 128,192 128,224" \
    -strip -define png:exclude-chunks=date,time \
    velmora-synth.png
