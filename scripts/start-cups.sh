#!/usr/bin/env bash
# Starts a print system of the tests' own in FOLDER: a cupsd with its own
# configuration, spool, cache, state and logs, listening only on a Unix
# socket in FOLDER (no TCP port, no browsing), with one cups-pdf queue "PDF"
# as its default printer whose files go to FOLDER/out. The machine's own
# print system (its cupsd, its queues, its default printer, /etc/cups) is
# neither used nor changed, and a cupsd of the machine or of a host that
# shares the network on port 631 does not matter.
#
#   scripts/start-cups.sh FOLDER [--check]
#
# stdout carries only shell assignments for the test processes, so that
# callers write
#   cups_env=$(bash scripts/start-cups.sh "$folder") && eval "$cups_env"
# and stop it with scripts/stop-cups.sh FOLDER (in an EXIT trap, so that it
# stops on failure too). --check also prints the CUPS test page through the
# queue and waits until its PDF appears.
#
# Runs as root, or through sudo otherwise: cups-pdf must start as root to
# write a job's file as the user who sent it. Run through sudo, the cupsd's
# group is the user's own, so that the user can read the jobs it keeps in
# its spool (the tests read them) and reach its folders.
set -euo pipefail

queue=PDF
check=0
dir=""
for arg in "$@"; do
  case "$arg" in
    --check) check=1 ;;
    -*) echo "usage: $0 FOLDER [--check]" >&2; exit 2 ;;
    *) dir=$arg ;;
  esac
done
[ -n "$dir" ] || { echo "usage: $0 FOLDER [--check]" >&2; exit 2; }

say() { echo "start-cups: $*" >&2; }
die() { say "$*"; exit 1; }

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
  group=lp
else
  command -v sudo >/dev/null || die "not root and no sudo: the private cupsd must start as root; run as root or install sudo"
  as_root=(sudo)
  group=$(id -gn)
fi
# Whether the cupsd (or the sudo in front of it) still runs. kill -0 cannot
# tell for a process of root's when this is a user: it is denied either way.
alive() {
  kill -0 "$1" 2>/dev/null && return 0
  [ -r "/proc/$1/status" ] && ! grep -q '^State:[[:space:]]*Z' "/proc/$1/status" 2>/dev/null
}
cupsd=$(PATH="$PATH:/usr/sbin:/sbin" command -v cupsd || true)
[ -x "$cupsd" ] || die "cupsd not found; run scripts/setup.sh --test first"
backend=/usr/lib/cups/backend/cups-pdf
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[ -e "$backend" ] && [ -r "$ppd" ] || die "cups-pdf is not installed; run scripts/setup.sh --test first"
command -v cc >/dev/null || die "no C compiler for the cups-pdf configuration shim"

mkdir -p "$dir"
dir=$(realpath "$dir")
[ -z "$(ls -A "$dir")" ] || die "$dir is not empty"
# The spool and the filters run as the lp user, and cups-pdf writes as the
# job's user: they must be able to reach the folders below.
chmod 755 "$dir"
etc=$dir/etc
serverbin=$dir/lib
out=$dir/out
mkdir -p "$etc/ppd" "$etc/ssl" "$dir/spool/tmp" "$dir/cache" "$dir/state" "$dir/log" "$serverbin/backend" \
  "$dir/cups-pdf" "$dir/home" "$out"
chmod 1777 "$out"

# cups-pdf reads its settings from /etc/cups/cups-pdf.conf and
# /etc/cups/cups-pdf-QUEUE.conf, a folder compiled in that no option or
# variable moves. The queue's backend is therefore a copy of cups-pdf's
# start that loads a small library turning those two paths into the ones in
# this folder; nothing else cups-pdf opens is touched.
cat >"$dir/cups-pdf-conf.c" <<'C'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

static const char prefix[] = "/etc/cups/cups-pdf";

static const char* redirect(const char* path, char* buffer, size_t size)
{
    if (strncmp(path, prefix, sizeof prefix - 1) != 0)
        return path;
    snprintf(buffer, size, "%s%s", CONF_DIR, path + sizeof "/etc/cups" - 1);
    return buffer;
}

FILE* fopen(const char* path, const char* mode)
{
    static FILE* (*real)(const char*, const char*);
    char buffer[4096];
    if (!real)
        real = (FILE * (*)(const char*, const char*)) dlsym(RTLD_NEXT, "fopen");
    return real(redirect(path, buffer, sizeof buffer), mode);
}

FILE* fopen64(const char* path, const char* mode)
{
    static FILE* (*real)(const char*, const char*);
    char buffer[4096];
    if (!real)
        real = (FILE * (*)(const char*, const char*)) dlsym(RTLD_NEXT, "fopen64");
    return real(redirect(path, buffer, sizeof buffer), mode);
}
C
cc -shared -fPIC -O2 -DCONF_DIR="\"$etc\"" -o "$serverbin/cups-pdf-conf.so" "$dir/cups-pdf-conf.c" -ldl ||
  die "could not build the cups-pdf configuration shim"

