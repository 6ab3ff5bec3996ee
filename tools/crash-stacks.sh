#!/bin/bash
# tools/crash-stacks.sh BUILD_DIR: after a failed run, turns the crash frames the test
# executables printed (module+offset) into function names and source lines, for the frames
# in our own executables. Prints nothing when no test crashed.
build=$1
log=$build/Testing/Temporary/LastTest.log
[ -f "$log" ] || exit 0
tr -d "\r" <"$log" | grep -E '^crash frame +[0-9]+: [A-Za-z0-9_]+\.exe\+0x[0-9a-f]+$' | while read -r _ _ depth frame; do
  exe=${frame%%+*} offset=${frame#*+}
  path=$(find "$build" -name "$exe" -print -quit)
  [ -n "$path" ] || continue
  base=$(x86_64-w64-mingw32-objdump -p "$path" | awk '/^ImageBase/ {print $2}')
  where=$(x86_64-w64-mingw32-addr2line -f -C -p -e "$path" "$(printf '0x%x' $((0x$base + offset)))")
  # Frames of code built without line tables (the test framework) borrow a neighbour's file.
  case $where in "??"*) continue ;; esac
  echo "crash frame $depth $exe: $where"
done
