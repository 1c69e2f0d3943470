#!/usr/bin/env bash
# Cross-builds, for 64-bit Windows, the image libraries the framework's Windows
# build reads its pictures with: libpng and libjpeg-turbo from Debian's own source
# packages (zlib comes built, in libz-mingw-w64-dev). They are installed, once,
# into a prefix outside the checkout (ZELTA_WINDOWS_CACHE, by default the user's
# cache folder); later runs find them there. Prints the prefix.
#
# The sources come through a private apt configuration that adds the source
# entries of the machine's own archives, so the system's lists stay as they are.
# Whatever version the archive serves is taken; when one of its files cannot be
# had, the other versions it lists are tried.
set -euo pipefail
ZELTA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cache=${ZELTA_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zelta-windows}
prefix="$cache/prefix"
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi
toolchain="$ZELTA_ROOT/cmake/mingw-w64-x86_64.cmake"
rm -rf "$cache/apt" "$cache/src" "$prefix"
mkdir -p "$cache/apt/lists/partial" "$cache/apt/cache/archives/partial" "$cache/apt/sources.list.d" "$cache/src"

# The source entries of every archive the system uses.
: > "$cache/apt/sources.list"
if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list > "$cache/apt/sources.list"
fi
for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    sed 's/^Types: deb$/Types: deb-src/' "$f" > "$cache/apt/sources.list.d/$(basename "$f")"
done
for f in /etc/apt/sources.list.d/*.list; do
    [ -e "$f" ] || continue
    sed -n 's/^deb \(.*\)$/deb-src \1/p' "$f" > "$cache/apt/sources.list.d/$(basename "$f")"
done
apt_options=(-o "Dir::Etc::SourceList=$cache/apt/sources.list"
    -o "Dir::Etc::SourceParts=$cache/apt/sources.list.d" -o "Dir::State::Lists=$cache/apt/lists"
    -o "Dir::Cache=$cache/apt/cache" -o "Debug::NoLocking=1")
apt-get -qq "${apt_options[@]}" update >&2

# Unpacks the source package into the current folder: the version served, else
# each other version the lists know, newest first.
fetch()
{
    local name=$1
    apt-get -qq "${apt_options[@]}" source "$name" >&2 && return 0
    local version
    for version in $(apt-cache "${apt_options[@]}" showsrc "$name" 2>/dev/null | sed -n 's/^Version: //p' |
        sort -rV | uniq); do
        echo "Trying $name $version" >&2
        apt-get -qq "${apt_options[@]}" source "$name=$version" >&2 && return 0
    done
    echo "No source of $name could be had" >&2
    return 1
}

cd "$cache/src"
fetch libjpeg-turbo
fetch libpng1.6

cross=(-DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix")

jpeg_source=$(find "$cache/src" -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -n 1)
cmake -S "$jpeg_source" -B "$cache/src/build-jpeg" "${cross[@]}" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
    -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF -DWITH_JAVA=OFF >&2
cmake --build "$cache/src/build-jpeg" -j"${ZELTA_JOBS:-2}" --target install >&2

# The framework's JPEG loader reads the library's internal header too, which
# Debian's own package also installs.
cp "$jpeg_source/jpegint.h" "$prefix/include/"

# The framework includes the JPEG headers inside a namespace of its own, after
# windows.h has declared boolean globally, and then uses boolean in its namespace:
# the header must declare it there too, whatever was read before.
perl -0pi -e 's/#ifndef __RPCNDR_H__[^\n]*\n(typedef unsigned char boolean;)[^\n]*\n#endif[^\n]*\n/$1\n/' \
    "$prefix/include/jconfig.h"
grep -q '^typedef unsigned char boolean;' "$prefix/include/jconfig.h" || {
    echo "jconfig.h does not declare boolean as expected" >&2
    exit 1
}

png_source=$(find "$cache/src" -maxdepth 1 -type d -name 'libpng1.6-*' | head -n 1)
cmake -S "$png_source" -B "$cache/src/build-png" "${cross[@]}" -DPNG_SHARED=OFF -DPNG_STATIC=ON \
    -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF >&2
cmake --build "$cache/src/build-png" -j"${ZELTA_JOBS:-2}" --target install >&2

touch "$prefix/.complete"
echo "$prefix"
