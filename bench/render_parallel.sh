#!/usr/bin/env bash
# How much `velto render -j 8` gains over `-j 1`: writes 200 scene files of a
# few hundred widgets, shapes and icons each (800 x 600 pixels), renders them
# into a folder once on one thread and once on eight, prints both times and
# their ratio, and checks that both folders hold the same files. A benchmark,
# not a test: nothing here fails on a time.
#
#   bash bench/render_parallel.sh            (uses build/bin/velto)
#   VELTO=/path/to/velto bash bench/render_parallel.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
velto=${VELTO:-$root/build/bin/velto}
scenes=${SCENES:-200}
if [ ! -x "$velto" ]; then
  echo "no velto at $velto: build it first (cmake -S . -B build && cmake --build build --target velto)" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/scenes"

# One scene per seed: 240 widgets in a grid of cells, and 60 shapes, texts
# and icons over them.
awk -v count="$scenes" -v dir="$work/scenes" '
function n(lo, hi) { return lo + int(rand() * (hi - lo + 1)) }
function widget(i, x, y) {
  k = i % 8
  if (k == 0) return sprintf("{\"widget\": \"button\", \"text\": \"Button %d\", \"x\": %d, \"y\": %d, \"w\": 90, \"h\": 20, \"hover\": %s}", i, x, y, i % 3 ? "false" : "true")
  if (k == 1) return sprintf("{\"widget\": \"label\", \"text\": \"Label number %d\", \"x\": %d, \"y\": %d}", i, x, y + 6)
  if (k == 2) return sprintf("{\"widget\": \"progress\", \"x\": %d, \"y\": %d, \"w\": 90, \"h\": 10, \"value\": 0.%d}", x, y + 5, n(0, 9))
  if (k == 3) return sprintf("{\"widget\": \"checkbox\", \"text\": \"Check\", \"x\": %d, \"y\": %d, \"checked\": %s}", x, y + 5, i % 2 ? "true" : "false")
  if (k == 4) return sprintf("{\"widget\": \"slider\", \"x\": %d, \"y\": %d, \"w\": 90, \"value\": 0.%d}", x, y + 5, n(0, 9))
  if (k == 5) return sprintf("{\"widget\": \"card\", \"x\": %d, \"y\": %d, \"w\": 90, \"h\": 20}", x, y)
  if (k == 6) return sprintf("{\"widget\": \"textbox\", \"text\": \"Field %d\", \"x\": %d, \"y\": %d, \"w\": 90, \"h\": 20}", i, x, y)
  return sprintf("{\"widget\": \"rating\", \"x\": %d, \"y\": %d, \"value\": 0.%d}", x, y + 5, n(0, 9))
}
function shape(i) {
  k = i % 4
  if (k == 0) return sprintf("{\"type\": \"fill_circle\", \"cx\": %d, \"cy\": %d, \"r\": %d, \"color\": \"#%06x\"}", n(0, 799), n(0, 599), n(4, 40), n(0, 16777215))
  if (k == 1) return sprintf("{\"type\": \"thick_line\", \"x0\": %d, \"y0\": %d, \"x1\": %d, \"y1\": %d, \"thickness\": %d, \"color\": \"accent\"}", n(0, 799), n(0, 599), n(0, 799), n(0, 599), n(1, 5))
  if (k == 2) return sprintf("{\"type\": \"text\", \"text\": \"Scaled %d\", \"x\": %d, \"y\": %d, \"color\": \"text\", \"scale\": %d}", i, n(0, 700), n(0, 580), n(1, 3))
  return sprintf("{\"type\": \"icon\", \"name\": \"heart\", \"x\": %d, \"y\": %d, \"size\": %d, \"color\": \"error\"}", n(0, 760), n(0, 560), n(16, 48))
}
BEGIN {
  for (s = 0; s < count; ++s) {
    srand(s + 1)
    file = sprintf("%s/scene-%03d.json", dir, s)
    printf("{\n  \"width\": 800, \"height\": 600, \"theme\": \"%s\",\n  \"elements\": [\n", s % 2 ? "light" : "dark") > file
    for (i = 0; i < 240; ++i) printf("    %s,\n", widget(i, 5 + (i % 8) * 99, 5 + int(i / 8) * 19)) > file
    for (i = 0; i < 60; ++i) printf("    %s%s\n", shape(i), i < 59 ? "," : "") > file
    printf("  ]\n}\n") > file
    close(file)
  }
}'

# Runs a command and sets $seconds to the time it took, to the millisecond.
timed() {
  local start end
  start=$(date +%s%N)
  "$@"
  end=$(date +%s%N)
  seconds=$(awk -v ns=$((end - start)) 'BEGIN { printf "%.3f", ns / 1e9 }')
}

# One scene first, so that a scene the kit refuses is told once.
"$velto" render "$work/scenes/scene-000.json" -o "$work/first.png"
timed "$velto" render "$work"/scenes/*.json -o "$work/one" -j 1
one=$seconds
timed "$velto" render "$work"/scenes/*.json -o "$work/eight" -j 8
eight=$seconds
diff -r "$work/one" "$work/eight" >/dev/null || { echo "the pictures of -j 1 and -j 8 differ" >&2; exit 1; }

echo "$scenes scenes of 800 x 600 pixels, 300 elements each, on $(nproc) cores"
echo "velto render -j 1: $one s"
echo "velto render -j 8: $eight s"
awk -v a="$one" -v b="$eight" 'BEGIN { printf "ratio (-j 1 / -j 8): %.2f\n", a / b }'
