#!/usr/bin/env bash
# A short fuzz run of the cleaning engine: builds the fuzz targets with clang
# in a build folder of their own, then runs each from a copy of its seed
# corpus for the given seconds. Exit 77 (skipped) without clang++.
#   run.sh SOURCE_DIR FUZZ_BUILD_DIR SECONDS TARGET...
set -euo pipefail
source_dir=$1 build_dir=$2 seconds=$3
shift 3
command -v "${CXX:-clang++}" >/dev/null || { echo "clang++ is not installed: fuzzing skipped"; exit 77; }
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  CXX=${CXX:-clang++} cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUILLSWEEP_ENGINE_ONLY=ON -DQUILLSWEEP_FUZZ=ON > "$build_dir.configure.log" 2>&1 ||
    { cat "$build_dir.configure.log"; exit 1; }
fi
cmake --build "$build_dir" --target "$@"
for target in "$@"; do
  seeds=$source_dir/tests/cleaning/fuzz/corpus/${target#fuzz_}
  corpus=$build_dir/corpus/$target
  mkdir -p "$corpus"
  echo "== $target: $seconds s from $seeds"
  if ! "$build_dir/tests/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$build_dir/" "$corpus" "$seeds" > "$build_dir/$target.log" 2>&1; then
    tail -n 40 "$build_dir/$target.log"
    echo "$target found a fault; replay it with: $build_dir/tests/$target $build_dir/crash-..."
    exit 1
  fi
  tail -n 6 "$build_dir/$target.log"
done
