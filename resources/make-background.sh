#!/usr/bin/env bash
# Generates the panel's background picture, velmora-bg.jpg: a dark brushed-metal
# texture with warm amber glows where knobs and faders would catch the light.
# Deterministic (fixed seed), so the committed JPEG can be regenerated.
# Needs ImageMagick (Debian package imagemagick).
set -euo pipefail
cd "$(dirname "$0")"

W=1024
H=1146
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# Brushed metal: grey noise smeared horizontally, very dark.
convert -size ${W}x${H} xc:gray50 -seed 7 -virtual-pixel tile +noise Gaussian -colorspace Gray \
    -motion-blur 0x60+0 -auto-level -level 25%,75% \
    +level 12%,32% -fill '#2a2a34' -tint 40 \
    "$tmp/metal.png"

# Fine horizontal lines of machined panels.
line_args=()
for y in 118 176 404 470 640 704 812 880 1000; do
    line_args+=(-draw "line 0,$y $W,$y")
done
convert -size ${W}x${H} xc:black -fill 'rgba(255,255,255,0.08)' -stroke 'rgba(255,255,255,0.08)' \
    "${line_args[@]}" "$tmp/lines.png"

# Amber glows: soft radial lights along the rows of controls.
glow_args=()
for spot in "140,230,180" "520,210,260" "880,260,200" "260,560,220" "760,600,240" \
            "180,760,160" "600,800,200" "930,840,170" "400,1060,260" "850,1080,220"; do
    IFS=, read -r x y r <<<"$spot"
    glow_args+=(\( -size ${W}x${H} xc:black -fill 'rgb(232,163,61)'
                -draw "circle $x,$y $((x + r / 5)),$y" -blur 0x$((r / 4))
                -fill 'rgb(255,196,110)' -draw "circle $x,$y $((x + r / 14)),$y" -blur 0x6 \))
done
convert -size ${W}x${H} xc:black "${glow_args[@]}" -background black -compose screen -flatten \
    -evaluate multiply 0.8 "$tmp/glow.png"

# Vignette to keep the edges dark.
convert -size ${W}x${H} radial-gradient:'#ffffff-#000000' +level 35%,100% -level 0%,85% "$tmp/vignette.png"

convert "$tmp/metal.png" "$tmp/lines.png" -compose screen -composite \
    "$tmp/glow.png" -compose screen -composite \
    "$tmp/vignette.png" -compose multiply -composite \
    -strip -sampling-factor 4:2:0 -interlace none -quality 88 velmora-bg.jpg

identify velmora-bg.jpg
