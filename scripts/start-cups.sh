#!/usr/bin/env bash
# Brings up the print system for the printing tests: starts the CUPS
# scheduler when it is not running, adds the cups-pdf queue "PDF" when it is
# missing, makes it the default printer, and prints the folder where
# cups-pdf puts the files of the invoking user's jobs.
#
# Safe to run again: every step checks first. Messages go to stderr; stdout
# carries only the output folder, so that callers can write
#   out=$(scripts/start-cups.sh)
#
# --check  also prints the CUPS test page and waits until its PDF appears.
set -euo pipefail

queue=PDF
check=0
for arg in "$@"; do
  case "$arg" in
    --check) check=1 ;;
    *) echo "usage: $0 [--check]" >&2; exit 2 ;;
  esac
done

say() { echo "start-cups: $*" >&2; }
die() { say "$*"; exit 1; }

if [ "$(id -u)" -eq 0 ]; then as_root=(); else as_root=(sudo); fi

# The user whose jobs the tests send: the one who called sudo, if any.
job_user=${SUDO_USER:-$(id -un)}
job_home=$(getent passwd "$job_user" | cut -d: -f6)
job_home=${job_home:-$HOME}

scheduler_running() { lpstat -r 2>/dev/null | grep -q "is running"; }

start_scheduler() {
  if [ -d /run/systemd/system ] && command -v systemctl >/dev/null; then
    say "starting cups through systemd"
    "${as_root[@]}" systemctl start cups
    return
  fi
  local cupsd
  cupsd=$(command -v cupsd || true)
  [ -n "$cupsd" ] || cupsd=/usr/sbin/cupsd
  [ -x "$cupsd" ] || die "cupsd not found; run scripts/setup.sh first"
  say "starting $cupsd"
  # cupsd forks into the background and detaches by itself.
  "${as_root[@]}" "$cupsd"
}

wait_for_scheduler() {
  for _ in $(seq 1 100); do
    scheduler_running && return 0
    sleep 0.1
  done
  die "the CUPS scheduler did not come up (lpstat -r: $(lpstat -r 2>&1 || true))"
}

# The cups-pdf model CUPS offers, the one with options first.
cups_pdf_model() {
  local models
  models=$(lpinfo -m 2>/dev/null | awk '{print $1}' | grep -i 'cups-pdf' || true)
  [ -n "$models" ] || return 1
  echo "$models" | grep -i '_opt' | head -n1 || echo "$models" | head -n1
}

add_queue() {
  local model
  model=$(cups_pdf_model) || die "CUPS offers no cups-pdf model; is printer-driver-cups-pdf installed?"
  say "adding queue $queue ($model)"
  # lpadmin warns that printer drivers are deprecated; the queue works.
  "${as_root[@]}" lpadmin -p "$queue" -E -v cups-pdf:/ -m "$model" 2>&1 | grep -v -i deprecated >&2 || true
  lpstat -p "$queue" >/dev/null 2>&1 || die "could not add the queue $queue"
}

# Where cups-pdf writes: its "Out" setting, with ${HOME} of the job's user.
output_folder() {
  local conf=/etc/cups/cups-pdf.conf out=""
  if [ -r "$conf" ]; then
    out=$(awk '$1 == "Out" { $1 = ""; sub(/^ +/, ""); print; exit }' "$conf")
  fi
  out=${out:-'${HOME}/PDF'}
  out=${out//'${HOME}'/$job_home}
  out=${out//'${USER}'/$job_user}
  echo "$out"
}

newest_pdf() { ls -t "$1"/*.pdf 2>/dev/null | head -n1 || true; }

check_printing() {
  local folder=$1 before after test_page=/usr/share/cups/data/testprint
  [ -r "$test_page" ] || die "no CUPS test page at $test_page"
  before=$(newest_pdf "$folder")
  say "printing the CUPS test page"
  lp -d "$queue" "$test_page" >&2
  for _ in $(seq 1 300); do
    after=$(newest_pdf "$folder")
    if [ -n "$after" ] && [ "$after" != "$before" ]; then
      say "cups-pdf wrote $after"
      return 0
    fi
    sleep 0.1
  done
  die "no PDF appeared in $folder; see /var/log/cups/error_log and cups-pdf_log"
}

scheduler_running || start_scheduler
wait_for_scheduler

lpstat -p "$queue" >/dev/null 2>&1 || add_queue
"${as_root[@]}" cupsenable "$queue"
"${as_root[@]}" cupsaccept "$queue"

if ! lpstat -d 2>/dev/null | grep -q ": $queue\$"; then
  say "making $queue the default printer"
  "${as_root[@]}" lpadmin -d "$queue"
  # A personal default of the user would still win over the system's.
  lpstat -d 2>/dev/null | grep -q ": $queue\$" || lpoptions -d "$queue" >/dev/null
fi

folder=$(output_folder)
say "queue $queue is the default printer; cups-pdf writes to $folder"
if [ "$check" -eq 1 ]; then check_printing "$folder"; fi
echo "$folder"
