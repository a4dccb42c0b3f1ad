#!/usr/bin/env bash
# scripts/format in a repository of its own: it formats the files the change
# modifies or adds, and leaves those it deletes deleted, also when the
# deletion is not staged or REV is further back.
set -uo pipefail
source_tree=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts"
cp "$source_tree/scripts/format" "$work/scripts/"
cp "$source_tree/.clang-format" "$work/"
cd "$work" || exit 1
git init -q . && git config user.email test@example.invalid && git config user.name test
unformatted='int  main( ){return 0;}'
for name in kept.cpp deleted.cpp staged_deletion.h old.cpp; do echo "$unformatted" >"$name"; done
git add . && git commit -qm one
echo "$unformatted" >later.cpp
git add later.cpp && git commit -qm two

echo "int  f( );" >>kept.cpp
rm deleted.cpp
git rm -q staged_deletion.h
echo "$unformatted" >added.cpp
failures=0
check() {
  if ! eval "$1"; then
    echo "format_test: $2" >&2
    failures=$((failures + 1))
  fi
}
scripts/format
check '[ ! -e deleted.cpp ] && [ ! -e staged_deletion.h ]' "a deleted file was written again"
check 'clang-format --style=file --dry-run -Werror kept.cpp added.cpp 2>/dev/null' "a modified or added file is not formatted"
check '[ "$(cat old.cpp)" = "$unformatted" ]' "a file the change does not touch was formatted"
scripts/format HEAD~1
check '[ ! -e deleted.cpp ] && [ ! -e staged_deletion.h ]' "a deleted file was written again since HEAD~1"
check 'clang-format --style=file --dry-run -Werror later.cpp 2>/dev/null' "a file added since HEAD~1 is not formatted"
exit $((failures > 0))
