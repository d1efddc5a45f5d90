#!/usr/bin/env bash
# The printing tests leave the machine's print system alone. While a cupsd
# with a default printer of its own that is not cups-pdf is where the
# machine's programs look, the printing tests run and pass on the private
# print system; afterwards that cupsd has the same default printer, the same
# queues and the same jobs as before, and the machine's CUPS files and the
# user's own cups-pdf folder are unchanged.
#
# When a cupsd answers the machine's programs already (the machine's, or a
# host's that shares the network) it is only looked at. When none does, this
# test starts a stand-in for its duration with a queue "Other" as default,
# configured in a folder of its own and listening only on a Unix socket
# there: never on port 631 or the machine's socket, where a host sharing the
# network, or another test run, would see it. The printing tests then start
# from an environment that leads every CUPS client to the stand-in (its
# socket in CUPS_SERVER, the user's client.conf and lpoptions naming it and
# its queue), as a machine's own settings would, and the private print
# system must win over all of it.
set -euo pipefail
source "$(dirname "$0")/common.bash"
require_workbench
if [ "$(id -u)" -eq 0 ]; then as_root=(); else as_root=(sudo); fi

tmp=$(mktemp -d)
cups_dir=""
system_pid=""
cleanup() {
  [ -z "$cups_dir" ] || bash scripts/stop-cups.sh "$cups_dir"
  if [ -n "$system_pid" ]; then
    "${as_root[@]}" kill -TERM "$system_pid" 2>/dev/null || true
    # /proc, not kill -0: a user may not signal root's process even to ask.
    for _ in $(seq 1 100); do [ -e "/proc/$system_pid" ] || break; sleep 0.1; done
  fi
  "${as_root[@]}" rm -rf "$tmp"
}
trap cleanup EXIT

user_home=${COLORLIST_USER_HOME:-$HOME}
# The machine's view of printing: no private server, the machine's client
# files and the user's own lpoptions.
machine() { env -u CUPS_SERVER -u CUPS_SERVERROOT -u LPDEST -u PRINTER HOME="$user_home" "$@"; }

if machine lpstat -r 2>/dev/null | grep -q "is running"; then
  say "a cupsd already answers the machine's programs: only looking at it"
else
  cupsd=$(PATH="$PATH:/usr/sbin:/sbin" command -v cupsd) || fail "cupsd not found"
  sys=$tmp/system
  stand_in=$sys/cups.sock
  mkdir -p "$sys/etc/ppd" "$sys/etc/ssl" "$sys/spool/tmp" "$sys/cache" "$sys/state" "$sys/log" "$tmp/home/.cups"
  chmod 755 "$tmp" "$sys"
  cat >"$sys/etc/cups-files.conf" <<EOF
ServerRoot $sys/etc
RequestRoot $sys/spool
TempDir $sys/spool/tmp
CacheDir $sys/cache
StateDir $sys/state
ServerKeychain $sys/etc/ssl
AccessLog $sys/log/access_log
ErrorLog $sys/log/error_log
PageLog $sys/log/page_log
Printcap $sys/printcap
FileDevice No
SystemGroup root
EOF
  cat >"$sys/etc/cupsd.conf" <<EOF
