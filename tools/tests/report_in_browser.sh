#!/usr/bin/env bash
# The report of the default entries, its title block filled, as a reader sees it: printed
# by headless Chromium to PDF, its text read back. It must show every part in order, the
# title block's values, no figure of 10 or more significant digits before the appendix and
# 公式一 whole in it, never its hidden block of entries; and the browser must load nothing
# but the file itself.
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
check=$(python3 - "$seen" "$work/report.txt" <<'PY'
import re, sys
seen = sys.argv[1]
# The figures as printed, each between blanks or other text (the cells apart).
printed = open(sys.argv[2], encoding="utf-8").read()
parts = ["烟气酸露点计算书", "工程名称", "某电厂2×660MW机组<扩建>&改造", "计算书编号", "JS-2026-017",
         "工况", "BMCR", "计算张工", "校核", "审核", "批准", "一、计算依据", "二、原始数据", "三、核对",
         "四、计算过程", "五、计算结果", "酸露点对比", "六、冷端校核", "七、结论与建议", "附录全精度数值"]
at = 0
for part in parts:
    found = seen.find(part, at)
    if found < 0:
        print("the printed report lacks, or has out of order:", part)
        continue
    at = found
appendix = seen.find("附录全精度数值")
before = printed[:printed.find("附录")]
for number in re.findall(r"[0-9][0-9.]*", before):
    digits = number.replace(".", "").lstrip("0")
    if len(digits) >= 10:
        print("a figure of", len(digits), "significant digits before the appendix:", number)
if "87.28481783477017" not in seen[appendix:]:
    print("the appendix lacks 公式一 whole: 87.28481783477017")
if "每列一个煤种" in seen:
    print("the hidden block of entries is printed")
PY
)
if [ -n "$check" ]; then
  echo "$check"
  status=1
fi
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
