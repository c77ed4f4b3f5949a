#!/usr/bin/env bash
# Checks a release's NOTICES.txt against what its link put into the program: every piece of
# code linked in whose licence asks for its notice to be shipped has that notice, every
# notice shipped is for code that is linked in, and each notice holds the licence, by name
# and in full, that Debian's copyright file gives for the code it covers
# (check_notice_texts.py).
# Usage: check_notices.sh RULES NOTICES LINKED
#   RULES    lines "PATH MEMBER NOTICE...": PATH and MEMBER are extended regular
#            expressions for an archive (or object), by its whole path with the folders
#            made plain (no "." or ".."; a relative path is in the build folder), and for its
#            member ("-" for a plain object); NOTICE is the key in brackets of a NOTICES.txt
#            heading, or "-" where the licence asks for none (public domain, a runtime
#            exception). The first rule that matches decides. Lines that begin with
#            "notice" or "excerpt" name where each notice's text is found: see
#            check_notice_texts.py. "#" starts a comment.
#   NOTICES  the notices file: a heading "N. TITLE [KEY]" for each notice
#   LINKED   what the link took, as the linker's trace prints it: "/path/object.o",
#            "/path/libfoo.a(member.o)" (wasm-ld --trace) or "(/path/libfoo.a)member.o"
#            (GNU ld -t -t)
# Prints each notice with how many linked pieces need it; exits 1 on a finding.
set -euo pipefail

rules=$1 notices=$2 linked=$3

# PATH MEMBER, one per line.
pieces=$(mktemp)
trap 'rm -f "$pieces"' EXIT
sed -E 's|^\(([^()]*)\)(.+)$|\1 \2|; t; s|^([^()]+)\((.+)\)$|\1 \2|; t; s|$| -|' "$linked" |
  awk '
    # The path with its "." and ".." taken out, as the folders are, not through links.
    function plain(path,   n, part, kept, k, i, out) {
      n = split(path, part, "/")
      k = 0
      for (i = 1; i <= n; ++i) {
        if (part[i] == "" || part[i] == ".") continue
        if (part[i] == ".." && k > 0 && kept[k] != "..") { --k; continue }
        kept[++k] = part[i]
      }
      out = substr(path, 1, 1) == "/" ? "/" : ""
      for (i = 1; i <= k; ++i) out = out (i > 1 ? "/" : "") kept[i]
      return out
    }
    { $1 = plain($1); print }' | sort -u >"$pieces"

status=0
awk -v notices="$notices" '
  FNR == NR {
    sub(/#.*/, "")
    if ($1 == "notice" || $1 == "excerpt") next
    if (NF >= 3) { file[++rules] = $1; member[rules] = $2; keys[rules] = $0 }
    next
  }
  {
    found = 0
    for (r = 1; r <= rules; ++r) {
      if ($1 ~ file[r] && $2 ~ member[r]) { found = r; break }
    }
    if (!found) { print "FAIL: no rule for " $1 " " $2; bad = 1; next }
    n = split(keys[found], k, /[ \t]+/)
    for (i = 3; i <= n; ++i) if (k[i] != "-" && k[i] != "") needed[k[i]]++
  }
  END {
    while ((getline line < notices) > 0) {
      if (line ~ /^[0-9]+\. .*\[[a-z0-9-]+\]$/) {
        key = line; sub(/^.*\[/, "", key); sub(/\]$/, "", key); shipped[key] = 1
      }
    }
    for (key in needed) {
      if (key in shipped) printf "notice [%s]: %d linked pieces\n", key, needed[key]
      else { print "FAIL: linked code needs notice [" key "], which " notices " lacks"; bad = 1 }
    }
    for (key in shipped) if (!(key in needed)) {
      print "FAIL: " notices " has notice [" key "] for code that is not linked"; bad = 1
    }
    exit bad
  }
' "$rules" "$pieces" || status=1

# Debian's python3, which has the parser of machine-readable copyright files
# (python3-debian).
/usr/bin/python3 "$(dirname "$0")/check_notice_texts.py" "$rules" "$notices" || status=1
exit $status
