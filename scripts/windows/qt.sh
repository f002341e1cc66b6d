#!/usr/bin/env bash
# Builds the Qt that the Windows build of Torvale links against, from Debian's own Qt source,
# with Debian's MinGW-w64 compilers and the host's Qt tools, and installs it into a cache folder
# outside the tree, keyed by version ($TORVALE_QT_WIN, by default
# ~/.cache/torvale/qt-6.4.2-mingw64). A second run finds it there and does nothing.
#
# Only what Torvale uses is built: Core, Gui, Widgets, PrintSupport, Sql with SQLite, Test; the
# windows, offscreen and minimal platform plugins, the Windows print support, the image formats.
# Debian's source leaves out Qt's bundled SQLite and wintab: SQLite is built from Debian's own
# sqlite3 source (its amalgamation goes where Qt looks for it), and tablets are configured out.
# Qt is built with ICU, from Debian's icu source, as Debian's own Qt is: the program's files are
# in Windows-1252 and RTF files name many code pages, which Qt converts through ICU alone (a Qt
# without it knows only UTF and Latin-1). ICU's build tools are built for the host first.
set -euo pipefail
source "$(dirname "$0")/common.sh"

if [ -f "$TORVALE_QT_WIN/.torvale-complete" ]; then
  echo "qt.sh: Qt $TORVALE_QT_VERSION for Windows is ready in $TORVALE_QT_WIN"
  exit 0
fi
started=$SECONDS

need_packages "${WINDOWS_BUILD_PACKAGES[@]}" build-essential dpkg-dev tcl xz-utils ca-certificates

# Debian's source packages: a deb-src entry for each deb entry of the system's own lists.
if ! apt-cache showsrc qt6-base 2>/dev/null | grep -q "^Version: $TORVALE_QT_VERSION"; then
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  src_list=/etc/apt/sources.list.d/torvale-deb-src.sources
  tmp=$(mktemp)
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && [ "$f" != "$src_list" ] || continue
    # Each stanza that lists plain binary packages, again for sources.
    awk 'BEGIN { RS=""; ORS="\n\n" }
         /Types:[^\n]*deb/ && /URIs:[^\n]*debian/ {
           gsub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$f" >>"$tmp"
  done
  # One-line style lists, the older form.
  tmp_list=$(mktemp)
  cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
    sed -n 's/^deb \(.*debian.*\)$/deb-src \1/p' >"$tmp_list" || true
  if [ -s "$tmp_list" ]; then
    "${sudo[@]}" install -m 644 "$tmp_list" /etc/apt/sources.list.d/torvale-deb-src.list
  fi
  if [ ! -s "$tmp" ] && [ ! -s "$tmp_list" ]; then
    echo "qt.sh: no Debian entry in the system's package lists to take sources from" >&2
    exit 1
  fi
  [ -s "$tmp" ] && "${sudo[@]}" install -m 644 "$tmp" "$src_list"
  rm -f "$tmp" "$tmp_list"
  "${sudo[@]}" apt-get update -qq
fi
work=$TORVALE_CACHE/qt-$TORVALE_QT_VERSION-mingw64-work
rm -rf "$work"
mkdir -p "$work"
cd "$work"
echo "qt.sh: fetching the sources of qt6-base, sqlite3 and icu through apt"
apt-get source --download-only qt6-base sqlite3 icu >fetch.log 2>&1 || { cat fetch.log; exit 1; }
dpkg-source --no-check -x qt6-base_*.dsc qtbase >/dev/null
dpkg-source --no-check -x sqlite3_*.dsc sqlite >/dev/null
dpkg-source --no-check -x icu_*.dsc icu >/dev/null

echo "qt.sh: making SQLite's amalgamation"
(cd sqlite && ./configure --disable-tcl >configure.log 2>&1 && make sqlite3.c >make.log 2>&1) ||
  { tail -n 30 sqlite/configure.log sqlite/make.log; exit 1; }
mkdir -p qtbase/src/3rdparty/sqlite
cp sqlite/sqlite3.c sqlite/sqlite3.h qtbase/src/3rdparty/sqlite/

# The toolchain file goes with the Qt it built: Qt's own toolchain file chains it by path.
mkdir -p "$TORVALE_QT_WIN"
cp "$TORVALE_ROOT/scripts/windows/mingw64.cmake" "$TORVALE_QT_WIN/mingw64.cmake"

echo "qt.sh: building ICU, for the host's build tools, then for Windows"
icu_options=(--disable-tests --disable-samples --disable-extras --disable-icuio --disable-layoutex)
mkdir -p icu/source/host icu/source/win
(cd icu/source/host && ../configure "${icu_options[@]}" >configure.log 2>&1 && make -j"$(nproc)" >make.log 2>&1) ||
  { tail -n 30 icu/source/host/configure.log icu/source/host/make.log; exit 1; }
(cd icu/source/win && ../configure --host=x86_64-w64-mingw32 --with-cross-build="$work/icu/source/host" \
   --prefix="$TORVALE_QT_WIN" "${icu_options[@]}" --disable-tools \
   CC=x86_64-w64-mingw32-gcc-posix CXX=x86_64-w64-mingw32-g++-posix >configure.log 2>&1 &&
 make -j"$(nproc)" >make.log 2>&1 && make install >install.log 2>&1) ||
  { tail -n 30 icu/source/win/configure.log icu/source/win/make.log; exit 1; }

mkdir build
cd build
echo "qt.sh: configuring"
../qtbase/configure -release -prefix "$TORVALE_QT_WIN" -platform win32-g++ -qt-host-path /usr \
  -nomake tests -nomake examples \
  -no-opengl -no-dbus -no-feature-vulkan -no-feature-tabletevent \
  -no-feature-network -no-feature-concurrent -no-feature-xml \
  -no-feature-sql-mysql -no-feature-sql-psql -no-feature-sql-odbc -no-feature-sql-ibase \
  -no-feature-sql-oci -no-feature-sql-db2 -sql-sqlite -qt-sqlite \
  -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre -icu \
  -- -DCMAKE_TOOLCHAIN_FILE="$TORVALE_QT_WIN/mingw64.cmake" -DICU_ROOT="$TORVALE_QT_WIN" \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -GNinja >configure.log 2>&1 ||
  { tail -n 60 configure.log; exit 1; }
echo "qt.sh: building (about 1 000 steps)"
ninja -j"$(nproc)" >build.log 2>&1 || { tail -n 60 build.log; exit 1; }
ninja install >install.log 2>&1 || { tail -n 30 install.log; exit 1; }

cd "$TORVALE_CACHE"
rm -rf "$work"
echo "built in $((SECONDS - started)) s on $(nproc) cores" >"$TORVALE_QT_WIN/.torvale-complete"
echo "qt.sh: Qt $TORVALE_QT_VERSION for Windows built in $((SECONDS - started)) s, in $TORVALE_QT_WIN"
