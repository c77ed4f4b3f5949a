"""Checks that each notice of a NOTICES.txt holds the licence that Debian gives the code it
covers: on its "License:" line the licence's name, and below it the licence's text in full,
as the copyright file of the Debian package that ships the code gives them. Blanks and line
breaks do not count; the words do.

Usage: check_notice_texts.py RULES NOTICES
  RULES    the rules of check_notices.sh; read here, its lines
             notice KEY FILE SOURCE...
               FILE is a machine-readable copyright file (DEP-5); for each SOURCE, a path in
               the source of the code that the notice KEY covers, the Files paragraph that
               FILE gives it names the licence (one of them, for "A or B") that the notice
               must name and hold.
             excerpt KEY FILE FIRST / LAST
               FILE is a copyright file in free form; the notice KEY holds its text from the
               line FIRST to the first line after it that ends with LAST.
  NOTICES  the notices file: a heading "N. TITLE [KEY]" for each notice, then its
           "Copyright:" and "License:" lines and the licence's text, up to the next heading
Every notice needs at least one such line. Prints what each notice was held to; exits 1 on
a finding.
"""

import re
import sys

from debian.copyright import Copyright

HEADING = re.compile(r"^[0-9]+\. .*\[([a-z0-9-]+)\]$")


def words(text):
    """The text with every run of blanks and line breaks made one space."""
    return " ".join(text.split())


def read_notices(path):
    """{key: (the name on its License: line or None, the text below that line)}."""
    notices = {}
    key = None
    lines = []

    def close():
        if key is None:
            return
        name = None
        for i, line in enumerate(lines):
            if line.startswith("License:"):
                name = line[len("License:"):].strip()
                notices[key] = (name, "\n".join(lines[i + 1:]))
                return
        notices[key] = (None, "")

    with open(path, encoding="utf-8") as notices_file:
        for line in notices_file.read().splitlines():
            heading = HEADING.match(line)
            if heading:
                close()
                key, lines = heading.group(1), []
            elif key is not None:
                lines.append(line)
    close()
    return notices


def names(name, licence):
    """Whether the notice's licence NAME is LICENCE, alone or followed by a remark."""
    return name == licence or name.startswith(licence + " ")


class Findings:
    def __init__(self):
        self.count = 0

    def fail(self, message):
        print("FAIL: " + message)
        self.count += 1


def check_dep5(findings, key, notice, path, sources, files):
    name, text = notice
    if path not in files:
        with open(path, encoding="utf-8") as copyright_file:
            files[path] = Copyright(copyright_file, strict=False)
    copyright = files[path]
    for source in sources:
        paragraph = copyright.find_files_paragraph(source)
        if paragraph is None:
            findings.fail(f"{path} has no Files paragraph for {source} (notice [{key}])")
            continue
        synopsis = paragraph.license.synopsis
        chosen = [licence for licence in synopsis.split(" or ") if name and names(name, licence)]
        if not chosen:
            findings.fail(f"notice [{key}] names the licence {name!r}, where {path} gives "
                          f"{synopsis!r} for {source}")
            continue
        licence = chosen[0]
        wanted = paragraph.license.text if licence == synopsis else ""
        if not wanted.strip():
            wanted = next((standalone.license.text for standalone in
                           copyright.all_license_paragraphs()
                           if standalone.license.synopsis == licence), "")
        if not wanted.strip():
            findings.fail(f"{path} gives no text of {licence} for {source} (notice [{key}])")
        elif words(wanted) not in words(text):
            findings.fail(f"notice [{key}] lacks the text of {licence} that {path} gives for "
                          f"{source}")
        else:
            print(f"notice [{key}]: {licence}, as {path} gives it for {source}")


def check_excerpt(findings, key, notice, path, first, last):
    with open(path, encoding="utf-8") as copyright_file:
        lines = copyright_file.read().splitlines()
    start = next((i for i, line in enumerate(lines) if line.strip() == first), None)
    end = None
    if start is not None:
        end = next((i for i in range(start, len(lines)) if lines[i].rstrip().endswith(last)),
                   None)
    if start is None or end is None:
        findings.fail(f"{path} has no text from {first!r} to {last!r} (notice [{key}])")
    elif words("\n".join(lines[start:end + 1])) not in words(notice[1]):
        findings.fail(f"notice [{key}] lacks the text of {path} from {first!r} to {last!r}")
    else:
        print(f"notice [{key}]: the text of {path} from {first!r} to {last!r}")


def main(rules_path, notices_path):
    notices = read_notices(notices_path)
    findings = Findings()
    files = {}
    checked = set()
    with open(rules_path, encoding="utf-8") as rules:
        for number, line in enumerate(rules, 1):
            line = line.split("#", 1)[0]
            fields = line.split()
            if not fields or fields[0] not in ("notice", "excerpt"):
                continue
            if len(fields) < 4:
                findings.fail(f"{rules_path}:{number}: too few fields")
                continue
            kind, key, path = fields[:3]
            if key not in notices:
                findings.fail(f"{rules_path}:{number}: {notices_path} has no notice [{key}]")
                continue
            checked.add(key)
            if notices[key][0] is None:
                findings.fail(f"notice [{key}] has no License: line")
            elif kind == "notice":
                check_dep5(findings, key, notices[key], path, fields[3:], files)
            else:
                first, _, last = line.split(None, 3)[3].partition(" / ")
                check_excerpt(findings, key, notices[key], path, first.strip(), last.strip())
    for key in sorted(set(notices) - checked):
        findings.fail(f"{rules_path} names no copyright file for the text of notice [{key}]")
    return 1 if findings.count else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
