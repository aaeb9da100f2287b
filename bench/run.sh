#!/usr/bin/env bash
# Installs what the benchmarks need (Debian or Ubuntu, with apt-get), builds
# them in Release, runs this library's and the peers' programs in turns with
# repetitions and prints one table of medians and ratios.
#
#   bench/run.sh [--callgrind] [--compare] [--no-install]
#
#   --callgrind   also count instructions (valgrind) of a list of this
#                 library's workloads ($CALLGRIND_LIST), printed after the table
#   --compare     also count the pixels in which each peer's pictures differ
#                 from ours (bench/compare.py), printed after the table
#   --no-install  never call apt-get
#
# Environment: BUILD_DIR (default build-bench at the top of the tree),
# ROUNDS (turns of the two programs, default 3), REPS (repetitions per turn,
# default 5), MIN_TIME (seconds per repetition, default 0.2), FILTER (a
# regular expression over the benchmark names), PIN (the CPU to run on,
# default the last one), OUT (the folder for the JSON and console output,
# default a fresh temporary one), JOBS (parallel build jobs, default all
# CPUs), CALLGRIND_LIST (the workloads --callgrind counts).
#
# bench_velto and bench_peers run pinned to one CPU; bench_threads (one
# thread against eight) runs unpinned in each turn, after them, so that its
# threads can spread over the CPUs.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
build="${BUILD_DIR:-$root/build-bench}"
reps="${REPS:-5}"
rounds="${ROUNDS:-3}"
min_time="${MIN_TIME:-0.2}"
filter="${FILTER:-.}"

callgrind=0 compare=0 install=1
for arg in "$@"; do
  case "$arg" in
    --callgrind) callgrind=1 ;;
    --compare) compare=1 ;;
    --no-install) install=0 ;;
    *) echo "unknown option $arg" >&2; exit 2 ;;
  esac
done

# ---- packages -------------------------------------------------------------------
packages=(cmake make g++ pkg-config python3 libbenchmark-dev libjsoncpp-dev
          libgd-dev libcairo2-dev libpixman-1-dev libagg-dev libsdl2-dev libsdl2-gfx-dev libstb-dev
          libpng-dev libspng-dev libsdl2-image-dev libdeflate-dev libfreetype-dev libfontconfig-dev
          libsdl2-ttf-dev xfonts-base)
[ "$callgrind" = 1 ] && packages+=(valgrind)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  if [ "$install" = 1 ] && command -v apt-get >/dev/null; then
    sudo=""
    [ "$(id -u)" = 0 ] || sudo="sudo"
    echo "installing: ${missing[*]}" >&2
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >&2
  else
    echo "missing packages (peers without their package are left out): ${missing[*]}" >&2
  fi
fi

# ---- build ----------------------------------------------------------------------
generator=()
if [ ! -f "$build/CMakeCache.txt" ] && command -v ninja >/dev/null; then generator=(-G Ninja); fi
cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DVELTO_BUILD_BENCH=ON \
  -DVELTO_BUILD_TESTS=OFF -DVELTO_BUILD_EXAMPLES=OFF >/dev/null
cmake --build "$build" --target bench_velto bench_peers bench_threads callgrind_driver -j "${JOBS:-$(nproc)}" >/dev/null
bin="$build/bench"

# ---- run ------------------------------------------------------------------------
out="${OUT:-$(mktemp -d "${TMPDIR:-/tmp}/velto-bench-out-XXXXXX")}"
mkdir -p "$out"
work="$(mktemp -d "${TMPDIR:-/tmp}/velto-bench-files-XXXXXX")"
trap 'rm -rf "$work"' EXIT
export VELTO_BENCH_DIR="$work"

flags=(--benchmark_repetitions="$reps" --benchmark_enable_random_interleaving=true
       --benchmark_min_time="$min_time" --benchmark_filter="$filter" --benchmark_out_format=json)
# Both programs run on one CPU (the last, or $PIN), so that moving between
# CPUs adds no noise.
pin=()
if command -v taskset >/dev/null; then pin=(taskset -c "${PIN:-$(($(nproc) - 1))}"); fi
# The two programs take turns, ROUNDS times, and the table pools the
# repetitions of all rounds: a machine whose speed drifts (other load, a
# virtual machine's neighbours) then slows both sides alike.
steal() { awk '/^cpu /{print $9; t=0; for (i=2;i<=NF;i++) t+=$i; print t}' /proc/stat; }
read -r steal0 total0 < <(steal | paste -sd' ')
load_before="$(cut -d' ' -f1-3 /proc/loadavg)"
jsons=()
for round in $(seq 1 "$rounds"); do
  "${pin[@]}" "$bin/bench_velto" "${flags[@]}" --benchmark_out="$out/velto.$round.json" >"$out/velto.$round.txt" 2>&1
  "${pin[@]}" "$bin/bench_peers" "${flags[@]}" --benchmark_out="$out/peers.$round.json" >"$out/peers.$round.txt" 2>&1
  "$bin/bench_threads" "${flags[@]}" --benchmark_out="$out/threads.$round.json" >"$out/threads.$round.txt" 2>&1
  jsons+=("$out/velto.$round.json" "$out/peers.$round.json" "$out/threads.$round.json")
done
load_after="$(cut -d' ' -f1-3 /proc/loadavg)"
read -r steal1 total1 < <(steal | paste -sd' ')
steal_pct="$(awk -v s=$((steal1 - steal0)) -v t=$((total1 - total0)) 'BEGIN{printf "%.1f", t ? 100 * s / t : 0}')"

cpu="$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) CPUs, $cpu; load average before $load_before, after $load_after;" \
     "steal time ${steal_pct} %; medians of $rounds x $reps repetitions of at least ${min_time} s; ms (ours / theirs);" \
     "threads1 and threads8 unpinned, the rest pinned to CPU ${PIN:-$(($(nproc) - 1))}"
python3 "$here/make_table.py" "${jsons[@]}"
echo
echo "JSON and console output: $out" >&2

# ---- optional extras ------------------------------------------------------------
if [ "$callgrind" = 1 ]; then
  echo
  echo "| workload | instructions (Ir) |"
  echo "|---|---:|"
  # The photograph's encoding is left out by default: it takes minutes
  # under valgrind.
  list="${CALLGRIND_LIST:-clear fill rects_filled rects_outline lines discs triangles_small triangles_large
        triangles_w64 triangles_w8192 text blit_full blit_sprites compare compare_diff
        png_load_photo png_load_ui png_encode_ui}"
  for w in $list; do
    valgrind --tool=callgrind --collect-atstart=no --toggle-collect=measured \
      --callgrind-out-file="$out/callgrind.$w" "$bin/callgrind_driver" "$w" >/dev/null 2>&1
    ir="$(grep -m1 '^totals:' "$out/callgrind.$w" | awk '{print $2}')"
    echo "| $w | $ir |"
  done
  echo "per-function counts: callgrind_annotate $out/callgrind.<workload>" >&2
fi
if [ "$compare" = 1 ]; then
  dump="$out/dump"
  mkdir -p "$dump"
  VELTO_BENCH_DUMP="$dump" "$bin/bench_velto" >"$out/dump.log" 2>&1
  VELTO_BENCH_DUMP="$dump" "$bin/bench_peers" >>"$out/dump.log" 2>&1
  echo
  python3 "$here/compare.py" "$dump" --markdown
fi
