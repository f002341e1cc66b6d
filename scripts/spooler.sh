#!/usr/bin/env bash
# A private print spooler for the end-to-end printing test: a cupsd of its own, listening on a
# socket in FOLDER, whose default printer "PDF" writes every job as a PDF file (cups-pdf) and keeps
# the text of the pages as text (the pdftocairo renderer; Ghostscript's turns it into pictures of
# letters). It touches neither the system's spooler nor its configuration, and it stops by itself
# after SPOOLER_LIFETIME seconds (300 by default) should nobody stop it.
#
#   spooler.sh start FOLDER   prints CUPS_SERVER=... and OUT=... (where the PDF files land);
#                             exits non-zero, saying why, when no spooler can start here
#   spooler.sh stop FOLDER
#
# Every wait is bounded.
set -uo pipefail

action=${1:-}
dir=${2:-}
if [ -z "$action" ] || [ -z "$dir" ]; then
  echo "usage: $0 start|stop FOLDER" >&2
  exit 2
fi

fail() { echo "$*"; exit 3; }

stop() {
  [ -f "$dir/cupsd.pid" ] || return 0
  local pid
  pid=$(cat "$dir/cupsd.pid")
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$pid" 2>/dev/null || true
  rm -f "$dir/cupsd.pid"
}

if [ "$action" = stop ]; then
  stop
  exit 0
fi
[ "$action" = start ] || { echo "unknown action: $action" >&2; exit 2; }

ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
command -v cupsd >/dev/null || fail "cupsd is not installed (Debian package cups)"
command -v lpadmin >/dev/null || fail "lpadmin is not installed (Debian package cups-client)"
[ -x /usr/lib/cups/backend/cups-pdf ] && [ -f "$ppd" ] ||
  fail "the PDF printer is not installed (Debian package printer-driver-cups-pdf)"
[ "$(id -u)" -eq 0 ] || fail "the PDF printer's backend runs only under a spooler started as root"

# Where cups-pdf writes: its "Out" setting, ${HOME} being the home of the user who prints.
home=$(getent passwd "$(id -un)" | cut -d: -f6)
out=$(sed -n 's/^[[:space:]]*Out[[:space:]]\+//p' /etc/cups/cups-pdf.conf 2>/dev/null | tail -n 1)
out=${out:-'${HOME}/PDF'}
out=${out//'${HOME}'/$home}

mkdir -p "$dir"/{conf/ppd,spool,cache,state,log,tmp} || fail "cannot make the spooler's folders in $dir"
chmod 755 "$dir"
chmod 1777 "$dir/tmp"   # the filters run as an unprivileged user
cat >"$dir/conf/cupsd.conf" <<EOF
Listen $dir/cups.sock
LogLevel warn
WebInterface No
Browsing Off
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
cat >"$dir/conf/cups-files.conf" <<EOF
ServerRoot $dir/conf
RequestRoot $dir/spool
StateDir $dir/state
CacheDir $dir/cache
TempDir $dir/tmp
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
FileDevice No
EOF

timeout "${SPOOLER_LIFETIME:-300}" cupsd -f -c "$dir/conf/cupsd.conf" -s "$dir/conf/cups-files.conf" \
  </dev/null >"$dir/log/cupsd.out" 2>&1 &
echo $! >"$dir/cupsd.pid"
for _ in $(seq 100); do [ -S "$dir/cups.sock" ] && break; sleep 0.1; done
if [ ! -S "$dir/cups.sock" ]; then
  stop
  fail "cupsd did not start: $(tail -n 3 "$dir/log/cupsd.out" "$dir/log/error_log" 2>/dev/null | tr '\n' ' ')"
fi

export CUPS_SERVER="$dir/cups.sock"
if ! timeout 30 lpadmin -p PDF -v cups-pdf:/ -E -P "$ppd" >"$dir/log/lpadmin.out" 2>&1 ||
   ! timeout 10 lpadmin -p PDF -o pdftops-renderer-default=pdftocairo >>"$dir/log/lpadmin.out" 2>&1 ||
   ! timeout 10 lpadmin -d PDF >>"$dir/log/lpadmin.out" 2>&1 ||
   ! timeout 10 lpstat -d 2>/dev/null | grep -q 'PDF'; then
  stop
  fail "the PDF printer could not be set up: $(tr '\n' ' ' <"$dir/log/lpadmin.out")"
fi
echo "CUPS_SERVER=$CUPS_SERVER"
echo "OUT=$out"
