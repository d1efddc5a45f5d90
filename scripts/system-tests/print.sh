#!/usr/bin/env bash
# Printing through the real workbench and a real print system: the tests'
# private cupsd with its cups-pdf queue as default printer (the one
# scripts/test.sh started, or one of this test's own when run alone), the
# workbench on a private X server, its print button pressed and "2" answered. Two jobs must complete
# and leave two one-page PDFs: the first from row 0 with the first-group
# band at its top, the second going on with the next row, without a band.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${BUILD_DIR:-build}
bin="$build/colorlist-workbench"
[ -x "$bin" ] || { echo "print: $bin not built"; exit 1; }
work=$(mktemp -d)
source scripts/system-tests/workbench-x11.bash
cups_dir=""
trap 'workbench_cleanup; [ -z "$cups_dir" ] || bash scripts/stop-cups.sh "$cups_dir"' EXIT

if [ -z "${COLORLIST_CUPS_PDF_OUT:-}" ] || [ -z "${CUPS_SERVER:-}" ]; then
  cups_dir=$(mktemp -d)
  cups_env=$(bash scripts/start-cups.sh "$cups_dir") || fail "the private print system did not come up"
  eval "$cups_env"
fi
out=$COLORLIST_CUPS_PDF_OUT
queue=$(lpstat -d | sed -n 's/^system default destination: //p')
[ -n "$queue" ] || fail "no default printer"
completed_jobs() { lpstat -W completed -o "$queue" 2>/dev/null | awk '{print $1}' | sort; }
pdfs() { ls "$out"/*.pdf 2>/dev/null | sort || true; }
completed_jobs >"$work/jobs.before"
pdfs >"$work/pdfs.before"

start_xvfb
start_workbench

# The print button, Command4: two pixels off the right edge, 2760 twips
# from the top, 615 x 495 twips, on a window designed 5985 twips wide.
read -r wx wy ww wh < <(window_geometry "$window_id")
px_per_twip=$(python3 -c "print($ww / 5985)")
bx=$(python3 -c "print(int($wx + $ww - 2 - 307 * $px_per_twip))")
by=$(python3 -c "print(int($wy + (2760 + 247) * $px_per_twip))")
xdotool mousemove "$bx" "$by" click 1

box=""
for _ in $(seq 1 100); do
  box=$(xdotool search --onlyvisible --name '^Печать$' 2>/dev/null | head -n1 || true)
  [ -n "$box" ] && break
  sleep 0.1
done
[ -n "$box" ] || fail "the print button opened no page-count box"
xdotool windowfocus --sync "$box"
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 50 2
xdotool key Return

# Two new jobs, completed, and their two files.
new_jobs=()
for _ in $(seq 1 600); do
  mapfile -t new_jobs < <(completed_jobs | comm -13 "$work/jobs.before" -)
  [ "${#new_jobs[@]}" -ge 2 ] && break
  sleep 0.1
done
[ "${#new_jobs[@]}" -eq 2 ] ||
  fail "expected 2 completed print jobs, got ${#new_jobs[@]} (lpstat: $(lpstat -o 2>&1))"
mapfile -t new_jobs < <(printf '%s\n' "${new_jobs[@]}" | sort -t- -k2 -n)
files=()
for _ in $(seq 1 300); do
  mapfile -t files < <(pdfs | comm -13 "$work/pdfs.before" -)
  [ "${#files[@]}" -ge 2 ] && break
  sleep 0.1
done
[ "${#files[@]}" -eq 2 ] || fail "expected 2 new PDFs in $out, got ${#files[@]}"
# In print order: cups-pdf ends each name with the job's number.
mapfile -t files < <(printf '%s\n' "${files[@]}" | awk -F'[-_.]' '{print $(NF-1) "\t" $0}' | sort -n | cut -f2-)

for f in "${files[@]}"; do
  pages=$(pdfinfo "$f" 2>/dev/null | awk '/^Pages:/ {print $2}')
  [ "$pages" = 1 ] || fail "$f has ${pages:-no} pages, not 1"
done

# The rows on each page. cups-pdf renders the fonts again on the way, and
# its files may keep no readable text; the documents the workbench handed
# to CUPS, which CUPS keeps in its spool for a while, show what was printed.
rows_of_job() { # job-number cups-pdf-file
  local spooled
  spooled=$(printf '%s/d%05d-001' "$COLORLIST_CUPS_SPOOL" "$1")
  { [ -r "$spooled" ] && pdftotext -layout "$spooled" - 2>/dev/null; pdftotext -layout "$2" - 2>/dev/null; } |
    grep -o 'РЯД:[0-9]*' | sed 's/РЯД://' | awk '!seen[$0]++' || true
}
first_rows=$(rows_of_job "${new_jobs[0]##*-}" "${files[0]}")
second_rows=$(rows_of_job "${new_jobs[1]##*-}" "${files[1]}")
[ -n "$first_rows" ] || fail "no text РЯД: in the first job"
[ "$(echo "$first_rows" | head -n1)" = 0 ] || fail "the first page does not begin with РЯД:0"
last_first=$(echo "$first_rows" | tail -n1)
[ "$(echo "$second_rows" | head -n1)" = $((last_first + 1)) ] ||
  fail "the second page does not go on after РЯД:$last_first"
say "page 1: rows 0 to $last_first; page 2: rows $(echo "$second_rows" | head -n1) to $(echo "$second_rows" | tail -n1)"

# The first-group band is printed only on the page that starts at row 0.
pdftoppm -r 50 "${files[0]}" "$work/page1" 2>/dev/null
pdftoppm -r 50 "${files[1]}" "$work/page2" 2>/dev/null
python3 - "$work"/page1*.ppm "$work"/page2*.ppm <<'PY' || fail "the band is not where it belongs"
import sys

def green_rows(path):
    data = open(path, "rb").read()
    header = data.split(maxsplit=4)
    w, h = int(header[1]), int(header[2])
    pixels = header[4]
    rows = set()
    for y in range(h):
        for x in range(0, w, 2):
            r, g, b = pixels[3 * (y * w + x):3 * (y * w + x) + 3]
            if g > 200 and r < 80 and b < 80:
                rows.add(y)
                break
    return h, sorted(rows)

h1, first = green_rows(sys.argv[1])
h2, second = green_rows(sys.argv[2])
print(f"green pixel rows: page 1 {first[:1]}..{first[-1:]} of {h1}, page 2 {len(second)}")
if not first or first[0] > h1 // 10:
    sys.exit("page 1 has no first-group band at its top")
if second:
    sys.exit("page 2 has a first-group band")
PY

# Nothing to tell the user: no message box beside the main window.
windows=$(xdotool search --onlyvisible --name '^ColorList' 2>/dev/null | wc -l)
[ "$windows" -eq 1 ] || fail "the workbench shows a message after printing"
close_window "$window_id"
wait_for_exit
echo "print: two pages printed as two one-page jobs"
