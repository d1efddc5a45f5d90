#!/usr/bin/env bash
# The AppStream metadata a software centre reads: it validates, it is
# installed under share/metainfo named after its id, it launches the
# installed desktop entry and names the installed program, and it has its
# Russian summary and description, a screenshot, licences and a content
# rating.
set -euo pipefail
source "$(dirname "$0")/common.bash"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

source=app/colorlist-workbench.metainfo.xml
appstreamcli validate --no-net "$source" >"$tmp/validate.log" 2>&1 ||
  fail "$source does not validate: $(cat "$tmp/validate.log")"

cmake --install "$build" --prefix "$tmp/prefix" --component workbench >"$tmp/install.log" ||
  fail "install failed: $(cat "$tmp/install.log")"
mapfile -t installed < <(ls "$tmp/prefix/share/metainfo/"*.metainfo.xml 2>/dev/null)
[ "${#installed[@]}" -eq 1 ] || fail "expected one metainfo file in share/metainfo, found ${#installed[@]}"
appstreamcli validate --no-net "${installed[0]}" >"$tmp/validate.log" 2>&1 ||
  fail "the installed metainfo does not validate: $(cat "$tmp/validate.log")"

python3 - "${installed[0]}" "$tmp/prefix" <<'PY' || fail "the metainfo does not describe the installed program"
import os, sys, xml.etree.ElementTree as ET
path, prefix = sys.argv[1], sys.argv[2]
root = ET.parse(path).getroot()
lang = "{http://www.w3.org/XML/1998/namespace}lang"
cid = root.findtext("id")
if os.path.basename(path) != cid + ".metainfo.xml":
    sys.exit(f"{os.path.basename(path)} is not named after the id {cid}")
launch = root.find("launchable[@type='desktop-id']")
if launch is None or not os.path.isfile(os.path.join(prefix, "share/applications", launch.text)):
    sys.exit("the launchable names no installed desktop entry")
binary = root.findtext("provides/binary")
if not binary or not os.access(os.path.join(prefix, "bin", binary), os.X_OK):
    sys.exit(f"the provided binary {binary} is not installed")
for tag in ("summary", "name"):
    if not [e for e in root.findall(tag) if e.get(lang) == "ru"] or not [e for e in root.findall(tag) if e.get(lang) is None]:
        sys.exit(f"{tag} lacks the Russian or the English text")
desc = root.find("description")
if not [p for p in desc.iter("p") if p.get(lang) == "ru"] or not [p for p in desc.iter("p") if p.get(lang) is None]:
    sys.exit("the description lacks the Russian or the English text")
shot = root.find("screenshots/screenshot/image")
if shot is None or not shot.text.endswith("/docs/workbench.png"):
    sys.exit("no screenshot of the README's picture")
# One identity: the id is the reverse of the domain every web address of the
# metadata is on, so that a change of the project's address changes all.
from urllib.parse import urlparse
domain = ".".join(reversed(cid.split(".")[:-1]))
for e in root.iter():
    if e.tag in ("url", "image") and e.text:
        host = urlparse(e.text.strip()).hostname or ""
        if host != domain and not host.endswith("." + domain):
            sys.exit(f"{e.text.strip()} is not on {domain}, the domain of the id {cid}")
if root.findtext("project_license") != "MIT" or not root.findtext("metadata_license"):
    sys.exit("the licences are missing")
if root.find("content_rating[@type='oars-1.1']") is None:
    sys.exit("no OARS content rating")
PY
[ -f docs/workbench.png ] || fail "the screenshot docs/workbench.png is missing"
echo "appstream: the metadata validates, installs under its id and describes the installed program"
