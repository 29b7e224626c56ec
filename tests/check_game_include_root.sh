#!/usr/bin/env bash
# The game's include root offers platform/ and the game's folders, not engine/: an engine include
# in a game file does not compile. Compiles two one-line files with the game's include root.
set -u
cxx=$1 include=$2
ok() { echo "$1" | "$cxx" -std=c++20 -fsyntax-only -I"$include" -x c++ - 2>/dev/null; }
failed=0
if ! ok '#include "platform/Component.h"'; then echo "FAIL a platform header does not compile from the game"; failed=1; fi
if ok '#include "engine/core/Engine.h"'; then echo "FAIL an engine header compiles from the game"; failed=1; fi
if ok '#include "engine/reflect/Codecs.h"'; then echo "FAIL the codecs compile from the game"; failed=1; fi
echo "$((3 - failed)) passed, $failed failed"
exit $failed
