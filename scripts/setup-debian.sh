#!/usr/bin/env bash
# Installs the Debian packages the game needs to build and run, when any is missing;
# with --tests, also the servers the tests start for themselves.
#   scripts/setup-debian.sh [--tests]
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-svg-dev libqt6svg6 qt6-qpa-plugins libgl-dev
  libpulse-dev libxcb1-dev
  fonts-liberation2 fonts-comic-neue
  libbenchmark-dev clang-format
)
if [ "${1:-}" = --tests ]; then
  # An X server and clicks for the tests that need a real window.
  packages+=(xvfb xdotool)
  # A PulseAudio server for the sound test's own. Not where PipeWire serves the desktop's
  # sound: the two packages conflict, and installing one would remove the other; the
  # sound test is then skipped.
  if ! dpkg-query -W -f='${Status}' pipewire-pulse 2>/dev/null | grep -q 'install ok installed'; then
    packages+=(pulseaudio)
  fi
fi

# One query for all of them: each dpkg-query start costs a quarter of a second or more.
# A package dpkg has never heard of is left out of its answer, so it counts as missing.
installed=" $({ dpkg-query -W -f='${Package}=${Status}\n' "${packages[@]}" 2>/dev/null || true; } |
  sed -n 's/=install ok installed$//p' | tr '\n' ' ')"
missing=()
for p in "${packages[@]}"; do
  [[ $installed == *" $p "* ]] || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
