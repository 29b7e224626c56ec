#!/usr/bin/env bash
# The layers by include lines. The include graph reads app -> play -> game -> API <- engine:
#   the API (include/nw) includes only itself;
#   the game includes the API and itself, never the engine, play or the JSON library;
#   the engine includes the API and itself, never the game or play;
#   play includes all three; only app/ and tests/ include play.
# The engine names no game class either: no game header, and none of the game's class names in
# its code (the bot and the maps, which know the game, live in play/).
set -u
root=${1:-.}
passed=0 failed=0

check() {  # NAME PATTERN DIRS...
  local name=$1 pattern=$2; shift 2
  local hits
  hits=$(grep -rnE --include='*.h' --include='*.cpp' "$pattern" "$@" 2>/dev/null)
  if [ -n "$hits" ]; then
    echo "FAIL $name:"; echo "$hits" | head -20; failed=$((failed + 1))
  else
    passed=$((passed + 1))
  fi
}

game_dirs=$(cd "$root/game" && ls -d */ | tr -d / | paste -sd'|')
inc='#include\s*[<"](\.\./)*'
check "the API includes something outside it" "$inc(engine|play|app|game|$game_dirs)/" "$root/include/nw"
check "the API includes the JSON library" "${inc}nlohmann/" "$root/include/nw"
check "the game includes the engine" "${inc}engine/" "$root/game"
check "the game includes play" "${inc}play/" "$root/game"
check "the game includes the JSON library" "${inc}nlohmann/" "$root/game"
check "the engine includes the game" "$inc($game_dirs)/" "$root/engine"
check "the engine includes play" "${inc}play/" "$root/engine"
check "only app and tests include play" "${inc}play/" "$root/engine" "$root/game" "$root/include"

# The engine spells no game class either: no game class name as a string in its code (a lookup
# by name that a rename in the game would silently break). Shader names of the engine's own shader
# library are not classes, though the game's effect that uses one carries the same name.
shaders="MobileBloom"
classes=$(grep -rhoE '^(class|struct) [A-Z][A-Za-z0-9_]+ (final )?:' "$root/game" | awk '{print $2}' | sort -u)
hits=""
for c in $classes; do
  case " $shaders " in *" $c "*) continue ;; esac
  h=$(grep -rnE --include='*.h' --include='*.cpp' "\"$c[\".]" "$root/engine" | grep -vE "\.(Method|Field|Static)\(\"$c\"" | head -3)
  [ -n "$h" ] && hits+="$h"$'\n'
done
if [ -n "$hits" ]; then echo "FAIL the engine names game classes:"; echo "$hits" | head -30; failed=$((failed + 1)); else passed=$((passed + 1)); fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
