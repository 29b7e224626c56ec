#!/usr/bin/env bash
# Fails if any game-logic file includes an engine/ header.
set -u
root=${1:-.}
hits=$(grep -rnE '#include\s*[<"]engine/' "$root"/{levels,scenes,persistence,menus,enemies,world,guidance,ui,ads} 2>/dev/null)
if [ -n "$hits" ]; then
  echo "game logic includes engine headers:"; echo "$hits"; exit 1
fi
echo "1 passed, 0 failed"
