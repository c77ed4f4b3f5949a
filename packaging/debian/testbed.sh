#!/usr/bin/env bash
# The Debian package built and tested on a Debian 12 that holds only what it is given: a
# minbase chroot made by mmdebstrap from this machine's mirror, once, as a tarball in
# build/chroot/ of this checkout; sbuild building in it, and autopkgtest's unshare runner
# testing in it, both as a user without privileges (velkorin-sbuild, in user namespaces).
# Runs as root, which makes that user, and for cross builds has the kernel run the
# foreign programs under qemu-user (binfmt_misc).
#
# Usage:
#   testbed.sh sbuild DSC OUTDIR [HOST-ARCH]
#       Builds the source package DSC, tests on: natively the source and binary packages, or
#       cross-built for HOST-ARCH (profile cross) the binary ones, into OUTDIR, with sbuild's
#       log in OUTDIR/build.log. A cross build also installs its package in the chroot and
#       runs a session of the installed program under qemu, at the end of the log. The build
#       profiles in DEB_BUILD_PROFILES, if set, are added to those.
#   testbed.sh autopkgtest OUTDIR DSC DEB...
#       Runs the package's autopkgtest on the DEBs in a fresh testbed of the tarball; its
#       results (summary, each test's output) into OUTDIR. Exits with autopkgtest's status.
set -euo pipefail

checkout=$(cd "$(dirname "$0")/../.." && pwd)
tarball=$checkout/build/chroot/bookworm-amd64.tar
builder=velkorin-sbuild

# The chroot: what Debian's minbase variant holds (Essential packages and apt), from the
# mirror this machine uses. sbuild adds build-essential and the Build-Depends to a copy
# of it for each build, autopkgtest the test Depends. Those installs go faster for two
# settings that change nothing the package sees: dpkg writes without waiting for the disk
# (a chroot thrown away does not outlive a crash), and man-db does not rebuild its index
# after each install.
make_tarball() {
  [ -s "$tarball" ] && return
  local sources=/etc/apt/sources.list.d/debian.sources
  [ -f "$sources" ] || sources=/etc/apt/sources.list
  mkdir -p "${tarball%/*}"
  rm -f "$tarball.new.tar"
  mmdebstrap --variant=minbase --quiet --dpkgopt=force-unsafe-io \
    --customize-hook='echo "man-db man-db/auto-update boolean false" |
      chroot "$1" debconf-set-selections' \
    bookworm "$tarball.new.tar" "$sources"
  mv "$tarball.new.tar" "$tarball"
}

# The builder: a user of its own, with subordinate user and group ids for its namespaces.
make_builder() {
  id "$builder" >/dev/null 2>&1 || useradd --create-home --shell /bin/bash "$builder"
  local file first
  for file in /etc/subuid /etc/subgid; do
    touch "$file"
    grep -q "^$builder:" "$file" && continue
    first=$(awk -F: '$2 + $3 > m { m = $2 + $3 } END { print (m > 100000 ? m : 100000) }' "$file")
    echo "$builder:$first:65536" >>"$file"
  done
}

# A folder the builder owns, holding the tarball and the source package; removed on exit.
work=
make_work() {
  work=$(mktemp -d /tmp/velkorin-testbed.XXXXXX)
  trap 'rm -rf "$work"' EXIT
  chmod 755 "$work"
  ln "$tarball" "$work/chroot.tar" 2>/dev/null || cp "$tarball" "$work/chroot.tar"
  mkdir "$work/source" "$work/out"
  dcmd cp "$1" "$work/source/"
  chown -R "$builder" "$work/source" "$work/out"
}

# as_builder LOG COMMAND...: runs COMMAND as the builder in its folder, its output into LOG,
# a file the builder opens itself (autopkgtest writes to /dev/stderr, which it reopens).
as_builder() {
  runuser -u "$builder" -- sh -c 'cd "$1" && log=$2 && shift 2 && exec "$@" >"$log" 2>&1' \
    sh "$work/out" "$@"
}

