# Sourced by scripts/test.sh and scripts/test-sanitized.sh. Everything the
# tests and the tools they run put in a temporary folder (Qt's runtime folder
# when the session has none, lintian's and ImageMagick's scratch files, the
# print system's folders) goes into one scratch folder of this run, removed
# at the end, on failure too: /tmp is left as it was, and two runs at once
# never share a file there. The run's private print system, once started into
# $cups_dir, is stopped on the way out as well.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/colorlist-test.XXXXXX")
cups_dir=""
finish() {
  [ -z "$cups_dir" ] || bash scripts/stop-cups.sh "$cups_dir"
  rm -rf "$scratch"
}
trap finish EXIT
# The print system's spool and filters run as lp and must pass through it.
chmod 711 "$scratch"
export TMPDIR=$scratch
if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -d "$XDG_RUNTIME_DIR" ]; then
  export XDG_RUNTIME_DIR=$scratch/runtime
  mkdir -m 700 "$XDG_RUNTIME_DIR"
fi
