#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need,
# and only those that are missing, so a machine that has them all stays offline.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config clang libclang-rt-14-dev
  qt6-base-dev libqt6opengl6-dev qt6-translations-l10n
  libgl1-mesa-dev libgl1-mesa-dri
  libpugixml-dev zlib1g-dev libjpeg62-turbo-dev
  libgtest-dev libbenchmark-dev libmuparser-dev
  xvfb xauth python3
  # The tests see these fonts and no others (tests/fonts.conf.in names their folders).
  fonts-wqy-zenhei fonts-liberation fonts-dejavu-core fonts-dejavu-extra
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
