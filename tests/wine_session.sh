#!/usr/bin/env bash
# The Wine session that the Windows tests run in, as CTest's fixture. "start" waits for an
# earlier session of the prefix to end (a test discovery's, an interrupted run's), makes the
# prefix when it is missing, starts a Wine server that outlives each program, and checks that
# a program runs in it; "end" ends that session.
# Wine's own processes of a session, its server and services, keep the standard error of the
# program that started the session. Were that a test, CTest would wait for that test's output
# until the session ended, after the last test: so the session is started here, with their
# output in a log, which a failure shows.
# Usage: wine_session.sh start|end PREFIX WINE
set -euo pipefail

step=$1 wine=$3
export WINEPREFIX=$2 WINEDEBUG=-all
server=$(dirname "$wine")/wineserver
log=$WINEPREFIX.log

# The server stays while the tests run, even in a gap between two of them, and ends a while
# after the last program of the session, should the run be cut short before "end".
persistence=60

# server_pid: the Wine server of the prefix, if one runs: the one whose working folder Wine
# named after the prefix's device and inode.
server_pid() {
  local name pid
  name=server-$(printf '%x-%x' $(stat -c '%d %i' "$WINEPREFIX"))
  for pid in $(pgrep wineserver); do
    [ "$(basename "$(readlink "/proc/$pid/cwd")")" != "$name" ] || echo "$pid"
  done
}

# show_log WHAT: says what failed, with the log of the session, and fails.
show_log() {
  echo "FAIL: $1; the session's log, $log:"
  cat "$log"
  exit 1
}

case $step in
  start)
    : >"$log"
    "$server" -w
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      started=$(date +%s)
      "$wine" wineboot --init >>"$log" 2>&1 || show_log "wineboot --init did not make $WINEPREFIX"
      "$server" -w  # the prefix is written whole when its session ends
      [ -f "$WINEPREFIX/system.reg" ] || show_log "no $WINEPREFIX/system.reg after wineboot"
      echo "made the Wine prefix $WINEPREFIX in $(($(date +%s) - started)) s"
    fi
    "$server" -p$persistence >>"$log" 2>&1 || show_log "$server -p$persistence did not start"
    said=$("$wine" cmd /c echo ready 2>>"$log") || show_log "cmd /c echo did not run"
    [ "$said" = $'ready\r' ] || show_log "cmd /c echo ready wrote '$said'"
    server_pid >"$WINEPREFIX.server"
    echo "the Wine session of $WINEPREFIX runs, its server $(cat "$WINEPREFIX.server")"
    ;;
  end)
    # The server that "start" started, still: had the session ended between two tests, the
    # next test would have started another, with its output held until the end.
    running=$(server_pid)
    "$server" -k || echo "no Wine session of $WINEPREFIX was running"
    "$server" -w
    if [ "$running" != "$(cat "$WINEPREFIX.server")" ]; then
      echo "FAIL: the session's server at the end, '$running', is not the one started, $(cat "$WINEPREFIX.server")"
      exit 1
    fi
    ;;
  *)
    echo "usage: $0 start|end PREFIX WINE" >&2
    exit 2
    ;;
esac
