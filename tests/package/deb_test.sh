#!/usr/bin/env bash
# The Debian package, end to end: builds it from a build folder (cpack -G DEB), installs it with
# its dependencies (apt-get install ./torvale_*.deb), then, with a fresh home folder on a private
# X display (Xvfb), starts the installed program as the desktop entry says and checks:
#  - the main window shows;
#  - the user's data folder is filled from the installed share/torvale;
#  - nothing is written beside the executable, and the installed files stay as packaged;
#  - a second start keeps a list file the user edited, and opens the sheet given on its command
#    line: Save (Fichier › Enregistrer, typed with xdotool) writes it back in the home folder,
#    and the installed torvale-pdf reads it back.
# The package is removed at the end (apt-get remove), whatever happened. Every wait is bounded.
#
#   bash tests/package/deb_test.sh BUILD_FOLDER
#
# BUILD_FOLDER: a Release or RelWithDebInfo build without sanitizers. Needs root or sudo, and
# the packages xvfb, xdotool, x11-utils, dpkg-dev, desktop-file-utils, libxml2-utils,
# poppler-utils (scripts/deps.sh installs them).
set -Eeuo pipefail
trap 'echo "deb_test: FAILED: \`$BASH_COMMAND\` (line $LINENO) gave status $?" >&2' ERR

if [ $# -ne 1 ] || [ ! -f "$1/CMakeCache.txt" ]; then
  echo "usage: $0 BUILD_FOLDER (a configured and built CMake build folder)" >&2
  exit 2
fi
build=$(realpath "$1")

say() { echo "deb_test: $*"; }
fail() {
  echo "deb_test: FAILED: $*" >&2
  if [ -n "${program_pid:-}" ]; then
    kill -0 "$program_pid" 2>/dev/null && echo "  the program still runs" >&2 || echo "  the program has ended" >&2
    echo "  windows shown:" $(xdotool search --onlyvisible --name '.' getwindowname %@ 2>/dev/null | sed 's/^/«/; s/$/»/') >&2
  fi
  if [ -s "${work:-}/program.log" ]; then
    echo "  the program's output:" >&2
    sed 's/^/    /' "$work/program.log" >&2
  fi
  exit 1
}
# check DESCRIPTION COMMAND...: runs the command, says ok or stops the test.
check() {
  local what=$1
  shift
  if "$@"; then
    echo "  ok: $what"
  else
    fail "$what"
  fi
}
# wait_for SECONDS DESCRIPTION COMMAND...: runs the command every tenth of a second until it
# succeeds; fails the test after the given seconds.
wait_for() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@" >/dev/null 2>&1; do
    if [ $SECONDS -ge $deadline ]; then
      fail "$what (waited ${seconds} s)"
    fi
    sleep 0.1
  done
  echo "  ok: $what"
}

cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
case "$(cache_value CMAKE_BUILD_TYPE)" in
  Release | RelWithDebInfo | MinSizeRel) ;;
  *) fail "$build is a $(cache_value CMAKE_BUILD_TYPE) build: the package is made from a Release or RelWithDebInfo build" ;;
esac
[ "$(cache_value TORVALE_SANITIZE)" = ON ] && fail "$build is built with sanitizers: the package needs a build without"

if [ "$(id -u)" -eq 0 ]; then SUDO=(); else SUDO=(sudo); fi
if dpkg-query -W -f='${Status}' torvale 2>/dev/null | grep -q 'install ok installed'; then
  fail "a torvale package is installed already: this test installs and removes its own (apt-get remove torvale first)"
fi
for tool in cpack dpkg-shlibdeps Xvfb xdotool xwininfo desktop-file-validate xmllint pdftotext; do
  command -v "$tool" >/dev/null || fail "$tool is missing (bash scripts/deps.sh installs it)"
done

work=$(mktemp -d)
chmod 755 "$work"
installed=no
xvfb_pid=
program_pid=
cleanup() {
  local status=$?
  set +e   # every step of the cleanup runs, whatever the one before gave
  trap - ERR
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  if [ "$installed" = yes ]; then
    say "removing the package"
    "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq -o DPkg::Lock::Timeout=120 torvale >/dev/null ||
      echo "deb_test: could not remove the package: apt-get remove torvale" >&2
  fi
  rm -rf "$work"
  if [ $status -eq 0 ]; then say "passed"; fi
  exit $status
}
trap cleanup EXIT

