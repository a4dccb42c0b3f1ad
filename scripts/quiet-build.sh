# Sourced by scripts/run, scripts/lab and scripts/package: build steps that
# say nothing unless they fail, read nothing from the standard input and
# write nothing to the standard output, which stays the program's.

# ondrel_quietly LOG COMMAND...: runs COMMAND with its output kept in LOG;
# if it fails, LOG goes to the standard error.
ondrel_quietly() {
  local log=$1
  shift
  "$@" </dev/null >"$log" 2>&1 && return 0
  cat "$log" >&2
  return 1
}

# ondrel_quiet_build ROOT TARGET: builds TARGET of the Release build in
# ROOT/build/run, and shows the build's output when it compiled or linked
# anything (warnings included). One build at a time: `scripts/run |
# scripts/lab compare -` starts both at once, on the same build folder.
ondrel_quiet_build() {
  local root=$1 target=$2
  local log="$root/build/run-$target.log"
  mkdir -p "$root/build"
  {
    flock 9
    ondrel_quietly "$log" cmake -S "$root" -B "$root/build/run" -DCMAKE_BUILD_TYPE=Release -DONDREL_TESTS=OFF &&
      ondrel_quietly "$log" cmake --build "$root/build/run" -j"$(nproc)" --target "$target"
  } 9>"$root/build/run.lock" || return 1
  if grep -qE '(Building|Linking) ' "$log"; then cat "$log" >&2; fi
  return 0
}