Listen $stand_in
Browsing No
BrowseLocalProtocols none
WebInterface No
LogLevel warn
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
  [ ${#as_root[@]} -eq 0 ] || "${as_root[@]}" chown -R root:root "$sys"
  "${as_root[@]}" "$cupsd" -f -c "$sys/etc/cupsd.conf" -s "$sys/etc/cups-files.conf" >"$tmp/system.out" 2>&1 &
  system_pid=$!
  # From here on "the machine" is the stand-in: its socket is where the
  # machine's programs are led, by the environment and by the user's files.
  user_home=$tmp/home
  printf 'ServerName %s\n' "$stand_in" >"$user_home/.cups/client.conf"
  machine() { env -u CUPS_SERVERROOT -u LPDEST -u PRINTER CUPS_SERVER="$stand_in" HOME="$user_home" "$@"; }
  for _ in $(seq 1 100); do
    machine lpstat -r 2>/dev/null | grep -q "is running" && break
    [ -e "/proc/$system_pid" ] || fail "the stand-in cupsd ended: $(cat "$tmp/system.out")"
    sleep 0.1
  done
  machine lpstat -r 2>/dev/null | grep -q "is running" || fail "the stand-in cupsd does not answer"
  # Nothing answered on port 631 before it started, and nothing may now.
  if awk 'NR > 1 && $4 == "0A" && $2 ~ /:0277$/ {found = 1} END {exit !found}' /proc/net/tcp /proc/net/tcp6 2>/dev/null; then
    fail "a print server listens on port 631 since the stand-in started"
  fi
  # A queue that keeps its jobs: any job that strayed here would be counted.
  stand_in_admin() { "${as_root[@]}" env -u CUPS_SERVERROOT CUPS_SERVER="$stand_in" "$@"; }
  stand_in_admin lpadmin -p Other -E -v socket://127.0.0.1:9 -m raw 2>/dev/null || fail "could not add the queue Other"
  stand_in_admin cupsdisable Other
  stand_in_admin lpadmin -d Other
  echo "Default Other" >"$user_home/.cups/lpoptions"
  say "started a stand-in cupsd on its own socket $stand_in with the default printer Other"
  # The printing tests start from the stand-in's side and must bring up,
  # and use, a private print system of their own from there.
  unset COLORLIST_CUPS_PDF_OUT COLORLIST_CUPS_SPOOL CUPS_SERVERROOT LPDEST
  export CUPS_SERVER=$stand_in PRINTER=Other HOME=$user_home COLORLIST_USER_HOME=$user_home
fi

snapshot() { # file
  {
    echo "# default"; machine lpstat -d 2>&1 || true
    echo "# queues"; machine lpstat -v 2>&1 | sort || true
    echo "# jobs"; machine lpstat -W all -o 2>&1 | awk '{print $1, $2}' | sort || true
    echo "# user lpoptions"; cat "$user_home/.cups/lpoptions" 2>/dev/null || true
    echo "# machine files"
    for f in /etc/cups/printers.conf /etc/cups/classes.conf /etc/cups/lpoptions /etc/cups/client.conf \
             /etc/cups/cups-pdf.conf /etc/cups/cupsd.conf /etc/cups/cups-files.conf /run/cups/printcap /etc/printcap; do
      "${as_root[@]}" sha256sum "$f" 2>/dev/null || echo "absent $f"
    done
    echo "# user's cups-pdf folder"; ls -A "$user_home/PDF" 2>/dev/null || true
  } >"$1"
}
snapshot "$tmp/before"
default_before=$(machine lpstat -d 2>/dev/null || true)
say "the machine's print system: ${default_before:-no default printer}"
case "$default_before" in
  *": PDF") say "note: the machine's default is called PDF too; the private one must still be used" ;;
esac

if [ -z "${COLORLIST_CUPS_PDF_OUT:-}" ] || [ -z "${CUPS_SERVER:-}" ]; then
  cups_dir=$(mktemp -d)
  cups_env=$(bash scripts/start-cups.sh "$cups_dir") || fail "the private print system did not come up"
  eval "$cups_env"
fi
count_pdfs() { find "$COLORLIST_CUPS_PDF_OUT" -maxdepth 1 -name '*.pdf' | wc -l; }
pdfs_before=$(count_pdfs)

# The printing tests: the printer unit tests (the one through CUPS among
# them) and the workbench's print button.
ctest --test-dir "$build" -R 'PagePrinter' --output-on-failure >"$tmp/ctest.log" 2>&1 ||
  fail "the printer tests failed: $(tail -n 40 "$tmp/ctest.log")"
grep -q 'PagePrinterSystem.PrintsThroughTheDefaultPdfQueue' "$tmp/ctest.log" ||
  fail "the test through CUPS did not run"
! grep -qi 'skipped' "$tmp/ctest.log" || fail "a printer test was skipped: $(grep -i skipped "$tmp/ctest.log")"
BUILD_DIR="$build" bash scripts/system-tests/print.sh >"$tmp/print.log" 2>&1 ||
  fail "the print test failed: $(tail -n 20 "$tmp/print.log")"
pdfs_after=$(count_pdfs)
[ "$pdfs_after" -ge $((pdfs_before + 3)) ] ||
  fail "the private cups-pdf queue wrote $((pdfs_after - pdfs_before)) files, not at least 3"

snapshot "$tmp/after"
diff -u "$tmp/before" "$tmp/after" >&2 || fail "the machine's print system changed"
say "the printing tests passed privately ($((pdfs_after - pdfs_before)) PDFs); the machine's print system is as before"
