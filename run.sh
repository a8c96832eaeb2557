#!/usr/bin/env bash
# Installs what is missing, builds the Release program and starts it.
# Usage: ./run.sh [file.kvx]
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --target korvex
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "korvex: no display (DISPLAY is not set); start it from a desktop session or under xvfb-run." >&2
  exit 1
fi
exec ./build/release/app/korvex "$@"
