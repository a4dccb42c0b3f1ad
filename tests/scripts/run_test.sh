#!/usr/bin/env bash
# scripts/run and scripts/lab in a copy of the tree, with a stand-in for cmake
# and for the programs: run checks for a display before building; both keep a
# build that compiled nothing quiet and show one that compiled something or
# failed, leave the standard streams, the folder and the exit code to the
# program, and never build at the same time.
set -uo pipefail
source_tree=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tree/scripts" "$work/tree/build/run/app" "$work/tree/build/run/lab" "$work/bin" "$work/elsewhere"
cp "$source_tree"/scripts/{run,lab,deps.sh,quiet-build.sh} "$work/tree/scripts/"
printf '#!/bin/sh\necho started\n' >"$work/tree/build/run/app/ondrel"
# The stand-in lab shows its arguments, its folder and its standard input.
printf '#!/bin/sh\necho "lab $*"\npwd\ncat\nexit 3\n' >"$work/tree/build/run/lab/ondrel-lab"
# The stand-in cmake prints what the case asks for, notes each call and
# swallows whatever standard input it is given; a build takes a moment.
cat >"$work/bin/cmake" <<'STUB'
#!/bin/sh
echo called >>"$CMAKE_CALLS"
cat >/dev/null
case "$1" in
  --build)
    echo "begin" >>"$BUILDS"; sleep 0.2; echo "end" >>"$BUILDS"
    printf '%b' "$BUILD_SAYS"; exit "$BUILD_EXIT" ;;
  *) echo "-- Configuring done"; echo "-- Generating done" ;;
esac
STUB
chmod +x "$work/tree/build/run/app/ondrel" "$work/tree/build/run/lab/ondrel-lab" "$work/bin/cmake"
export BUILDS="$work/builds"

failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
# check NAME COMMAND DISPLAY BUILD_SAYS BUILD_EXIT EXPECTED_EXIT EXPECTED_STDOUT EXPECTED_STDERR_PATTERN (empty: none)
# COMMAND runs in $work/elsewhere with "the input" on its standard input.
check() {
  local name=$1 command=$2 display=$3 says=$4 build_exit=$5 want_exit=$6 want_out=$7 want_err=$8
  rm -f "$work/calls"
  local out err code
  out=$(cd "$work/elsewhere" && env DISPLAY="$display" PATH="$work/bin:$PATH" CMAKE_CALLS="$work/calls" \
        BUILD_SAYS="$says" BUILD_EXIT="$build_exit" bash -c "$command" 2>"$work/err" <<<"the input")
  code=$?
  err=$(cat "$work/err")
  if [ "$code" != "$want_exit" ] || [ "$out" != "$want_out" ]; then
    fail "$name: exit $code (want $want_exit), stdout [$out] (want [$want_out])"
  fi
  if [ -z "$want_err" ] && [ -n "$err" ]; then
    fail "$name: stderr should be empty, was [$err]"
  elif [ -n "$want_err" ] && ! grep -qE "$want_err" <<<"$err"; then
    fail "$name: stderr [$err] lacks /$want_err/"
  fi
  if [ "$name" = no-display ] && [ -e "$work/calls" ]; then fail "$name: built before looking for a display"; fi
}

run="bash $work/tree/scripts/run"
lab="bash ../tree/scripts/lab"
built="[ 50%] Building CXX object lab/compare.cpp.o\n[100%] Linking CXX executable ondrel-lab\n"
failed="lab/compare.cpp:3: error: expected ';'\n"

check no-display "$run" "" "" 0 1 "" "DISPLAY is not set"
check nothing-to-build "$run" ":5" "[100%] Built target ondrel\n" 0 0 started ""
check something-built "$run" ":5" "[ 50%] Building CXX object app/win_main.cpp.o\n[100%] Linking CXX executable ondrel\n" 0 0 \
  started "Building CXX object"
check build-fails "$run" ":5" "app/win_main.cpp:3: error: expected ';'\n" 2 1 "" "error: expected"

lab_out=$(printf 'lab compare -\n%s\nthe input' "$work/elsewhere")
check lab-nothing-to-build "$lab compare -" "" "[100%] Built target ondrel-lab\n" 0 3 "$lab_out" ""
check lab-something-built "$lab compare -" "" "$built" 0 3 "$lab_out" "Linking CXX executable ondrel-lab"
check lab-build-fails "$lab compare -" "" "$failed" 2 1 "" "error: expected"

# The README's pipe starts both scripts at once: their builds take turns.
rm -f "$BUILDS"
(cd "$work/elsewhere" && env DISPLAY=:5 PATH="$work/bin:$PATH" CMAKE_CALLS="$work/calls" BUILD_SAYS="" BUILD_EXIT=0 \
  bash -c "$run | $lab compare -" >/dev/null 2>&1)
[ "$(tr '\n' ' ' <"$BUILDS")" = "begin end begin end " ] || fail "builds overlapped: $(tr '\n' ' ' <"$BUILDS")"

[ "$failures" -eq 0 ] && echo "scripts/run, scripts/lab: all cases passed"
exit $((failures > 0))