# The program of the package built, installed in the chroot from the .deb with what it
# depends on, holds a session under qemu-user: what a Raspberry Pi would run.
installed_session='cd %SBUILD_BUILD_DIR &&
  apt-get install --yes --quiet --no-install-recommends ./velkorin_*_%SBUILD_HOST_ARCH.deb >/dev/null &&
  echo "the installed velkorin, on %SBUILD_HOST_ARCH:" &&
  printf "1 2 0\n" | velkorin | tail -n 3'

# The kernel runs HOST's programs under qemu-user: binfmt_misc mounted, and qemu-user-static's
# entry for HOST's processor enabled, whose F flag opens the emulator at once, so that it
# runs in any chroot. Nothing to do for a processor that this machine runs (i386 on amd64).
enable_emulator() {
  local cpu
  cpu=$(dpkg-architecture -a"$1" -qDEB_HOST_GNU_CPU 2>/dev/null)
  update-binfmts --display "qemu-$cpu" >/dev/null 2>&1 || return 0
  mountpoint -q /proc/sys/fs/binfmt_misc ||
    mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
  update-binfmts --enable "qemu-$cpu" 2>/dev/null
  if ! grep -qx enabled "/proc/sys/fs/binfmt_misc/qemu-$cpu"; then
    echo "testbed.sh: the kernel does not hand $1 programs to qemu-user (binfmt_misc)" >&2
    return 1
  fi
}

sbuild_package() {
  local dsc=$1 out=$2 host=${3:-} status=0 options release
  make_tarball
  make_builder
  make_work "$dsc"
  options=(--chroot-mode=unshare --chroot="$work/chroot.tar" --nolog
    --no-run-lintian --no-run-piuparts --no-run-autopkgtest)
  if [ -n "$host" ]; then
    enable_emulator "$host"
    options+=(--host="$host" --profiles=cross --chroot-cleanup-commands="$installed_session")
  else
    options+=(--source)
  fi
  if [ -n "${DEB_BUILD_PROFILES:-}" ]; then
    options+=(--profiles="${host:+cross,}${DEB_BUILD_PROFILES// /,}")
  fi
  mkdir -p "$out"
  # sbuild writes the release it is given into the .changes: the one debian/changelog names,
  # whatever the chroot's.
  release=$(tar -xJOf "$work"/source/*.debian.tar.xz debian/changelog |
    dpkg-parsechangelog --file - --show-field Distribution)
  options+=(--dist="$release")
  # The tests stay on in a cross build too: sbuild adds nocheck only when this is unset.
  as_builder "$work/out/build.log" env DEB_BUILD_OPTIONS="parallel=$(nproc)" \
    sbuild "${options[@]}" "$work/source/${dsc##*/}" || status=$?
  cp "$work"/out/*.* "$out/" 2>/dev/null || true
  # A failure's lines: CMake's (with the two after), a debhelper tool's, the tests', make's,
  # sbuild's.
  [ $status -eq 0 ] || awk '/CMake Error/ { after = 3 } after-- > 0 ||
    /error:|FAIL|SKIP:|\*\*\*|every check must run|^E: / { print }' "$out/build.log" | tail -n 30
  return $status
}

run_autopkgtest() {
  local out=$1 status=0
  shift
  make_tarball
  make_builder
  make_work "$1"
  cp "${@:2}" "$work/source/"
  chown "$builder" "$work"/source/*
  local debs=("${@:2}")
  # -U: the tarball's package lists are not kept; they are fetched anew.
  as_builder "$work/out/autopkgtest.log" autopkgtest --apt-upgrade \
    --output-dir="$work/out/results" "$work/source/${1##*/}" "${debs[@]/#*\//$work/source/}" \
    -- unshare --tarball "$work/chroot.tar" || status=$?
  rm -rf "$out"
  mkdir -p "$out"
  cp -r "$work"/out/results/. "$out/"
  cp "$work/out/autopkgtest.log" "$out/"
  return $status
}

case ${1:-} in
  sbuild) sbuild_package "${@:2}" ;;
  autopkgtest) run_autopkgtest "${@:2}" ;;
  *)
    echo "usage: $0 sbuild DSC OUTDIR [HOST-ARCH] | autopkgtest OUTDIR DSC DEB..." >&2
    exit 2
    ;;
esac
