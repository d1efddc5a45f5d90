#!/usr/bin/env bash
# Stops the private print system that scripts/start-cups.sh started in
# FOLDER and removes the folder. Ends only that cupsd, by the pid it wrote;
# safe to run when it never started or already stopped.
#
#   scripts/stop-cups.sh FOLDER
set -uo pipefail
dir=${1:?usage: $0 FOLDER}
[ -d "$dir" ] || exit 0
if [ "$(id -u)" -eq 0 ]; then as_root=(); else as_root=(sudo); fi
# kill -0 on a process of root's is denied to a user whether it runs or not.
alive() {
  kill -0 "$1" 2>/dev/null && return 0
  [ -r "/proc/$1/status" ] && ! grep -q '^State:[[:space:]]*Z' "/proc/$1/status" 2>/dev/null
}

pid=$(cat "$dir/cupsd.pid" 2>/dev/null || true)
if [ -n "$pid" ] && alive "$pid"; then
  # The pid must still be that cupsd (or the sudo in front of it), started
  # with this folder's configuration, before it is signalled.
  if tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -qF -- "$dir/etc/cupsd.conf"; then
    "${as_root[@]}" kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 1 100); do
      alive "$pid" || break
      sleep 0.1
    done
    alive "$pid" && "${as_root[@]}" kill -KILL "$pid" 2>/dev/null
  fi
fi
"${as_root[@]}" rm -rf "$dir"
exit 0
