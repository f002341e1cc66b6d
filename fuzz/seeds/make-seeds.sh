#!/usr/bin/env bash
# Makes the RTF fuzz seeds in ../corpus/rtf from the documents that documents.py writes (fixed
# seed, so the same documents every time): each HTML page converted by LibreOffice Writer
# (lo-NNN.rtf), each Markdown file converted by pandoc (pandoc-NNN.rtf), and one Markdown file in
# three made a .docx by pandoc and converted by LibreOffice (docx-NNN.rtf). Needs the Debian
# packages libreoffice-writer-nogui and pandoc; the fuzz targets only read the files made here.
#   make-seeds.sh [COUNT]   COUNT documents of each kind (default 100)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
corpus="$here/../corpus/rtf"
count=${1:-100}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$here/documents.py" "$work/src" "$count"
cd "$work"
mkdir lo docx
soffice --headless --infilter="HTML (StarWriter)" --convert-to rtf --outdir lo src/*.html >/dev/null 2>&1
for md in src/*.md; do
  n=$(basename "$md" .md); n=${n#doc}
  pandoc -s "$md" -o "$corpus/pandoc-$n.rtf"
  if (( 10#$n % 3 == 0 )); then pandoc -s "$md" -o "docx/docx-$n.docx"; fi
done
soffice --headless --convert-to rtf --outdir docx docx/*.docx >/dev/null 2>&1
for f in lo/*.rtf; do n=$(basename "$f" .rtf); cp "$f" "$corpus/lo-${n#doc}.rtf"; done
cp docx/*.rtf "$corpus/"
