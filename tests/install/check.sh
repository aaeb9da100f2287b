#!/usr/bin/env bash
# Installs the kit into a temporary prefix and builds a small C program
# against it twice, through find_package and through pkg-config, and runs both.
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"

cmake -S "$src" -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DVELTO_BUILD_TESTS=OFF -DVELTO_BUILD_EXAMPLES=OFF \
      -DCMAKE_INSTALL_PREFIX="$prefix" -DVELTO_BUILD_STATIC=ON >/dev/null
cmake --build "$work/build" -j >/dev/null
cmake --install "$work/build" >/dev/null
echo "installed:"; (cd "$prefix" && find . -type f -o -type l | sort | sed 's/^/  /')

soname=$(objdump -p "$prefix"/lib*/libveltosdk.so | awk '/SONAME/ {print $2}')
[ "$soname" = "libveltosdk.so.0" ] || { echo "unexpected soname: $soname"; exit 1; }

echo "== find_package"
cmake -S "$src/tests/install" -B "$work/consumer" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/consumer" >/dev/null
LD_LIBRARY_PATH="$(dirname "$(ls "$prefix"/lib*/libveltosdk.so)")" "$work/consumer/consumer" "$work/a.bmp"

echo "== pkg-config"
export PKG_CONFIG_PATH="$(dirname "$(ls "$prefix"/lib*/pkgconfig/veltosdk.pc)")"
cc -std=c99 -Wall -Wextra -pedantic -Werror "$src/tests/install/consumer.c" $(pkg-config --cflags --libs veltosdk) \
   -o "$work/consumer-pc"
LD_LIBRARY_PATH="$(pkg-config --variable=libdir veltosdk)" "$work/consumer-pc" "$work/b.bmp"
cmp "$work/a.bmp" "$work/b.bmp"

echo "== pkg-config, static"
cc -std=c99 "$src/tests/install/consumer.c" $(pkg-config --cflags veltosdk) \
   "$(pkg-config --variable=libdir veltosdk)/libveltosdk.a" $(pkg-config --libs-only-l --static veltosdk | sed 's/-lveltosdk//') \
   -o "$work/consumer-static"
"$work/consumer-static" "$work/c.bmp"
cmp "$work/a.bmp" "$work/c.bmp"
echo "install check passed"
