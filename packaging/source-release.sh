#!/usr/bin/env bash
# Makes the source release NAME-VERSION.tar.gz of the checkout SOURCE-DIR with git archive,
# its files under NAME-VERSION/, debian/ left out (.gitattributes), so that it serves as
# the orig tarball of every Debian revision of VERSION:
# - from the tag vVERSION, when there is one: the release. Its bytes are the tag's, whatever
#   was committed after it; a commit since then that changed a file outside debian/ is
#   refused, since a changed source is a new version.
# - without the tag, from the last commit that changed a file outside debian/: a commit that
#   touches only debian/ leaves the tarball's bytes as they were.
# Usage: source-release.sh SOURCE-DIR NAME VERSION OUTPUT
set -euo pipefail

source_dir=$1 name=$2 version=$3
output=$(realpath -m "$4")
tag=v$version
git() { command git -C "$source_dir" "$@"; }
upstream=(-- . ':(exclude)debian')

if git rev-parse -q --verify "refs/tags/$tag^{commit}" >/dev/null; then
  commit=$(git rev-parse "$tag^{commit}")
  if ! git diff --quiet "$commit" HEAD "${upstream[@]}"; then
    echo "source release: files outside debian/ have changed since the tag $tag:" >&2
    git diff --stat "$commit" HEAD "${upstream[@]}" >&2
    echo "a changed source is a new version: raise the version in CMakeLists.txt" >&2
    exit 1
  fi
  from="the tag $tag"
else
  # In a shallow clone the history ends early, and with it the search for the last commit.
  if [ "$(git rev-parse --is-shallow-repository)" = true ]; then
    echo "source release: a shallow clone without the tag $tag; fetch the history" >&2
    exit 1
  fi
  commit=$(git log -1 --format=%H HEAD "${upstream[@]}")
  from="the last commit outside debian/ (no tag $tag yet)"
fi
git archive --format=tar.gz --prefix="$name-$version/" -o "$output" "$commit"
echo "source release $output: from $from, $(git log -1 --format='%h %cI' "$commit")"
