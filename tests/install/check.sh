#!/usr/bin/env bash
# Configures the kit for the default prefix, installs it into another folder
# with `cmake --install --prefix`, and builds and runs a small C program
# against that: through pkg-config (shared and static) and through
# find_package from a C-only project (shared and static). Then packs a Debian
# package with cpack, unpacks it into a folder, and builds and runs the
# program against the unpacked tree through pkg-config. Every picture the
# program writes must be the same. The Python module installed with the kit
# (and the one in the package) must load the library installed beside it
# with no variable set. The package, veltosdk.pc and velto --version must
# name one version.
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"

# The tools go into the package; the tests are not needed here.
cmake -S "$src" -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DVELTO_BUILD_TESTS=OFF -DVELTO_BUILD_EXAMPLES=ON \
      -DVELTO_BUILD_STATIC=ON >/dev/null
cmake --build "$work/build" -j >/dev/null
cmake --install "$work/build" --prefix "$prefix" >/dev/null
echo "installed:"; (cd "$prefix" && find . -type f -o -type l | sort | sed 's/^/  /')
libdir=$(dirname "$(ls "$prefix"/lib*/libveltosdk.so)")

soname=$(objdump -p "$libdir/libveltosdk.so" | awk '/SONAME/ {print $2}')
[ "$soname" = "libveltosdk.so.0" ] || { echo "unexpected soname: $soname"; exit 1; }
if grep -rq /usr/local "$libdir/pkgconfig/veltosdk.pc"; then
  echo "veltosdk.pc names the configured prefix:"; cat "$libdir/pkgconfig/veltosdk.pc"; exit 1
fi

# python_module_finds PYTHON_DIR LIBRARY_DIR: the package in PYTHON_DIR, imported
# from elsewhere with no variable naming the library, loads the library of
# LIBRARY_DIR and draws with it.
python_module_finds() {
  (cd "$work" && env -u VELTOSDK_LIBRARY -u LD_LIBRARY_PATH PYTHONPATH="$1" python3 - "$2" <<'EOF'
import os, sys
import veltosdk
name = veltosdk._lib.lib._name
assert os.path.basename(name) == "libveltosdk.so.0", name
assert os.path.realpath(os.path.dirname(name)) == os.path.realpath(sys.argv[1]), (name, sys.argv[1])
canvas = veltosdk.Canvas(2, 1)
canvas.set_pixel(1, 0, (1, 2, 3))
assert canvas.pixel_get(1, 0) == (1, 2, 3, 255)
EOF
  ) || { echo "the Python module in $1 does not load the library of $2"; exit 1; }
}

echo "== the Python module"
python_module_finds "$(ls -d "$prefix"/lib*/python3/dist-packages)" "$libdir"

echo "== pkg-config"
export PKG_CONFIG_PATH="$libdir/pkgconfig"
[ "$(pkg-config --variable=libdir veltosdk)" -ef "$libdir" ] || { echo "pkg-config's libdir is not $libdir"; exit 1; }
cc -std=c99 -Wall -Wextra -pedantic -Werror "$src/tests/install/consumer.c" $(pkg-config --cflags --libs veltosdk) \
   -o "$work/consumer-pc"
LD_LIBRARY_PATH="$libdir" "$work/consumer-pc" "$work/a.bmp"

echo "== pkg-config, static"
cc -std=c99 "$src/tests/install/consumer.c" $(pkg-config --cflags veltosdk) \
   "$(pkg-config --variable=libdir veltosdk)/libveltosdk.a" $(pkg-config --libs-only-l --static veltosdk | sed 's/-lveltosdk//') \
   -o "$work/consumer-pc-static"
"$work/consumer-pc-static" "$work/b.bmp"
cmp "$work/a.bmp" "$work/b.bmp"
unset PKG_CONFIG_PATH

echo "== find_package from a C project"
cmake -S "$src/tests/install" -B "$work/consumer" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/consumer" >/dev/null
LD_LIBRARY_PATH="$libdir" "$work/consumer/consumer" "$work/c.bmp"
cmp "$work/a.bmp" "$work/c.bmp"

echo "== find_package from a C project, static"
cmake -S "$src/tests/install" -B "$work/consumer-static" -DCMAKE_PREFIX_PATH="$prefix" -DVELTO_CONSUMER_STATIC=ON >/dev/null
cmake --build "$work/consumer-static" >/dev/null
if objdump -p "$work/consumer-static/consumer" | grep -q 'NEEDED.*libveltosdk'; then
  echo "the static consumer needs the shared library"; exit 1
fi
"$work/consumer-static/consumer" "$work/d.bmp"
cmp "$work/a.bmp" "$work/d.bmp"

echo "== Debian package"
(cd "$work/build" && cpack -G DEB >/dev/null 2>"$work/cpack.log") || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/build/veltosdk_*.deb)
dpkg-deb --info "$deb" | sed -n 's/^ *\(Package\|Version\|Depends\|Maintainer\):/  \1:/p'
dpkg-deb -x "$deb" "$work/unpacked"
echo "packed:"; (cd "$work/unpacked" && find . -type f -o -type l | sort | sed 's/^/  /')
for f in usr/include/veltosdk.h usr/lib/libveltosdk.so usr/lib/libveltosdk.so.0 usr/lib/pkgconfig/veltosdk.pc \
         usr/lib/cmake/VeltoSDK/VeltoSDKConfig.cmake usr/bin/velto usr/lib/python3/dist-packages/veltosdk/_lib.py; do
  [ -e "$work/unpacked/$f" ] || { echo "the package lacks $f"; exit 1; }
done
depends=$(dpkg-deb --field "$deb" Depends)
for d in libpng16-16 libjsoncpp; do
  case "$depends" in *"$d"*) ;; *) echo "the package does not depend on $d: $depends"; exit 1;; esac
done
export PKG_CONFIG_PATH="$work/unpacked/usr/lib/pkgconfig"
cc -std=c99 -Wall -Wextra -pedantic -Werror "$src/tests/install/consumer.c" $(pkg-config --cflags --libs veltosdk) \
   -o "$work/consumer-deb"
LD_LIBRARY_PATH="$(pkg-config --variable=libdir veltosdk)" "$work/consumer-deb" "$work/e.bmp"
cmp "$work/a.bmp" "$work/e.bmp"
# The packed tool finds the packed library through its own place.
ldd "$work/unpacked/usr/bin/velto" | grep -q "=> $work/unpacked/usr/bin/../lib/libveltosdk.so.0" ||
  { echo "the packed velto does not find the packed library:"; ldd "$work/unpacked/usr/bin/velto"; exit 1; }
"$work/unpacked/usr/bin/velto" --help >/dev/null
python_module_finds "$work/unpacked/usr/lib/python3/dist-packages" "$work/unpacked/usr/lib"

echo "== one version"
version=$(dpkg-deb --field "$deb" Version)
[ "$(pkg-config --modversion veltosdk)" = "$version" ] ||
  { echo "veltosdk.pc says $(pkg-config --modversion veltosdk), the package $version"; exit 1; }
"$work/unpacked/usr/bin/velto" --version | grep -qx "velto $version (interface 0.1.0)" ||
  { echo "velto --version says '$("$work/unpacked/usr/bin/velto" --version)', the package $version"; exit 1; }
grep -qx "version = \"$version\"" "$src/python/pyproject.toml" ||
  { echo "python/pyproject.toml does not say version = \"$version\""; exit 1; }
echo "  $version"
echo "install check passed"
