#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer (AddressSanitizer and UndefinedBehavior-
# Sanitizer on) and runs each for MINUTES minutes, two at a time:
#   fuzz/run.sh MINUTES [TARGET ...]
# Seeds: the test fixtures and files the program writes (fuzz_make_seeds). Each target
# keeps its corpus in build-fuzz/corpus/<target>; what it finds goes to build-fuzz/findings
# and its log to build-fuzz/logs/<target>.log. An input that takes more than 2 s or 512 MB
# counts as a finding. JOBS sets how many targets run at once (default 2).
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:?usage: fuzz/run.sh MINUTES [TARGET ...]}
shift
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(fuzz_ods fuzz_ods_content fuzz_project_read fuzz_project_open fuzz_numbers
                                     fuzz_layout_edits fuzz_barcode)
jobs=${JOBS:-2}
out=build-fuzz

CC=clang-14 CXX=clang++-14 cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLINTAVO_FUZZ=ON \
  -DBUILD_TESTING=OFF >/dev/null
cmake --build "$out" --parallel 4 --target fuzz_make_seeds "${targets[@]}"
rm -rf "$out/seeds"
QT_QPA_PLATFORM=offscreen "$out/fuzz/fuzz_make_seeds" "$out/seeds" "$PWD/tests/fixtures"
mkdir -p "$out/logs" "$out/findings"

export QT_QPA_PLATFORM=offscreen
# A smaller quarantine than the default 256 MB keeps the resident size about what the
# inputs use, so that the 512 MB limit measures them rather than the sanitizer.
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1:quarantine_size_mb=32
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
run() {
  local target=$1
  mkdir -p "$out/corpus/$target" "$out/seeds/$target"
  "$out/fuzz/$target" "$out/corpus/$target" "$out/seeds/$target" -max_total_time=$((minutes * 60)) \
    -timeout=2 -rss_limit_mb=512 -malloc_limit_mb=512 -print_final_stats=1 \
    -artifact_prefix="$out/findings/$target-" >"$out/logs/$target.log" 2>&1 || true
}
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 5; done
  run "$target" &
done
wait

status=0
for target in "${targets[@]}"; do
  log="$out/logs/$target.log"
  execs=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' || echo "?")
  findings=$(find "$out/findings" -name "$target-*" | wc -l)
  echo "$target: $execs inputs, $findings findings"
  [ "$findings" -eq 0 ] || status=1
done
exit $status
