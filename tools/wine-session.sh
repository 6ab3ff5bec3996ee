# Sourced by ./test and ./run: one Wine session for a whole run.
#   wine_session_start PREFIX [private-display]
# exports WINEPREFIX, DISPLAY and the rest, starts Xvfb when asked (or when there is no
# display), one persistent wineserver, and Wine's system processes. Those must start here,
# outside ctest: started by a test process they inherit its output pipe and ctest waits for
# it to close (1.8 s a test; for ever with a persistent server). wine_session_stop ends it all,
# and a watcher does the same within a second or two of the script's end, however it ended (a
# run killed before its trap could run leaves no display or wineserver behind).

WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver64
wine_session_xvfb_pid=

wine_session_start() {
  local prefix=$1 private=${2:-no}
  export WINEPREFIX=$prefix WINEARCH=win64 WINEDEBUG=${WINEDEBUG:--all}
  # mscoree/mshtml: no Mono or Gecko set-up; winemenubuilder: no desktop entries in $HOME;
  # winedbg: a crashing program ends (exit code 5) instead of waiting in the debugger.
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
  # Wine takes its ANSI code page from LC_ALL: this makes it 1251, as the programs expect.
  # (Wine needs only the name; bash's warning that the locale is not generated is noise.)
  { export LC_ALL=ru_RU.UTF-8; } 2>/dev/null
  if [ "$private" = yes ] || [ -z "${DISPLAY:-}" ]; then
    local dispfile
    dispfile=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dispfile" 2>/dev/null &
    wine_session_xvfb_pid=$!
    # Until it names its display or ends: however busy the machine, it does one or the other.
    while [ ! -s "$dispfile" ] && kill -0 $wine_session_xvfb_pid 2>/dev/null; do sleep 0.05; done
    export DISPLAY=":$(cat "$dispfile")"
    rm -f "$dispfile"
  fi
  # Watched from here on: a start that fails below leaves nothing behind either.
  wine_session_watch $$
  local fresh=0
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    # No registry: a new prefix, or what a start that failed half way left (made over, such
    # a prefix lacks parts of the system, and its programs start in the middle of the tests).
    fresh=1
    rm -rf "$WINEPREFIX/dosdevices" "$WINEPREFIX/drive_c"
  fi
  mkdir -p "$WINEPREFIX"
  "$WINESERVER" -p </dev/null >/dev/null 2>&1
  if ! "$WINE" wineboot </dev/null >/dev/null 2>&1; then
    echo "The Wine prefix $WINEPREFIX could not be made ready (wineboot failed)." >&2
    return 1
  fi
  if [ $fresh = 1 ]; then
    # No window manager here: Wine draws the frames itself and closes windows without
    # waiting for one.
    "$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f </dev/null >/dev/null 2>&1
    "$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f </dev/null >/dev/null 2>&1
    # Debian's Wine does not look in /usr/share/wine/fonts; caption buttons need Marlett.
    cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  fi
  # Wine's own Tahoma Bold draws the regular glyphs at the bold advances at 15-16 px, so bold
  # captions stand unevenly; without it Wine emboldens Tahoma itself, evenly. Removed at every
  # start, so that prefixes made before lose it too (Wine reads the folder afresh each time).
  rm -f "$WINEPREFIX/drive_c/windows/Fonts/tahomabd.ttf"
  # The desktop window lives in a process of Wine's own, started for the first program that
  # asks for it and ended soon after the last one has gone: every test started it again. Started
  # by a test it holds that test's output open (ctest then waits for it, on a busy machine
  # sometimes until the entry's time limit), and a start slower than the 10 s a program waits
  # for it fails that program's windows. One idle program kept for the session starts it here,
  # with no output of anybody's, and keeps it; the second one returns once it answers.
  setsid "$WINE" rundll32.exe user32.dll,WaitMessage </dev/null >/dev/null 2>&1 &
  "$WINE" rundll32.exe user32.dll,GetDesktopWindow </dev/null >/dev/null 2>&1
}

# Ends the session once the process `run` has ended. Detached and silent: a CI step that waits
# for its output to close must not wait for it. The display is ended only while its number is
# still the Xvfb's.
wine_session_watch() {
  setsid bash -c 'tail --pid="$1" -f /dev/null
    "$2" -k
    [ -n "$3" ] && [ "$(cat "/proc/$3/comm" 2>/dev/null)" = Xvfb ] && kill "$3"' \
    watcher "$1" "$WINESERVER" "$wine_session_xvfb_pid" </dev/null >/dev/null 2>&1 &
}

wine_session_stop() {
  "$WINESERVER" -k </dev/null >/dev/null 2>&1 || true
  [ -n "$wine_session_xvfb_pid" ] && kill "$wine_session_xvfb_pid" 2>/dev/null || true
  wine_session_xvfb_pid=
}
