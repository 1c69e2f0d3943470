# Installs the Debian packages the editor, its tests and its tools need, where
# any is missing. Sourced by start.sh, which installs what building and running
# the editor needs alone, and by test.sh and the other scripts, which add what
# the tests, the benchmarks, the fuzzers and the packages need; safe to run again.

# Build jobs: as many as the machine has cores, at most 8 (ZELTA_JOBS overrides).
ZELTA_JOBS=${ZELTA_JOBS:-$(n=$(nproc 2>/dev/null || echo 2); echo $((n > 8 ? 8 : n)))}
export ZELTA_JOBS

# Building and running the editor.
ZELTA_PACKAGES=(
    # build (the framework's package brings the libraries it builds against)
    cmake make g++ pkg-config juce-modules-source
    # a cache of compiled objects, shared by every checkout on the machine
    ccache
    # without a display: a virtual X server for the window, and its screenshot
    xvfb xauth x11-utils xdotool imagemagick fonts-dejavu-core
)

# The tests, the benchmarks, the fuzzers and the packages for users, besides.
ZELTA_TEST_PACKAGES=(
    # tests and benchmarks
    googletest libgtest-dev libbenchmark-dev
    # the randomized test of the editor session
    librapidcheck-dev
    # the fuzz target: clang and its libFuzzer
    clang libclang-rt-14-dev
    # the window tests: synthetic input and the X server's settings
    libxtst-dev x11-xserver-utils
    # the packages for users: dpkg-shlibdeps finds the Debian package's Depends;
    # the check validates its menu entry and sees its programs stripped
    dpkg-dev desktop-file-utils file
    # the real-MIDI suite: the ALSA utilities, and what the ALSA virtual machine needs
    alsa-utils qemu-system-x86 busybox-static kmod xz-utils
)

# The cross-build for Windows (scripts/build-windows.sh): the MinGW-w64 compilers,
# zlib for them, and what unpacks Debian's source packages; Wine runs its tests.
ZELTA_WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev dpkg-dev perl wine wine64)

# What follows needs the tests' packages too.
zelta_want_test_packages()
{
    ZELTA_PACKAGES+=("${ZELTA_TEST_PACKAGES[@]}")
}

zelta_install_packages()
{
    local missing=()
    local package
    for package in "${ZELTA_PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi

    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Builds one configuration of the tree into build/<name>, with ZELTA_JOBS jobs.
zelta_build()
{
    local name=$1
    shift
    cmake -S "$ZELTA_ROOT" -B "$ZELTA_ROOT/build/$name" "$@" >/dev/null
    cmake --build "$ZELTA_ROOT/build/$name" -j"$ZELTA_JOBS"
}

# Builds the given targets in the release tree build/release, configured with the
# tests and the benchmarks, with ZELTA_JOBS jobs.
zelta_build_release_targets()
{
    cmake -S "$ZELTA_ROOT" -B "$ZELTA_ROOT/build/release" -DCMAKE_BUILD_TYPE=Release \
        -DZELTA_BUILD_TESTS=ON -DZELTA_BUILD_BENCHMARKS=ON >/dev/null
    cmake --build "$ZELTA_ROOT/build/release" -j"$ZELTA_JOBS" --target "$@"
}

# Builds the fuzzers and the file reader's seed writer with clang in build/fuzz,
# with ZELTA_JOBS jobs.
zelta_build_fuzzers()
{
    CC=clang CXX=clang++ cmake -S "$ZELTA_ROOT" -B "$ZELTA_ROOT/build/fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DZELTA_BUILD_TESTS=OFF -DZELTA_BUILD_BENCHMARKS=OFF -DZELTA_BUILD_FUZZERS=ON >/dev/null
    cmake --build "$ZELTA_ROOT/build/fuzz" -j"$ZELTA_JOBS" --target dispatch_fuzz model_read_fuzz model_fuzz_seeds
}

# Cross-builds the given targets (all when none are given) for 64-bit Windows in
# build/windows, with ZELTA_JOBS jobs: the image libraries come from the cache that
# scripts/windows-deps.sh fills, the framework's CMake package from this machine.
zelta_build_windows()
{
    ZELTA_WINDOWS_DEPS=$("$ZELTA_ROOT/scripts/windows-deps.sh")
    export ZELTA_WINDOWS_DEPS
    local juce_dir
    juce_dir=$(dirname "$(dpkg -L juce-modules-source | grep '/JUCEConfig.cmake$' | head -n 1)")
    cmake -S "$ZELTA_ROOT" -B "$ZELTA_ROOT/build/windows" \
        -DCMAKE_TOOLCHAIN_FILE="$ZELTA_ROOT/cmake/mingw-w64-x86_64.cmake" -DJUCE_DIR="$juce_dir" \
        -DCMAKE_BUILD_TYPE=Release -DZELTA_BUILD_TESTS=ON -DZELTA_BUILD_BENCHMARKS=OFF >/dev/null
    if [ $# -eq 0 ]; then
        cmake --build "$ZELTA_ROOT/build/windows" -j"$ZELTA_JOBS"
    else
        cmake --build "$ZELTA_ROOT/build/windows" -j"$ZELTA_JOBS" --target "$@"
    fi
}

# Makes the packages for users: the Debian package from the release tree
# (build/release/packages) and the zip from the Windows tree, which the caller
# has built (build/windows/packages); prints their paths.
zelta_make_packages()
{
    zelta_build release -DCMAKE_BUILD_TYPE=Release -DZELTA_BUILD_TESTS=OFF -DZELTA_BUILD_BENCHMARKS=OFF >&2
    (cd "$ZELTA_ROOT/build/release" && cpack >&2)
    (cd "$ZELTA_ROOT/build/windows" && cpack >&2)
    ls "$ZELTA_ROOT"/build/release/packages/zelta-editor_*.deb "$ZELTA_ROOT"/build/windows/packages/*.zip
}
