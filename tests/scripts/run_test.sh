#!/usr/bin/env bash
# scripts/run in a copy of the tree, with a stand-in for cmake and for the
# program: it checks for a display before building, keeps a build that
# compiled nothing quiet, and shows one that compiled something or failed.
set -uo pipefail
source_tree=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tree/scripts" "$work/tree/build/run/app" "$work/bin"
cp "$source_tree/scripts/run" "$source_tree/scripts/deps.sh" "$work/tree/scripts/"
printf '#!/bin/sh\necho started\n' >"$work/tree/build/run/app/ondrel"
# The stand-in cmake prints what the case asks for and notes each call.
cat >"$work/bin/cmake" <<'STUB'
#!/bin/sh
echo called >>"$CMAKE_CALLS"
case "$1" in
  --build) printf '%b' "$BUILD_SAYS"; exit "$BUILD_EXIT" ;;
  *) echo "-- Configuring done"; echo "-- Generating done" ;;
esac
STUB
chmod +x "$work/tree/build/run/app/ondrel" "$work/bin/cmake"

failures=0
# check NAME DISPLAY BUILD_SAYS BUILD_EXIT EXPECTED_EXIT EXPECTED_STDOUT EXPECTED_STDERR_PATTERN (empty: none)
check() {
  local name=$1 display=$2 says=$3 build_exit=$4 want_exit=$5 want_out=$6 want_err=$7
  rm -f "$work/calls"
  local out err code
  out=$(env DISPLAY="$display" PATH="$work/bin:$PATH" CMAKE_CALLS="$work/calls" BUILD_SAYS="$says" \
        BUILD_EXIT="$build_exit" bash "$work/tree/scripts/run" 2>"$work/err")
  code=$?
  err=$(cat "$work/err")
  if [ "$code" != "$want_exit" ] || [ "$out" != "$want_out" ]; then
    echo "FAIL $name: exit $code (want $want_exit), stdout [$out] (want [$want_out])"; failures=$((failures + 1))
  fi
  if [ -z "$want_err" ] && [ -n "$err" ]; then
    echo "FAIL $name: stderr should be empty, was [$err]"; failures=$((failures + 1))
  elif [ -n "$want_err" ] && ! grep -qE "$want_err" <<<"$err"; then
    echo "FAIL $name: stderr [$err] lacks /$want_err/"; failures=$((failures + 1))
  fi
  if [ "$name" = no-display ] && [ -e "$work/calls" ]; then
    echo "FAIL $name: built before looking for a display"; failures=$((failures + 1))
  fi
}

check no-display "" "" 0 1 "" "DISPLAY is not set"
check nothing-to-build ":5" "[100%] Built target ondrel\n" 0 0 started ""
check something-built ":5" "[ 50%] Building CXX object app/win_main.cpp.o\n[100%] Linking CXX executable ondrel\n" 0 0 \
  started "Building CXX object"
check build-fails ":5" "app/win_main.cpp:3: error: expected ';'\n" 2 1 "" "error: expected"

[ "$failures" -eq 0 ] && echo "scripts/run: all cases passed"
exit $((failures > 0))