# --- The package ---
say "building the package from $build"
cmake --build "$build" -j2 --target torvale torvale-pdf torvale_install_database >/dev/null
(cd "$build" && cpack -G DEB -B "$work/package" >"$work/cpack.log" 2>&1) || {
  cat "$work/cpack.log" >&2
  fail "cpack -G DEB"
}
deb=$(find "$work/package" -maxdepth 1 -name 'torvale_*.deb' | head -n 1)
check "cpack made $(basename "${deb:-no .deb}")" test -n "$deb"
field() { dpkg-deb -f "$deb" "$1"; }
say "Package: $(field Package) $(field Version) $(field Architecture), Section: $(field Section)"
say "Maintainer: $(field Maintainer)"
say "Depends: $(field Depends)"
say "Recommends: $(field Recommends)"
check "the section is games" test "$(field Section)" = games
depends=", $(field Depends | sed 's/ *([^)]*)//g; s/ *, */, /g'),"
depends_on() { [[ "$depends" == *", $1,"* ]]; }
check "the package depends on libqt6sql6-sqlite and fonts-liberation2" \
  eval 'depends_on libqt6sql6-sqlite && depends_on fonts-liberation2'
# What Qt loads as a plugin at run time is not linked: its package must be declared all the same.
for plugin in platforms/libqxcb.so sqldrivers/libqsqlite.so printsupport/libcupsprintersupport.so; do
  owner=$(dpkg -S "*/qt6/plugins/$plugin" 2>/dev/null | head -n 1 | cut -d: -f1)
  check "the plugin $plugin comes with ${owner:-no package}, a dependency" eval '[ -n "$owner" ] && depends_on "$owner"'
done
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/contents"
for f in /usr/bin/torvale /usr/bin/torvale-pdf /usr/share/torvale/Basedonnee.sqlite \
  /usr/share/torvale/donnees/rencontres.korv /usr/share/torvale/donnees/evenements.korv \
  /usr/share/torvale/images/blanc.bmp /usr/share/applications/torvale.desktop \
  /usr/share/mime/packages/torvale.xml /usr/share/icons/hicolor/scalable/apps/torvale.svg; do
  check "the package holds $f" grep -qxF "$f" "$work/contents"
done

# --- Installation ---
say "installing $(basename "$deb") with apt-get"
installed=yes
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=120 "$deb" >"$work/apt.log" 2>&1 || {
  cat "$work/apt.log" >&2
  fail "apt-get install $deb"
}
check "dpkg lists torvale as installed" eval "dpkg-query -W -f='\${Status}' torvale | grep -q 'install ok installed'"
desktop=/usr/share/applications/torvale.desktop
check "desktop-file-validate accepts $desktop" desktop-file-validate "$desktop"
check "the MIME description is well-formed XML" xmllint --noout /usr/share/mime/packages/torvale.xml
if dpkg-query -W -f='${Status}' shared-mime-info 2>/dev/null | grep -q 'install ok installed'; then
  check "the MIME database knows application/x-torvale-fdp (update-mime-database ran)" \
    test -f /usr/share/mime/application/x-torvale-fdp.xml
  check "*.fdp names application/x-torvale-fdp" grep -q '^application/x-torvale-fdp:\*\.fdp$' /usr/share/mime/globs
else
  say "shared-mime-info is not installed: the MIME database is not checked"
fi
check "the desktop database offers torvale.desktop for .fdp files (update-desktop-database ran)" \
  grep -q '^application/x-torvale-fdp=.*torvale\.desktop' /usr/share/applications/mimeinfo.cache

exec_line=$(sed -n 's/^Exec=//p' "$desktop" | head -n 1)
command_line=${exec_line% %F}
check "the desktop entry starts '$exec_line'" test "$command_line" != "$exec_line"
read -r -a command <<<"$command_line"
check "'${command[0]}' is the installed /usr/bin/torvale" test "$(command -v "${command[0]}")" = /usr/bin/torvale

# --- The installed program, in a fresh home folder on a private display ---
home=$work/home
mkdir -p "$home" "$work/run" "$work/tmp"
chmod 700 "$work/run"
export HOME=$home XDG_RUNTIME_DIR=$work/run TMPDIR=$work/tmp
unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME QT_QPA_PLATFORM SESSION_MANAGER
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
wait_for 15 "Xvfb gives a display" test -s "$work/display"
export DISPLAY=":$(head -n 1 "$work/display")"

userdata=$home/.local/share/Torvale
bin_before=$(ls -A /usr/bin)
touch "$work/before-start"
sleep 1   # a file written from now on is newer than the mark

