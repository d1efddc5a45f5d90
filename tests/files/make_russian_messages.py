#!/usr/bin/env python3
"""Writes RussianMessages.txt, the encoding test's corpus of real Russian text.

The messages are the Russian translations that Debian packages install as
gettext catalogues (/usr/share/locale/ru/LC_MESSAGES/*.mo), written by their
translators, not by us. One message per line, each that holds at most 16
characters above ASCII: with more, either encoding shows itself at once, so
the short ones are where a rule can go wrong. Backslash, line feed, carriage
return and tab are written as \\\\, \\n, \\r and \\t, other control characters as
\\xHH. Run it again to refresh the corpus from the catalogues of this machine.

The messages stay their translators' work under their packages' licences
(mostly the GPL and LGPL); they are kept here only as test data.
"""
import gettext
import glob
import os
import sys

MOST_NON_ASCII = 16


def messages(folder):
    found = set()
    for path in sorted(glob.glob(os.path.join(folder, "*.mo"))):
        with open(path, "rb") as f:
            catalogue = gettext.GNUTranslations(f)
        for key, text in catalogue._catalog.items():
            msgid = key[0] if isinstance(key, tuple) else key
            if msgid == "" or not text:
                continue
            non_ascii = sum(1 for c in text if ord(c) > 0x7F)
            if 0 < non_ascii <= MOST_NON_ASCII:
                found.add(text)
    return sorted(found)


def escaped(text):
    out = []
    for c in text:
        if c == "\\":
            out.append("\\\\")
        elif c == "\n":
            out.append("\\n")
        elif c == "\r":
            out.append("\\r")
        elif c == "\t":
            out.append("\\t")
        elif ord(c) < 0x20 or ord(c) == 0x7F:
            out.append("\\x%02X" % ord(c))
        else:
            out.append(c)
    return "".join(out)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/locale/ru/LC_MESSAGES"
    target = os.path.join(os.path.dirname(os.path.abspath(__file__)), "RussianMessages.txt")
    with open(target, "w", encoding="utf-8", newline="\n") as out:
        for text in messages(folder):
            out.write(escaped(text) + "\n")


if __name__ == "__main__":
    main()
