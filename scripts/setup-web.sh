#!/usr/bin/env bash
# The browser build's set-up: installs the Debian packages it needs (only those missing), then puts
# the sources of the libraries that have no browser port (SQLite, Recast/Detour, SDL2) from their
# Debian source packages into DEPS/src, and links the header-only libraries (JSON, fmt, CLI11, stb)
# from their Debian packages into DEPS/include. The source packages are fetched with a private apt
# state under DEPS, whose deb-src entries are derived from the machine's own Debian entries: the
# machine's apt configuration is not changed. Usage: scripts/setup-web.sh [DEPS] (build-web/deps).
set -euo pipefail
cd "$(dirname "$0")/.."
deps=$(realpath -m "${1:-build-web/deps}")

packages=(emscripten node-acorn tcl dpkg-dev xz-utils chromium fonts-dejavu-core
          nlohmann-json3-dev libfmt-dev libcli11-dev libstb-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
  echo "Installing missing packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -q
  "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

mkdir -p "$deps/src" "$deps/include"
for h in nlohmann fmt CLI; do ln -sfn "/usr/include/$h" "$deps/include/$h"; done
for h in stb_image.h stb_image_write.h stb_truetype.h stb_perlin.h stb_vorbis.c; do
  [ -e "/usr/include/stb/$h" ] && ln -sfn "/usr/include/stb/$h" "$deps/include/$h"
done

# Already unpacked and built: nothing to do.
if [ -f "$deps/src/sqlite/sqlite3.c" ] && [ -d "$deps/src/recast/Detour" ] && [ -d "$deps/src/sdl2/src" ]; then
  exit 0
fi

# A private apt state: deb-src twins of the machine's Debian entries (deb822 and one-line forms).
apt_dir="$deps/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts"
: > "$apt_dir/sources.list"
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  sed -e 's/^Types:.*\bdeb\b.*$/Types: deb-src/' "$f" > "$apt_dir/parts/$(basename "$f")"
done
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] || continue
  grep -E '^\s*deb\s' "$f" | sed -E 's/^\s*deb\s/deb-src /' >> "$apt_dir/sources.list" || true
done
apt_opts=(-o Dir::State="$apt_dir" -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache"
          -o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts="$apt_dir/parts"
          -o APT::Sandbox::User=root -o Debug::NoLocking=1)
apt-get "${apt_opts[@]}" update -q
work="$deps/work"
rm -rf "$work"; mkdir -p "$work"
(cd "$work" && apt-get "${apt_opts[@]}" source --download-only recastnavigation sqlite3 libsdl2)
for dsc in "$work"/*.dsc; do (cd "$work" && dpkg-source --no-check -x "$(basename "$dsc")" >/dev/null); done

rm -rf "$deps/src/recast" "$deps/src/sdl2" "$deps/src/sqlite"
mv "$work"/recastnavigation-*/ "$deps/src/recast"
mv "$work"/libsdl2-*/ "$deps/src/sdl2"
# SQLite's amalgamation is made from its source tree by its own build (tclsh does the work).
sqlite_src=$(ls -d "$work"/sqlite3-*/)
mkdir -p "$work/sqlite-build" "$deps/src/sqlite"
(cd "$work/sqlite-build" && "$sqlite_src/configure" --disable-tcl >/dev/null && make sqlite3.c >/dev/null)
cp "$work/sqlite-build/sqlite3.c" "$work/sqlite-build/sqlite3.h" "$deps/src/sqlite/"
rm -rf "$work"
echo "setup-web: library sources in $deps/src"
