#!/usr/bin/env bash
# The font pictures of docs/ drawn again and compared pixel by pixel: the
# sheet of misc-fixed 6x13 and the sentence in three fonts. Skipped (77)
# where Debian's xfonts-base is not installed.
#
#   font_pictures.sh VELTO VELTO_FONTS FONT_FOLDER DOCS
set -euo pipefail
velto=$1 velto_fonts=$2 fonts=$3 docs=$4
[ -f "$fonts/6x13.pcf.gz" ] || { echo "no $fonts/6x13.pcf.gz (Debian: xfonts-base)"; exit 77; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$velto" font sheet "$fonts/6x13.pcf.gz" -o "$out/font-6x13.png" --columns 64 >/dev/null
"$velto" diff "$docs/font-6x13.png" "$out/font-6x13.png"
"$velto_fonts" "$out/fonts.png" "$fonts"
"$velto" diff "$docs/fonts.png" "$out/fonts.png"
