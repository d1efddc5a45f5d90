#!/usr/bin/env bash
# Installs the Debian packages the project needs that are not there yet.
#   scripts/setup.sh --run    what building and running the workbench needs
#   scripts/setup.sh --test   that and everything the tests, benchmarks,
#                             fuzzers, sanitizers and packaging checks use
#   scripts/setup.sh          the same as --test
# Runs as root, or through sudo otherwise. Safe to run again.
set -euo pipefail

# The compiler, the build tools, Qt's development files (libxkbcommon-dev
# keeps Qt's CMake package from reporting it missing at every configure),
# Qt's own Russian texts and a font with Cyrillic letters. Installed without
# the recommended extras: a user who only starts the workbench does not
# need them.
run_packages=(
  build-essential g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6printsupport6 libxkbcommon-dev
  qt6-translations-l10n fonts-dejavu-core qt6-l10n-tools
)
test_packages=(
  git python3 file
  libgtest-dev libgmock-dev libbenchmark-dev qt6-base-private-dev libqt6sql6-sqlite
  clang-14 libclang-rt-14-dev valgrind
  xvfb xauth x11-utils xdotool imagemagick
  at-spi2-core python3-pyatspi dbus
  cups cups-client cups-bsd printer-driver-cups-pdf poppler-utils
  desktop-file-utils appstream dpkg-dev lintian doxygen
)

mode=--test
case "${1:-}" in
  --run|--test) mode=$1 ;;
  "") ;;
  *) echo "usage: $0 [--run|--test]" >&2; exit 2 ;;
esac

missing() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}
mapfile -t run_missing < <(missing "${run_packages[@]}")
test_missing=()
[ "$mode" = --run ] || mapfile -t test_missing < <(missing "${test_packages[@]}")

if [ ${#run_missing[@]} -eq 0 ] && [ ${#test_missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
[ ${#sudo[@]} -eq 0 ] || sudo=(sudo DEBIAN_FRONTEND=noninteractive)
"${sudo[@]}" apt-get update -qq
if [ ${#run_missing[@]} -gt 0 ]; then
  echo "setup: installing ${run_missing[*]}"
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${run_missing[@]}"
fi
if [ ${#test_missing[@]} -gt 0 ]; then
  echo "setup: installing ${test_missing[*]}"
  # cups-pdf's installer adds a PDF queue to whatever cupsd answers, makes it
  # the default printer when there is none, and asks for a password when
  # that cupsd is a host's reached over the network from a container or
  # chroot. The tests bring their own print system, so the installer is
  # pointed at a socket where no cupsd listens: it skips the queue and the
  # machine's print system stays as it was.
  "${sudo[@]}" env CUPS_SERVER=/nonexistent/colorlist-setup/cups.sock \
    apt-get install -y -qq "${test_missing[@]}" </dev/null
fi
