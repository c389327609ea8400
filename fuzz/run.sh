#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time on its seeds.
#   fuzz/run.sh [seconds per target]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DTQ_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build"
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
for target in "$build"/fuzz/*_fuzz; do
  name=$(basename "$target")
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  seeds=(fuzz/corpus/"${name%_fuzz}")
  [ -d "${seeds[0]}" ] || seeds=()
  dict=()
  [ -f "fuzz/${name%_fuzz}.dict" ] && dict=(-dict="fuzz/${name%_fuzz}.dict")
  echo "== $name for ${seconds}s"
  "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
    "${dict[@]}" "$corpus" "${seeds[@]}" 2>"$build/$name.log" || { tail -n 60 "$build/$name.log"; exit 1; }
  grep -E '^(Done|#[0-9]+ *DONE)' "$build/$name.log" | tail -n 1 || true
done
