#!/usr/bin/env bash
# Builds the .deb in a build folder of its own (default build-package): configured for
# /usr, where the hosts look for savers, with Debian's hardening flags, without the
# tests and benchmarks.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$source_dir/build-package}
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_INSTALL_PREFIX=/usr -DVISTREL_TESTS=OFF -DVISTREL_BENCH=OFF \
  "-DCMAKE_CXX_FLAGS=$CPPFLAGS $CXXFLAGS" "-DCMAKE_C_FLAGS=$CPPFLAGS $CFLAGS" \
  "-DCMAKE_EXE_LINKER_FLAGS=$LDFLAGS" "-DCMAKE_SHARED_LINKER_FLAGS=$LDFLAGS" >/dev/null
rm -f "$build"/vistrel_*.deb
cmake --build "$build" --target package
