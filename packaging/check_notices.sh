#!/usr/bin/env bash
# Checks a release's NOTICES.txt against what its link put into the program: every piece of
# code linked in whose licence asks for its notice to be shipped has that notice, and every
# notice shipped is for code that is linked in.
# Usage: check_notices.sh RULES NOTICES LINKED
#   RULES    lines "FILE MEMBER NOTICE...": FILE and MEMBER are extended regular
#            expressions for an archive (or object) and its member ("-" for a plain
#            object); NOTICE is the key in brackets of a NOTICES.txt heading, or "-" where
#            the licence asks for none (public domain, a runtime exception). The first rule
#            that matches decides. "#" starts a comment.
#   NOTICES  the notices file: a heading "N. TITLE [KEY]" for each notice
#   LINKED   what the link took, as the linker's trace prints it: "/path/object.o",
#            "/path/libfoo.a(member.o)" (wasm-ld --trace) or "(/path/libfoo.a)member.o"
#            (GNU ld -t -t)
# Prints each notice with how many linked pieces need it; exits 1 on a finding.
set -euo pipefail

rules=$1 notices=$2 linked=$3

# FILE MEMBER, one per line, the file without its folder.
pieces=$(mktemp)
trap 'rm -f "$pieces"' EXIT
sed -E 's|^\(([^()]*)\)(.+)$|\1 \2|; t split; s|^([^()]+)\((.+)\)$|\1 \2|; t split; s|$| -|; :split
  s|^[^ ]*/||' "$linked" | sort -u >"$pieces"

awk -v notices="$notices" '
  FNR == NR {
    sub(/#.*/, "")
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
' "$rules" "$pieces"
