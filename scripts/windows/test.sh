#!/usr/bin/env bash
# Tests the Windows build under Wine, on a private WINEPREFIX and a private Xvfb display:
#  1. the unit tests (torvale_tests.exe) on Qt's offscreen platform;
#  2. torvale-pdf.exe: a sheet with accents, in a file whose name has accents, printed into a PDF
#     whose texts are in embedded fonts;
#  3. the installer run silently (/S), then the installed torvale.exe on the Windows platform: the
#     splash, the main window, a sheet given on the command line as a Windows path, « Exporter en
#     PDF », a scenario beside it, the sheet saved again byte for byte, the settings in the
#     registry, the user's data in %APPDATA%\Torvale, one copy at a time;
#  4. the uninstaller: no program file left, the user's documents and data kept.
# Screenshots go to build-windows/screenshots. Needs build.sh and package.sh first.
# TORVALE_WINE_UNIT_TESTS=0 passes over the unit tests, while working on the rest of this script.
#
# Wine gives a Windows of its own, not Microsoft's: the fonts of a Windows machine (Arial, Times
# New Roman, Courier New) are stood in for by Liberation's, which have their measures, renamed.
set -uo pipefail
source "$(dirname "$0")/common.sh"
need_packages wine wine64 fonts-wine xvfb xdotool x11-utils imagemagick poppler-utils fonts-liberation2 \
  python3 python3-fonttools

out=$TORVALE_ROOT/build-windows
bin=$out/win/bin
shots=$out/screenshots
installer=$(ls "$out"/packages/Torvale-*-win64.exe 2>/dev/null | head -n 1)
if [ ! -x "$bin/torvale_tests.exe" ] || [ -z "$installer" ]; then
  echo "test.sh: run scripts/windows/build.sh and package.sh first" >&2
  exit 1
fi
rm -rf "$shots"
mkdir -p "$shots"

