#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz and runs each one.
# --smoke: a bounded run per target (used by the test command); otherwise 60 s each.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVELO_FUZZ=ON >/dev/null
targets=$(cmake --build build-fuzz --target help | sed -n 's/^\.\.\. \(fuzz_[A-Za-z0-9_]*\).*/\1/p')
[ -n "$targets" ] || { echo "fuzz: no targets"; exit 0; }
cmake --build build-fuzz -j"$(nproc)" --target $targets
limit=(-max_total_time=60)
[ "${1:-}" = --smoke ] && limit=(-runs=50000)
for t in $targets; do
  bin=$(find build-fuzz -type f -name "$t" -perm -u+x | head -n1)
  corpus="$root/build-fuzz/corpus/$t"; mkdir -p "$corpus"
  seeds=$(find "$root" -path "*/fuzz/corpus/$t" -type d -not -path "*/build*" | head -n1)
  echo "fuzz: $t"
  "$bin" "${limit[@]}" -max_len=8192 "$corpus" ${seeds:+"$seeds"} 2>&1 | tail -n 3
  [ "${PIPESTATUS[0]}" = 0 ] || exit 1
done
