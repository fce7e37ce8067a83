#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it on its default archive.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" --target ondaris
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Ondaris needs a desktop session (no DISPLAY or WAYLAND_DISPLAY is set)."
  exit 0
fi
exec "$BUILD_DIR/bin/ondaris" "$@"
