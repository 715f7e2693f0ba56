#!/usr/bin/env bash
# Sets up a fresh Debian machine for Tomuvaki: installs what is missing, builds, then plays or tests.
#   tools/setup.sh play [game options]   build and start the game
#   tools/setup.sh test                  build and run every test
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(g++ binutils cmake make pkg-config libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core fonts-dejavu-extra libpng-dev
          nlohmann-json3-dev libgtest-dev libbenchmark-dev libenet-dev)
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
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build -j "$(nproc)"

case "$mode" in
  play) exec ./build/tomuvaki "$@" ;;
  test) cd build && SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy ctest --output-on-failure -j "$(nproc)" ;;
  *) echo "usage: tools/setup.sh play|test" >&2; exit 2 ;;
esac
