#!/usr/bin/env bash
# Builds the program and its tests with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# in ./build-sanitize and runs every test there (the shipped build is gcc's: this one also
# keeps the code building with clang). Any report of either fails the run: each
# report ends its program (and so its test), and is also written to
# build-sanitize/reports, which must stay empty. JOBS (default: every core) sets how many
# compilers and tests run at once.
set -euo pipefail
cd "$(dirname "$0")/.."
out=build-sanitize
# float-cast-overflow is named for gcc, whose "undefined" leaves it out; the library
# assertions catch what the sanitizers cannot see (an empty optional read, an index outside
# a container).
flags="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS"
CC=clang-14 CXX=clang++-14 cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >/dev/null
cmake --build "$out" --parallel "${JOBS:-$(nproc)}" --target lintavo_tests

reports="$PWD/$out/reports"
rm -rf "$reports"
mkdir -p "$reports"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:log_path=$reports/asan:suppressions=$PWD/scripts/asan.supp"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1:log_path=$reports/ubsan"
status=0
ctest --test-dir "$out" --output-on-failure --parallel "${JOBS:-$(nproc)}" --timeout 600 || status=$?
if [ -n "$(ls -A "$reports")" ]; then
  echo "Sanitizer reports:"
  for f in "$reports"/*; do
    echo "== $f"
    head -n 60 "$f"
  done
  exit 1
fi
exit $status
