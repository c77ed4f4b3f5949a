"""Checks that debian/copyright agrees with the licence that each file of a source tree
names at its head: for every file in which licensecheck (Debian's licensecheck, by its
first 60 lines, as it reads a file) finds a licence, each licence it finds is one that the
Files paragraph of debian/copyright for that file names. A file that names no licence says
nothing against its paragraph. Names are compared without case and without a variant after
"~" (licensecheck's NCSA is Debian's NCSA~Mozilla); an exception counts as a name.

Usage: check_copyright.py TREE
  TREE  the unpacked source package, debian/copyright in it; its own copyright file is left
        out, since it quotes licences rather than naming its own.
Prints each file that disagrees and a count; exits 1 when one does.
"""

import os
import re
import subprocess
import sys

from debian.copyright import Copyright

# The words that join licence names, in licensecheck's expressions and in DEP-5's.
JOINS = re.compile(r"\s+(?:and/or|and|or)\s+|,|\(|\)|\s+with\s+|\s+exception\b")


def names(expression):
    """The licence names of a licence expression, each lower case, without its variant."""
    expression = expression.replace("*No copyright*", "")
    return {name.strip().split("~")[0].lower() for name in JOINS.split(expression)} - {"", "unknown"}


def found(tree):
    """{path relative to TREE: the licence expression licensecheck finds in it}."""
    output = subprocess.run(
        ["licensecheck", "--recursive", "--check", ".*", "--shortname-scheme", "debian,spdx",
         "--lines", "60", "."],
        cwd=tree, check=True, capture_output=True, text=True).stdout
    licences = {}
    for line in output.splitlines():
        path, _, expression = line.rpartition(": ")
        if path:
            licences[os.path.normpath(path)] = expression
    return licences


def main(tree):
    with open(os.path.join(tree, "debian/copyright"), encoding="utf-8") as file:
        copyright = Copyright(file)
    checked = named = wrong = 0
    for path, expression in sorted(found(tree).items()):
        if path == "debian/copyright":
            continue
        checked += 1
        said = names(expression)
        if not said:
            continue
        named += 1
        paragraph = copyright.find_files_paragraph(path)
        given = paragraph.license.synopsis if paragraph and paragraph.license else ""
        if not said <= names(given):
            wrong += 1
            where = " ".join(paragraph.files) if paragraph else "no Files paragraph"
            print(f"{path}: its head says {expression}; debian/copyright ({where}) says "
                  f"{given or 'nothing'}")
    print(f"check_copyright: {checked} files, {named} naming a licence, {wrong} against "
          "debian/copyright")
    return 1 if wrong else 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1]))
