#!/bin/sh
# fuzz_targets_check.sh SCRIPT TESTS: every fuzz program built under TESTS is one that SCRIPT
# (scripts/fuzz) runs, and every target it runs is built and has a seed folder with files.
script=$1
tests=$2
list=$("$script" --list) || exit 1
cd "$tests" || exit 1
status=0
for program in */fuzz/fuzz_*; do
  [ -f "$program" ] && [ -x "$program" ] || continue
  if ! printf '%s\n' "$list" | awk '{ print $2 }' | grep -qx "$program"; then
    echo "scripts/fuzz does not run $program"
    status=1
  fi
done
while read -r name program seeds extra; do
  if [ ! -x "$program" ]; then
    echo "$name: $program is not built"
    status=1
  elif [ -z "$(ls -A "$seeds" 2>/dev/null)" ]; then
    echo "$name: no seeds in $seeds"
    status=1
  fi
done <<LIST
$list
LIST
exit $status
