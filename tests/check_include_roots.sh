#!/usr/bin/env bash
# Each layer's include roots offer only what it may see: a header of a layer it may not include
# does not compile from its roots. Compiles one-line files with each layer's roots.
set -u
cxx=$1 api=$2 game=$3 engine=$4 play=$5
passed=0 failed=0
try() {  # EXPECT(ok|fails) WHAT HEADER ROOTS...
  local expect=$1 what=$2 header=$3; shift 3
  local flags=() r
  for r in "$@"; do flags+=(-I"$r"); done
  if echo "#include \"$header\"" | "$cxx" -std=c++20 -fsyntax-only "${flags[@]}" -x c++ - 2>/dev/null; then got=ok; else got=fails; fi
  if [ "$got" = "$expect" ]; then passed=$((passed + 1)); else echo "FAIL $what: including $header $got"; failed=$((failed + 1)); fi
}
try ok    "the game sees the API"        nw/Component.h            "$api" "$game"
try ok    "the game sees itself"         levels/Level.h            "$api" "$game"
try fails "the game sees the engine"     engine/core/Engine.h      "$api" "$game"
try fails "the game sees the codecs"     engine/reflect/Codecs.h   "$api" "$game"
try fails "the game sees play"           play/bot/Bot.h            "$api" "$game"
try ok    "the engine sees the API"      nw/Component.h            "$api" "$engine"
try ok    "the engine sees itself"       engine/core/Engine.h      "$api" "$engine"
try fails "the engine sees the game"     levels/Level.h            "$api" "$engine"
try fails "the engine sees play"         play/bot/Bot.h            "$api" "$engine"
try ok    "play sees the game"           levels/Level.h            "$api" "$game" "$engine" "$play"
try ok    "play sees the engine"         engine/core/Engine.h      "$api" "$game" "$engine" "$play"
try ok    "play sees itself"             play/bot/Bot.h            "$api" "$game" "$engine" "$play"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
