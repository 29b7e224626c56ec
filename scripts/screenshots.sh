#!/usr/bin/env bash
# Regenerates the README's pictures in docs/images/ with the game's own --screenshot, drawn
# offscreen on the software renderer (no display or GPU needed). Run from the checkout after
# a build: scripts/screenshots.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
for name in menu corridor clown; do
  "$build/nightward" --headless --prefs :memory: --window 1280x720 \
    --script "scripts/screenshots/$name.nwc" --screenshot "docs/images/$name.png" > /dev/null
  echo "docs/images/$name.png"
done
