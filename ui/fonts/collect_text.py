#!/usr/bin/env python3
"""Every character the Linux program can show, for the subset of its Song face.

Reads the sources given and takes the characters of their string literals (u"…",
QStringLiteral("…"), "…"), then adds what no literal holds: every printable ASCII
character (numbers, symbols, what a message quotes back), the full-width forms a Chinese
input method types, and Qt's own Chinese texts of an entry's edit menu.
    collect_text.py OUT.txt SOURCE...
"""
import re
import sys

LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
ESCAPES = {"n": "\n", "t": "\t", "\\": "\\", '"': '"', "'": "'", "0": ""}


def unescape(text):
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text):
            n = text[i + 1]
            if n == "u" and i + 5 < len(text):
                out.append(chr(int(text[i + 2:i + 6], 16)))
                i += 6
                continue
            out.append(ESCAPES.get(n, n))
            i += 2
            continue
        out.append(c)
        i += 1
    return "".join(out)


def main():
    out, sources = sys.argv[1], sys.argv[2:]
    chars = set(chr(c) for c in range(0x20, 0x7F))
    chars |= set("０１２３４５６７８９＋－．ＥｅＭ　…—–−×·√∛³²⁰℃°")
    chars |= set("撤销重做剪切复制粘贴删除全选")  # Qt's edit menu in Chinese
    for path in sources:
        with open(path, encoding="utf-8") as f:
            for literal in LITERAL.findall(f.read()):
                chars |= set(unescape(literal))
    chars -= set("\n\t\r")
    with open(out, "w", encoding="utf-8") as f:
        f.write("".join(sorted(chars)))


main()
