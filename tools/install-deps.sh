#!/usr/bin/env bash
# Installs, with apt-get, the Debian packages that building the whole kit and
# running its tests need and that are not installed yet: the compiler and
# CMake, every library a feature that is on by default uses (PNG files,
# libdeflate, scenes, the viewer), GoogleTest, Doxygen for the api_docs test,
# the Python that runs the module's tests, and an audio player. With --ci
# also what only .ci/run uses: clang and its runtimes for the fuzzers,
# valgrind, the X server and tools of the viewer test, dpkg-shlibdeps for
# the Debian package. Nothing is installed when everything is there; the
# package lists are read again (apt-get update) only when something is
# missing. apt-get runs through sudo when this is not run as root.
#
#   tools/install-deps.sh [--ci] [--list]
#
# --list prints the packages that are missing, one a line, and installs
# nothing.
set -euo pipefail

ci=0 list=0
for arg in "$@"; do
  case "$arg" in
    --ci) ci=1 ;;
    --list) list=1 ;;
    -h | --help) sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "install-deps: unknown option '$arg' (--ci, --list)" >&2; exit 2 ;;
  esac
done

# The build: compilers, CMake with make, pkg-config (libdeflate is found
# through it) and the libraries of the features on by default.
packages=(cmake make g++ pkg-config
          libpng-dev libdeflate-dev libjsoncpp-dev libsdl2-dev libfreetype-dev libfontconfig-dev)
# The tests: GoogleTest, Doxygen (api_docs), and Debian's Python with what
# the module's tests, the wheel test and the scene schema test import.
packages+=(libgtest-dev libgmock-dev doxygen xfonts-base xfonts-utils fonts-dejavu-core
           python3 python3-pytest python3-numpy python3-pil python3-jsonschema python3-venv)
# .ci/run alone: the fuzzers (clang with its sanitizer and libFuzzer
# runtimes), valgrind, the viewer test (Xvfb, xdotool, xwd) and
# dpkg-shlibdeps for the Debian package's dependencies.
if [ "$ci" = 1 ]; then
  packages+=(clang-14 libclang-rt-14-dev valgrind xvfb xdotool x11-apps dpkg-dev)
fi

installed() { [ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null)" = "install ok installed" ]; }

missing=()
for p in "${packages[@]}"; do installed "$p" || missing+=("$p"); done
# The kit plays sound through the first of pw-play, paplay and aplay that
# configure finds; any one will do, and ALSA's aplay is the one that needs
# no sound server.
if ! command -v pw-play >/dev/null && ! command -v paplay >/dev/null && ! command -v aplay >/dev/null; then
  missing+=(alsa-utils)
fi

if [ "$list" = 1 ]; then
  [ ${#missing[@]} -eq 0 ] || printf '%s\n' "${missing[@]}"
  exit 0
fi
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: every package is installed"
  exit 0
fi

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null ||
    { echo "install-deps: installing ${missing[*]} needs root, and sudo is missing" >&2; exit 1; }
  sudo=(sudo)
fi
command -v apt-get >/dev/null ||
  { echo "install-deps: no apt-get here; install these (Debian names) by hand: ${missing[*]}" >&2; exit 1; }
echo "install-deps: installing ${missing[*]}"
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"

still=()
for p in "${missing[@]}"; do installed "$p" || still+=("$p"); done
if [ ${#still[@]} -gt 0 ]; then
  echo "install-deps: still not installed after apt-get: ${still[*]}" >&2
  exit 1
fi
echo "install-deps: done"
