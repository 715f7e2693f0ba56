#!/usr/bin/env bash
# Sets up a fresh Debian machine for Tomuvaki: installs what is missing, builds, then plays or tests.
#   tools/setup.sh play [game options]   build and start the game
#   tools/setup.sh test                  build and run every test
#   tools/setup.sh sanitize              build with clang under AddressSanitizer and UndefinedBehaviorSanitizer
#                                        (in build-asan) and run every test there
#   tools/setup.sh fuzz [SECONDS]        build the fuzz targets (in build-fuzz) and run each on its seeds
#                                        for SECONDS (30 unless told)
# Builds and tests use every core; JOBS=N sets another count.
set -euo pipefail
cd "$(dirname "$0")/.."

# clang, libclang-rt-dev (the sanitizer and libFuzzer runtimes) and llvm (the symbolizer, for
# readable reports) serve the sanitize and fuzz builds.
packages=(g++ binutils cmake make pkg-config libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core fonts-dejavu-extra libpng-dev
          nlohmann-json3-dev libgtest-dev libbenchmark-dev libenet-dev clang libclang-rt-dev llvm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi

mode="${1:-play}"
[ $# -gt 0 ] && shift
jobs="${JOBS:-$(nproc)}"
clang_build=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
             -DTOMUVAKI_BENCH=OFF)
run_tests() {
  (cd "$1" && SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy ctest --output-on-failure -j "$jobs")
}

# Every fuzz/<name>.cpp is a target; its seeds are fuzz/corpus/<name>/. What a run finds new goes to
# build-fuzz/corpus/<name>/, so the committed seeds stay as they are.
run_fuzzers() {
  local seconds="$1" source name found log
  for source in fuzz/*.cpp; do
    name="$(basename "$source" .cpp)"
    found="build-fuzz/corpus/$name"
    log="build-fuzz/fuzz_$name.log"
    mkdir -p "$found"
    echo "fuzz $name: ${seconds} s on fuzz/corpus/$name"
    if ! "./build-fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
         -artifact_prefix="build-fuzz/$name-" "$found" "fuzz/corpus/$name" > "$log" 2>&1; then
      cat "$log"
      echo "fuzz $name: failed; the input that did it is build-fuzz/$name-*" >&2
      return 1
    fi
    grep -E "^(Done|stat::number_of_executed_units)" "$log"
  done
}

case "$mode" in
  play|test)
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
    cmake --build build -j "$jobs"
    if [ "$mode" = play ]; then exec ./build/tomuvaki "$@"; fi
    run_tests build ;;
  sanitize)
    cmake -S . -B build-asan "${clang_build[@]}" -DTOMUVAKI_SANITIZE=ON > /dev/null
    cmake --build build-asan -j "$jobs"
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 run_tests build-asan ;;
  fuzz)
    cmake -S . -B build-fuzz "${clang_build[@]}" -DTOMUVAKI_FUZZ=ON -DTOMUVAKI_TESTS=OFF > /dev/null
    cmake --build build-fuzz -j "$jobs" --target fuzz_targets
    run_fuzzers "${1:-30}" ;;
  *) echo "usage: tools/setup.sh play|test|sanitize|fuzz" >&2; exit 2 ;;
esac
