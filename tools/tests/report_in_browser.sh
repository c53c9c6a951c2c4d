#!/usr/bin/env bash
# The report of the default entries as a reader sees it: printed by headless Chromium to
# PDF, its text read back. It must show the results, x, ts and the checks, and the browser
# must load nothing but the file itself.
#   report_in_browser.sh REPORT_SAMPLE WORK_DIR
set -euo pipefail
sample=$1
work=$2
mkdir -p "$work"
"$sample" "$work/report.html"
rm -f "$work/report.pdf" "$work/net.json"
# No sandbox: CI runs as root, where Chromium refuses its own. A profile of its own, as
# few of the browser's own requests as it allows (accounts, updates, sync), and no way
# out: every name resolves to nothing and every request goes to a closed local port.
rm -rf "$work/profile"
chromium --headless --no-sandbox --disable-gpu --no-first-run --no-pdf-header-footer \
  --user-data-dir="$work/profile" --disable-background-networking --disable-sync \
  --disable-component-update --disable-default-apps --disable-domain-reliability \
  --disable-client-side-phishing-detection --no-default-browser-check \
  --proxy-server=http://127.0.0.1:9 --host-resolver-rules="MAP * ~NOTFOUND" \
  --log-net-log="$work/net.json" --net-log-capture-mode=Everything \
  --enable-logging=stderr --v=0 \
  --print-to-pdf="$work/report.pdf" "file://$work/report.html" >"$work/chromium.log" 2>&1 || {
  cat "$work/chromium.log"
  exit 1
}
# In reading order, blanks and line ends taken out: a cell's text may wrap anywhere,
# depending on the faces installed.
pdftotext "$work/report.pdf" "$work/report.txt"
seen=$(tr -d ' \n\r\f' <"$work/report.txt")

status=0
for text in 烟气酸露点计算书 工程名称 校核 审核 87.28481783477017 86.55616282714003 \
  87.47689663904744 8.282494724486527 41.449460785595555 100.05 22778 792 3.4 \
  Verhoff 122.1357554017755 计算方法说明; do
  if [[ $seen != *"$text"* ]]; then
    echo "the printed report lacks: $text"
    status=1
  fi
done
# Every request the page made (the browser's own carry no origin): none but the report
# itself and the pictures inside it.
outside=$(python3 - "$work/net.json" <<'PY'
import json, sys
log = json.load(open(sys.argv[1]))
for event in log["events"]:
    p = event.get("params", {})
    url = p.get("url", "")
    if "initiator" in p and p["initiator"] != "not an origin" and not url.startswith(("file:", "data:")):
        print(url)
PY
)
if [ -n "$outside" ]; then
  echo "the report made the browser load: $outside"
  status=1
fi
if grep -qiE "Content.Security.Policy|Refused to load" "$work/chromium.log"; then
  echo "the report tried to load something its policy refuses:"
  grep -iE "Content.Security.Policy|Refused to load" "$work/chromium.log"
  status=1
fi
pages=$(pdfinfo "$work/report.pdf" | awk '/^Pages:/ {print $2}')
echo "printed on $pages A4 pages: $(grep -c . "$work/report.txt") lines of text"
[ "$status" -eq 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit "$status"
