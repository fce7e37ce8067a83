#!/usr/bin/env bash
# scripts/install-deps run again after the first install: it finds every
# package installed, says so and runs nothing else. apt-get and sudo are
# replaced by stand-ins that only note the call, so the test never installs.
set -uo pipefail
source_dir=${1:?source folder}
stubs=$(mktemp -d)
trap 'rm -rf "$stubs"' EXIT
for tool in sudo apt-get apt; do
  printf '#!/bin/sh\necho "%s $*" >> "%s/calls"\nexit 1\n' "$tool" "$stubs" > "$stubs/$tool"
  chmod +x "$stubs/$tool"
done
output=$(PATH="$stubs:$PATH" "$source_dir/scripts/install-deps" 2>&1)
status=$?
fail=0
if [ "$status" -ne 0 ]; then
  echo "FAIL: install-deps ended with status $status"
  fail=1
fi
if [ "$output" != "install-deps: all packages present" ]; then
  echo "FAIL: install-deps printed:"
  echo "$output"
  fail=1
fi
if [ -s "$stubs/calls" ]; then
  echo "FAIL: install-deps ran:"
  cat "$stubs/calls"
  fail=1
fi
[ "$fail" -eq 0 ] && echo "install-deps: nothing to install, nothing run"
exit "$fail"
