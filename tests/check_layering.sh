#!/usr/bin/env bash
# Layering by include lines: game logic includes platform/ (and itself), never engine/; platform/
# includes neither engine/ nor the game; neither includes the JSON library, which is the engine's.
set -u
root=${1:-.}
game=(levels scenes persistence menus enemies world guidance ui ads)
game_dirs=()
for d in "${game[@]}"; do [ -d "$root/$d" ] && game_dirs+=("$root/$d"); done
passed=0 failed=0

check() {  # NAME PATTERN DIRS...
  local name=$1 pattern=$2; shift 2
  local hits
  hits=$(grep -rnE --include='*.h' --include='*.cpp' "$pattern" "$@" 2>/dev/null)
  if [ -n "$hits" ]; then
    echo "FAIL $name:"; echo "$hits"; failed=$((failed + 1))
  else
    passed=$((passed + 1))
  fi
}

game_pattern=$(IFS='|'; echo "${game[*]}")
check "game logic includes engine headers" '#include\s*[<"](\.\./)*engine/' "${game_dirs[@]}"
check "game logic includes the JSON library" '#include\s*[<"]nlohmann/' "${game_dirs[@]}"
check "platform headers include the engine" '#include\s*[<"](\.\./)*engine/' "$root/platform"
check "platform headers include the game" "#include\\s*[<\"](\\.\\./)*($game_pattern)/" "$root/platform"
check "platform headers include the JSON library" '#include\s*[<"]nlohmann/' "$root/platform"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
