#!/usr/bin/env bash
# Runs a command beside a private print spooler: a cupsd of its own
# (configuration, spool, logs and socket in a temporary folder, no network
# port, so it clashes neither with the machine's spooler nor with another run),
# the named PDF queues the tests print on, and the folder where those queues
# leave their PDF files. The command sees CUPS_SERVER (the spooler's socket,
# which Qt's printing and the lp tools follow) and TRALVIO_TEST_PRINT_DIR (the
# output folder). The spooler is stopped and its folder removed when the
# command ends, however it ends.
#   bash tools/print-queues.sh COMMAND [ARGS...]
# The queue names are the ones tests/support/printqueues.h expects.
set -euo pipefail

DEFAULT_QUEUE=Laser_Oficina       # the spooler's default printer
QUEUES=("$DEFAULT_QUEUE" Epson_LX-300 Tickets_Pedidos)  # an office printer, the invoice dot-matrix, the order tickets
PPD=/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd

DIR=$(mktemp -d /tmp/tralvio-cups.XXXXXX)
RUN=$(basename "$DIR")
CUPSD_PID=
CONF_COPY=

stop_spooler() {
  if [ -n "$CUPSD_PID" ]; then
    kill "$CUPSD_PID" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$CUPSD_PID" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$CUPSD_PID" 2>/dev/null || true
    wait "$CUPSD_PID" 2>/dev/null || true
  fi
  if [ -n "$CONF_COPY" ]; then rm -f "$CONF_COPY"; fi
  rm -rf "$DIR"
}
trap stop_spooler EXIT

mkdir -p "$DIR"/{etc/ppd,pdfconf,spool/tmp,cache,state,log,out,pdfspool}
chmod 755 "$DIR"
chown root:lp "$DIR/spool" "$DIR/spool/tmp"
chmod 710 "$DIR/spool"
chmod 1770 "$DIR/spool/tmp"

cat >"$DIR/etc/cups-files.conf" <<EOF
ServerRoot $DIR/etc
RequestRoot $DIR/spool
TempDir $DIR/spool/tmp
CacheDir $DIR/cache
StateDir $DIR/state
AccessLog $DIR/log/access_log
ErrorLog $DIR/log/error_log
PageLog $DIR/log/page_log
SystemGroup root
FileDevice No
EOF
# Only the socket; no sharing, no web pages; a job that fails is aborted
# rather than stopping its queue for the jobs after it.
cat >"$DIR/etc/cupsd.conf" <<EOF
LogLevel warn
Listen $DIR/cups.sock
Browsing No
WebInterface No
DefaultAuthType None
ErrorPolicy abort-job
PreserveJobHistory Yes
MaxJobs 0
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF

# The PDF backend reads its settings from /etc/cups only: cups-pdf-NAME.conf
# for the device URI cups-pdf:/NAME. Files are named "job_<id>-<title>.pdf".
# In a mount namespace of its own the spooler sees a private folder there;
# where namespaces are not allowed, the file goes into /etc/cups under this
# run's unique name and is removed at the end.
cat >"$DIR/pdfconf/cups-pdf-$RUN.conf" <<EOF
Out $DIR/out
AnonDirName $DIR/out
Spool $DIR/pdfspool
Log $DIR/log
LogType 1
Label 1
TitlePref 1
EOF

# The spooler ends with this script even when the script is killed outright.
start=(setpriv --pdeathsig TERM cupsd -f -c "$DIR/etc/cupsd.conf" -s "$DIR/etc/cups-files.conf")
if unshare -m true 2>/dev/null; then
  unshare -m sh -c 'mount --bind "$1" /etc/cups && shift && exec "$@"' sh "$DIR/pdfconf" "${start[@]}" \
    >"$DIR/log/cupsd.out" 2>&1 &
else
  CONF_COPY="/etc/cups/cups-pdf-$RUN.conf"
  cp "$DIR/pdfconf/cups-pdf-$RUN.conf" "$CONF_COPY"
  "${start[@]}" >"$DIR/log/cupsd.out" 2>&1 &
fi
CUPSD_PID=$!

export CUPS_SERVER="$DIR/cups.sock"
unset PRINTER LPDEST
running() { LC_ALL=C lpstat -r 2>/dev/null | grep -qx "scheduler is running"; }
for _ in $(seq 1200); do
  if running || ! kill -0 "$CUPSD_PID" 2>/dev/null; then break; fi
  sleep 0.1
done
fail() {
  echo "$1" >&2
  cat "$DIR/log/cupsd.out" "$DIR/log/error_log" "$DIR/log/lpadmin" >&2 2>/dev/null || true
  exit 1
}
running || fail "No arrancó el servidor de impresión de las pruebas."

# The PDF driver prints PostScript: pdftocairo makes it, keeping the texts
# readable in the PDF that comes out. A page wider than long comes out upright
# and turned a quarter round (/Rotate 90), as a viewer shows it.
for q in "${QUEUES[@]}"; do
  lpadmin -p "$q" -E -v "cups-pdf:/$RUN" -P "$PPD" -o PageSize=Letter \
    -o pdftops-renderer-default=pdftocairo 2>>"$DIR/log/lpadmin" || fail "No se pudo crear la cola $q."
done
lpadmin -d "$DEFAULT_QUEUE" 2>>"$DIR/log/lpadmin" || fail "No se pudo elegir la impresora predeterminada."

# The lp tools read a queue's PPD from ServerRoot/ppd when the server is a
# local socket (lpoptions -l, for one).
export CUPS_SERVERROOT="$DIR/etc"
export TRALVIO_TEST_PRINT_DIR="$DIR/out"
"$@"