main_window() { xdotool search --onlyvisible --name '^ Le Torvale$' | head -n 1; }
# start ARGUMENTS...: starts the program as the desktop would and waits for its main window.
start() {
  (cd "$home" && exec timeout 300 "${command[@]}" "$@") >"$work/program.log" 2>&1 &
  program_pid=$!
  wait_for 60 "the main window shows" eval '[ -n "$(main_window)" ]'
  window=$(main_window)
  check "the program still runs" kill -0 "$program_pid"
}
# menu KEYS...: types Alt+F and the keys given in the main window (Fichier menu). The keys go
# through the keyboard (XTEST) to the focused window, not to a window by its id: the window may
# be gone before a key's release when the key ends the program.
menu() {
  xdotool windowfocus --sync "$window"
  xdotool key --clearmodifiers alt+f
  xdotool key --delay 100 "$@"
}
# quit [no]: Fichier › Quitter, then waits for the program to end. With "no", first answers Non
# to the question on a changed document (a sheet filled from its file counts as changed).
quit() {
  menu q
  if [ "${1:-}" = no ]; then
    wait_for 20 "closing asks whether to save the sheet" eval '[ -n "$(xdotool search --onlyvisible --name "^Scrivane$")" ]'
    local question
    question=$(xdotool search --onlyvisible --name '^Scrivane$' | head -n 1)
    xdotool windowfocus --sync "$question"
    xdotool key --clearmodifiers alt+n
  fi
  local deadline=$((SECONDS + 30))
  while kill -0 "$program_pid" 2>/dev/null; do
    [ $SECONDS -ge $deadline ] && fail "the program ends on Fichier › Quitter (waited 30 s)"
    sleep 0.1
  done
  wait "$program_pid" || fail "the program ends with status 0 (log: $(cat "$work/program.log"))"
  program_pid=
  echo "  ok: Fichier › Quitter ends the program"
}

say "first start"
start
# The folder is filled before the splash shows: every installed file has its copy.
same_as_installed() {
  local f
  while IFS= read -r f; do
    cmp -s "/usr/share/torvale/$f" "$userdata/$f" || return 1
  done < <(cd /usr/share/torvale && find . -type f | sed 's|^\./||')
}
check "$userdata holds a copy of every file of /usr/share/torvale" same_as_installed
quit
check "the settings are kept in ~/.config/Torvale/Torvale.conf" test -s "$home/.config/Torvale/Torvale.conf"

# The user edits a list and deletes a picture; a sheet waits in the home folder, written with
# LF line ends (the program reads them, and writes CR LF).
list=$userdata/donnees/rencontres.korv
printf 'Une rencontre du meneur\r\n' >>"$list"
cp "$list" "$work/edited-list"
rm "$userdata/images/blanc.bmp"
mkdir -p "$home/fiches"
sheet=$home/fiches/Gauvain.fdp
{
  echo "Gauvain"
  for _ in $(seq 2 14); do echo; done
  for _ in $(seq 15 27); do echo 10; done
  for _ in $(seq 28 162); do echo; done
  printf 'Label5\nArial\n0\n'
} >"$sheet"
check "the sheet written for the test has 165 lines" test "$(wc -l <"$sheet")" -eq 165
sed 's/$/\r/' "$sheet" >"$work/expected-sheet"

say "second start, with the sheet on the command line: ${command[*]} $sheet"
start "$sheet"
check "the edited list is kept as the user left it" cmp -s "$list" "$work/edited-list"
check "the deleted picture is copied again" cmp -s /usr/share/torvale/images/blanc.bmp "$userdata/images/blanc.bmp"
menu e
wait_for 20 "Fichier › Enregistrer writes the sheet back to $sheet" cmp -s "$sheet" "$work/expected-sheet"
# Read and saved, never changed: Quitter asks nothing.
quit

check "nothing new beside the executable in /usr/bin" test "$(find /usr/bin -maxdepth 1 -newer "$work/before-start" \
  -exec sh -c 'dpkg -S "$1" >/dev/null 2>&1 || echo "$1"' sh {} \;)" = ""
check "no folder donnees, images or database in /usr/bin" \
  eval '! ls -d /usr/bin/donnees /usr/bin/images /usr/bin/Basedonnee.sqlite 2>/dev/null | grep -q .'
check "/usr/bin lists the same names as before, besides packages' own" \
  test "$(comm -13 <(echo "$bin_before") <(ls -A /usr/bin) | while read -r f; do dpkg -S "/usr/bin/$f" >/dev/null 2>&1 || echo "$f"; done)" = ""
check "the installed files are as packaged (dpkg --verify)" test "$(dpkg --verify torvale)" = ""

say "reading the saved sheet back with the installed torvale-pdf"
torvale-pdf "$sheet" -o "$work/pdf" >"$work/pdf.log" 2>&1 || {
  cat "$work/pdf.log" >&2
  fail "torvale-pdf $sheet"
}
check "torvale-pdf prints Gauvain.pdf" test -s "$work/pdf/Gauvain.pdf"
check "the printed sheet names Gauvain" eval 'pdftotext "$work/pdf/Gauvain.pdf" - | grep -q Gauvain'