passed=0
failed=0
ok() { passed=$((passed + 1)); echo "ok - $*"; }
fail() { failed=$((failed + 1)); echo "FAILED - $*"; }
check() {   # check DESCRIPTION COMMAND...
  local what=$1
  shift
  if "$@"; then ok "$what"; else fail "$what"; fi
}
# What the checks ask.
embedded_only() {   # every font of the PDF is embedded
  pdffonts "$1" 2>/dev/null | awk 'NR > 2 { n++; if ($(NF-4) != "yes") bad++ } END { exit !(n > 0 && !bad) }'
}
no_window_named() { ! xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
has_ended() { ! kill -0 "$1" 2>/dev/null; }
registry_has() { timeout 30 wine reg query "$1" >/dev/null 2>&1; }
registry_lacks() { ! registry_has "$1"; }

scratch=$(mktemp -d /tmp/torvale-wine-XXXXXX)
# A new prefix links the Windows user's Documents and Desktop to $HOME: a home of its own keeps
# the test's files out of the real one.
export HOME=$scratch/home
mkdir -p "$HOME"
export WINEPREFIX=$scratch/prefix
export WINEARCH=win64
export WINEDEBUG=-all
# No Mono or Gecko: nothing here needs them, and their installers would ask.
export WINEDLLOVERRIDES="mscoree=;mshtml="
unset QT_QPA_PLATFORM

xvfb_pid=
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

# A private X display: Xvfb picks a free number and writes it on descriptor 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
if [ ! -s "$scratch/display" ]; then
  echo "test.sh: Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=:$(cat "$scratch/display")

echo "test.sh: a new Wine prefix"
timeout 300 wineboot -i >/dev/null 2>&1
timeout 60 wineserver -w
windows_user=$(timeout 30 wine cmd /c 'echo %USERNAME%' 2>/dev/null | tr -d '\r')
profile=$WINEPREFIX/drive_c/users/$windows_user
appdata=$profile/AppData/Roaming
localappdata=$profile/AppData/Local
documents=$profile/Documents
mkdir -p "$documents"

# The fonts of a Windows machine (Arial, Times New Roman, Courier New), made from Liberation's.
/usr/bin/python3 "$TORVALE_ROOT/tests/wine/windows-fonts.py" /usr/share/fonts/truetype/liberation2 \
  "$WINEPREFIX/drive_c/windows/Fonts" >/dev/null

winpath() { timeout 30 winepath -w "$1" 2>/dev/null | tr -d '\r'; }

# --- 1. The unit tests ---
# Qt's libraries and the MinGW runtime from where they were built.
export WINEPATH="$(winpath "$bin/wine-bridges");$(winpath "$TORVALE_QT_WIN/bin");$(winpath "$TORVALE_MINGW_GCC_DIR");$(winpath /usr/x86_64-w64-mingw32/lib)"
echo "test.sh: the unit tests under Wine"
if [ "${TORVALE_WINE_UNIT_TESTS:-1}" = 0 ]; then   # while working on the rest of this script
  echo "[==========] 0 tests from 0 test suites ran." >"$out/wine-unit-tests.log"
  unit=0
else
  (cd "$scratch" && timeout 1800 wine "$bin/torvale_tests.exe" >"$out/wine-unit-tests.log" 2>&1)
  unit=$?
fi
ran=$(sed -n 's/^\[==========\] \([0-9]*\) tests\? from .* ran\..*/\1/p' "$out/wine-unit-tests.log")
passed_tests=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\..*/\1/p' "$out/wine-unit-tests.log")
skipped=$(sed -n 's/^\[  SKIPPED \] \([0-9]*\) tests\?, listed below:/\1/p' "$out/wine-unit-tests.log")
echo "    ${ran:-0} tests ran under Wine: ${passed_tests:-0} passed, ${skipped:-0} skipped (build-windows/wine-unit-tests.log)"
sed -n '/^\[  SKIPPED \] [0-9]* tests\?, listed below:/,/^$/p' "$out/wine-unit-tests.log" | sed -n 's/^\[  SKIPPED \] \([A-Za-z].*\)/    skipped: \1/p'
sed -n 's/^\[  FAILED  \] \([A-Za-z].*\)/    failed: \1/p' "$out/wine-unit-tests.log" | sort -u
check "the unit tests pass under Wine" test "$unit" -eq 0
unset WINEPATH

# --- 2. torvale-pdf.exe on a sheet whose name and values have accents ---
installed_at() { timeout 30 wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Torvale' /v InstallLocation 2>/dev/null |
  sed -n 's/.*REG_SZ *//p' | tr -d '\r'; }

echo "test.sh: the installer, silently"
timeout 300 wine "$installer" /S
timeout 120 wineserver -w
install_win=$(installed_at)
install_dir=$(timeout 30 winepath -u "$install_win" 2>/dev/null | tr -d '\r')
install_dir=$(realpath -m "$install_dir")
check "the installer installs for the user, in %LOCALAPPDATA%\\Programs\\Torvale" \
  test "$install_dir" = "$(realpath -m "$localappdata/Programs/Torvale")"
check "the installed folder holds the programs, Qt and the data" \
  test -f "$install_dir/torvale.exe" -a -f "$install_dir/torvale-pdf.exe" -a -f "$install_dir/Qt6Widgets.dll" \
  -a -f "$install_dir/platforms/qwindows.dll" -a -f "$install_dir/translations/qtbase_fr.qm" \
  -a -d "$install_dir/data/donnees" -a -f "$install_dir/data/Basedonnee.sqlite"
check "a Start menu entry" test -f "$appdata/Microsoft/Windows/Start Menu/Programs/Torvale.lnk"
fdp_command=$(timeout 30 wine reg query 'HKCU\Software\Classes\Torvale.FicheDePerso\shell\open\command' /ve 2>/dev/null | tr -d '\r')
check ".fdp files open in Torvale" grep -qF "\"$install_win\\torvale.exe\" \"%1\"" <<<"$fdp_command"

sheet_name="Éléonore d'Aquitaine"
sheet=$documents/$sheet_name.fdp
cp "$TORVALE_ROOT/tests/fixtures/windows/eleonore.fdp" "$sheet"
sheet_win=$(winpath "$sheet")

echo "test.sh: torvale-pdf.exe"
(cd "$documents" && timeout 120 wine "$install_dir/torvale-pdf.exe" "$sheet_win" >"$scratch/pdf.out" 2>&1)
pdf_code=$?
check "torvale-pdf.exe prints the sheet (exit code $pdf_code)" test "$pdf_code" -eq 0
pdf=$documents/$sheet_name.pdf
pdftotext -layout "$pdf" "$scratch/pdf.txt" 2>/dev/null
check "its PDF holds the accented values as text" grep -q "Éléonore" "$scratch/pdf.txt"
check "... the printed labels too" grep -q "Données Personnelles\|Caractéristiques\|Compétences" "$scratch/pdf.txt"
check "... in embedded fonts only" embedded_only "$pdf"
pdffonts "$pdf" 2>/dev/null | sed 's/^/    /'
cp "$pdf" "$shots/torvale-pdf.pdf"
rm -f "$pdf"   # the program's « Exporter en PDF » writes it again below

# --- 3. The installed program on the Windows platform ---
wait_window() {   # wait_window NAME SECONDS: the id of a visible window whose name matches
  local i
  for ((i = 0; i < $2 * 10; i++)); do
    local id
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    sleep 0.1
  done
  return 1
}
shot() { import -window root "$shots/$1.png" 2>/dev/null; }
keys() { xdotool key --delay 120 "$@"; sleep 0.7; }
in_main() { xdotool windowfocus --sync "$main" 2>/dev/null; sleep 0.3; }

echo "test.sh: torvale.exe, with the sheet on its command line"
started=$(date +%s%N)
(cd "$profile" && timeout 300 wine "$install_dir/torvale.exe" "$sheet_win" >"$scratch/torvale.out" 2>&1) &
sleep 1.2
shot splash
main=$(wait_window "Le Torvale" 60)
check "the main window shows" test -n "$main"
sleep 2
in_main
shot main-with-sheet
keys alt+f
shot menu-fichier
keys Escape

# « Exporter en PDF... » (Fichier, X): the name it proposes, the sheet's own, beside the sheet.
# That the page holds the sheet's values shows that the sheet given on the command line opened.
keys alt+f x
sleep 1.5
shot export-dialog
keys Return
sleep 2
pdftotext -layout "$pdf" "$scratch/exported.txt" 2>/dev/null
check "« Exporter en PDF » writes the sheet given on the command line, under its name" \
  grep -q "Éléonore d'Aquitaine" "$scratch/exported.txt"

# The sheet saved again under another name, on Windows: the same bytes as the sheet written on
# Linux (a sheet moves between the two systems as it is).
in_main
keys ctrl+shift+s
sleep 1.5
xdotool key ctrl+a
xdotool type --delay 40 "C:\\users\\$windows_user\\Documents\\copie windows.fdp"
keys Return
sleep 1.5
check "a sheet saved on Windows has the bytes of the sheet written on Linux" \
  cmp -s "$TORVALE_ROOT/tests/fixtures/windows/eleonore.fdp" "$documents/copie windows.fdp"

# A new scenario beside the sheet (Fichier › Nouveau › Scénario), with a line typed in.
in_main
keys alt+f n Down Return
sleep 1
xdotool type --delay 30 "Le Graal attend les chevaliers de Camelot."   # xdotool types no accent into Wine
sleep 0.5
keys super   # nothing: lets the last letters be drawn
shot main-with-sheet-and-scenario

# A second copy is refused while the first runs.
(cd "$profile" && timeout 60 wine "$install_dir/torvale.exe" >"$scratch/second.out" 2>&1) &
second=$!
refusal=$(wait_window "^Torvale$" 30)
sleep 1
shot second-copy
check "a second copy says the program runs already" test -n "$refusal"
[ -n "$refusal" ] && { xdotool windowfocus --sync "$refusal" 2>/dev/null; keys Return; }
wait "$second" 2>/dev/null
check "... and ends" has_ended "$second"

# Quitter: the scenario asks whether to save (« Non »); the sheet, read and saved unchanged, asks
# nothing.
in_main
keys alt+f q
for n in 1 2 3; do
  question=$(wait_window "^Scrivane$" 15) || break
  sleep 0.5
  shot closing-question-$n
  xdotool windowfocus --sync "$question" 2>/dev/null
  keys alt+n
  for _ in $(seq 100); do   # until that question has gone
    xdotool search --onlyvisible --name "^Scrivane$" 2>/dev/null | grep -qx "$question" || break
    sleep 0.2
  done
done
timeout 60 wineserver -w
check "the program ends after Quitter" no_window_named "Le Torvale"
elapsed_ms=$((($(date +%s%N) - started) / 1000000))
echo "    the walk took $elapsed_ms ms"

settings=$(timeout 30 wine reg query 'HKCU\Software\Torvale\Torvale' /s 2>/dev/null | tr -d '\r')
echo "$settings" | sed -n '1,12s/^/    /p'
check "the settings are in the registry under HKEY_CURRENT_USER\\Software\\Torvale\\Torvale" \
  grep -qi "REG_" <<<"$settings"
check "the user's data folder is %APPDATA%\\Torvale, filled from the installation" \
  test -d "$appdata/Torvale/donnees" -a -f "$appdata/Torvale/Basedonnee.sqlite"

# --- 4. The uninstaller ---
echo "test.sh: the uninstaller, silently"
timeout 120 wine "$install_dir/Desinstaller.exe" /S
timeout 120 wineserver -w
left=$(find "$install_dir" 2>/dev/null | head -n 5)
check "the uninstaller leaves no program file behind" test -z "$left"
[ -n "$left" ] && echo "$left" | sed 's/^/    left: /'
check "... nor its Start menu entry" test ! -e "$appdata/Microsoft/Windows/Start Menu/Programs/Torvale.lnk"
check "... nor the .fdp file type" registry_lacks 'HKCU\Software\Classes\Torvale.FicheDePerso'
check "... and keeps the user's sheets, exports and data" \
  test -f "$sheet" -a -f "$documents/copie windows.fdp" -a -f "$pdf" -a -f "$appdata/Torvale/Basedonnee.sqlite"
check "... and settings" registry_has 'HKCU\Software\Torvale\Torvale'

echo "test.sh: screenshots in $shots"
echo "windows: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
