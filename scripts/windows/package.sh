#!/usr/bin/env bash
# Packs the Windows build (build-windows/win, made by build.sh) into what a Windows user gets, in
# build-windows/packages:
#   Torvale-<version>-win64.exe   the installer (NSIS, for the user alone, in French)
#   Torvale-<version>-win64.zip   the same folder, to unpack anywhere
# then checks that this folder starts on a Windows with nothing else installed: every DLL that a
# program or a plugin in it imports is in the folder or is one of Windows' own.
set -euo pipefail
source "$(dirname "$0")/common.sh"
need_packages nsis zip unzip binutils-mingw-w64-x86-64

out=$TORVALE_ROOT/build-windows
packages=$out/packages
rm -rf "$packages"
mkdir -p "$packages"
(cd "$out/win" && cpack -G ZIP -B "$packages" >"$packages/cpack-zip.log" && cpack -G NSIS -B "$packages" >"$packages/cpack-nsis.log") ||
  { cat "$packages"/cpack-*.log; exit 1; }
rm -rf "$packages/_CPack_Packages"

zip=$(ls "$packages"/Torvale-*-win64.zip)
installer=$(ls "$packages"/Torvale-*-win64.exe)
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
unzip -q "$zip" -d "$folder"
top=$(ls "$folder")

# Windows' own DLLs: those every Windows 10 and 11 has in its system folder.
system_dlls=$TORVALE_ROOT/packaging/windows/system-dlls.txt
missing=0
checked=0
declare -A present=()
while IFS= read -r -d '' f; do present[$(basename "${f,,}")]=1; done < <(find "$folder/$top" -iname '*.dll' -print0)
while IFS= read -r -d '' f; do
  checked=$((checked + 1))
  while read -r dll; do
    lower=${dll,,}
    [ -n "${present[$lower]:-}" ] && continue
    grep -qixF "$lower" "$system_dlls" && continue
    echo "package.sh: ${f#"$folder/$top/"} imports $dll, which is neither in the folder nor a part of Windows" >&2
    missing=$((missing + 1))
  done < <(x86_64-w64-mingw32-objdump -p "$f" | sed -n 's/^\s*DLL Name: //p')
done < <(find "$folder/$top" \( -iname '*.exe' -o -iname '*.dll' \) -print0)
if [ "$missing" -ne 0 ]; then
  echo "package.sh: $missing import(s) missing" >&2
  exit 1
fi
echo "package.sh: the imports of $checked programs and libraries are all in the folder or in Windows"
printf 'package.sh: %s, %s bytes\n' "$(basename "$installer")" "$(stat -c %s "$installer")"
printf 'package.sh: %s, %s bytes (%s bytes unpacked)\n' "$(basename "$zip")" "$(stat -c %s "$zip")" \
  "$(du -sb "$folder/$top" | cut -f1)"
