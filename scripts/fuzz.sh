#!/usr/bin/env bash
# Builds the libFuzzer targets with clang 16 and libc++ in build-fuzz and runs each one.
# (Debian's clang 14 cannot compile libstdc++'s <expected>, which the service's parsers use;
# every C++ library a target links is header-only or compiled into it. Debian's libFuzzer
# runtime itself was built against libstdc++, which is linked beside libc++ for it alone, by
# its file name: clang turns -lstdc++ into -lc++.)
# --smoke: a bounded run per target (used by the test command); otherwise 60 s each.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# A build directory made with another compiler cannot be switched over.
if [ -f build-fuzz/CMakeCache.txt ] && ! grep -q 'CMAKE_CXX_COMPILER:.*clang++-16' build-fuzz/CMakeCache.txt; then
  rm -rf build-fuzz
fi
CC=clang-16 CXX=clang++-16 cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVELO_FUZZ=ON \
  -DCMAKE_CXX_FLAGS=-stdlib=libc++ -DCMAKE_EXE_LINKER_FLAGS=-stdlib=libc++ \
  "-DCMAKE_CXX_STANDARD_LIBRARIES=-l:libstdc++.so.6" >/dev/null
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