cat >"$etc/cups-pdf.conf" <<EOF
Out $out
AnonDirName $out
Spool $dir/cups-pdf
Log $dir/log
LogType 3
Grp lp
DecodeHexStrings 1
EOF

# A backend run by cupsd as root must be owned by root and not executable
# by others; cupsd checks that, and so the wrapper is 0700.
cat >"$serverbin/backend/cups-pdf" <<EOF
#!/bin/sh
LD_PRELOAD="$serverbin/cups-pdf-conf.so" exec "$backend" "\$@"
EOF
chmod 700 "$serverbin/backend/cups-pdf"
for part in filter cgi-bin daemon driver monitor notifier; do
  [ -e "/usr/lib/cups/$part" ] && ln -s "/usr/lib/cups/$part" "$serverbin/$part"
done

cat >"$etc/cups-files.conf" <<EOF
ServerRoot $etc
ServerBin $serverbin
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ServerKeychain $etc/ssl
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
Printcap $dir/printcap
DataDir /usr/share/cups
DocumentRoot /usr/share/cups/doc-root
FileDevice No
User lp
Group $group
SystemGroup root
EOF

cat >"$etc/cupsd.conf" <<EOF
Listen $dir/cups.sock
Browsing No
BrowseLocalProtocols none
DefaultShared No
WebInterface No
LogLevel warn
MaxLogSize 0
# The tests read the documents the workbench handed over after the jobs.
PreserveJobFiles Yes
PreserveJobHistory Yes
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
# An empty client.conf: with CUPS_SERVERROOT pointing here the clients read
# neither the machine's client.conf nor its lpoptions.
: >"$etc/client.conf"

# cupsd runs as root only programs that root owns.
[ ${#as_root[@]} -eq 0 ] || "${as_root[@]}" chown -R root:root "$etc" "$serverbin"

# In the foreground of a background shell job: the pid is this cupsd's own,
# and stop-cups.sh ends exactly it.
"${as_root[@]}" "$cupsd" -f -c "$etc/cupsd.conf" -s "$etc/cups-files.conf" >"$dir/log/cupsd.out" 2>&1 &
echo $! >"$dir/cupsd.pid"

# The clients below read the user's own default printer from
# ~/.cups/lpoptions too, which would win over the private one.
user_home=$HOME
user_cache=${XDG_CACHE_HOME:-$HOME/.cache}
export CUPS_SERVER=$dir/cups.sock CUPS_SERVERROOT=$etc HOME=$dir/home
unset LPDEST PRINTER
up=0
for _ in $(seq 1 100); do
  if ! alive "$(cat "$dir/cupsd.pid")"; then
    die "cupsd ended at start: $(cat "$dir/log/cupsd.out" "$dir/log/error_log" 2>/dev/null)"
  fi
  if [ -S "$CUPS_SERVER" ] && lpstat -r 2>/dev/null | grep -q "is running"; then up=1; break; fi
  sleep 0.1
done
[ "$up" -eq 1 ] || die "the private cupsd did not answer on $CUPS_SERVER"

# lpadmin warns that printer drivers are deprecated; the queue works.
"${as_root[@]}" env CUPS_SERVER="$CUPS_SERVER" CUPS_SERVERROOT="$etc" \
  lpadmin -p "$queue" -E -v cups-pdf:/ -P "$ppd" 2>&1 | grep -v -i deprecated >&2 || true
lpstat -p "$queue" >/dev/null 2>&1 || die "could not add the queue $queue: $(cat "$dir/log/error_log" 2>/dev/null)"
"${as_root[@]}" env CUPS_SERVER="$CUPS_SERVER" CUPS_SERVERROOT="$etc" lpadmin -d "$queue"
[ "$(lpstat -d 2>/dev/null)" = "system default destination: $queue" ] || die "$queue did not become the default"

if [ "$check" -eq 1 ]; then
  test_page=/usr/share/cups/data/testprint
  say "printing the CUPS test page"
  lp -d "$queue" "$test_page" >&2
  for _ in $(seq 1 300); do
    ls "$out"/*.pdf >/dev/null 2>&1 && break
    sleep 0.1
  done
  ls "$out"/*.pdf >/dev/null 2>&1 || die "no PDF appeared in $out; see $dir/log"
  say "cups-pdf wrote $(ls "$out"/*.pdf)"
fi

say "private cupsd on $CUPS_SERVER; queue $queue writes to $out"
# HOME too: libcups reads the user's own default printer from
# ~/.cups/lpoptions, which would win over the private one.
cat <<EOF
export CUPS_SERVER=$(printf '%q' "$CUPS_SERVER")
export CUPS_SERVERROOT=$(printf '%q' "$etc")
export COLORLIST_CUPS_PDF_OUT=$(printf '%q' "$out")
export COLORLIST_CUPS_SPOOL=$(printf '%q' "$dir/spool")
export COLORLIST_USER_HOME=$(printf '%q' "$user_home")
export XDG_CACHE_HOME=$(printf '%q' "$user_cache")
export HOME=$(printf '%q' "$dir/home")
unset LPDEST PRINTER
EOF
