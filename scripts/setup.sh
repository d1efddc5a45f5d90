#!/usr/bin/env bash
# Installs every Debian package the project needs that is not there yet.
# Runs as root, or through sudo otherwise. Safe to run again.
set -euo pipefail

packages=(
  build-essential g++ cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev
  qt6-base-dev libqt6printsupport6 qt6-base-dev-tools qt6-translations-l10n
  fonts-dejavu-core
  xvfb xauth x11-utils xdotool imagemagick
  cups cups-client cups-bsd printer-driver-cups-pdf poppler-utils
  desktop-file-utils python3 valgrind
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
echo "setup: installing ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
