#!/bin/sh
# A fuzzer run that aborts (here: SIGABRT while the translation file's target runs) removes the
# folder it made in the temporary folder.
set -eu
fuzz=$1
temporary=$(mktemp -d)
working=$(mktemp -d)
trap 'rm -rf "$temporary" "$working"' EXIT
cd "$working"
XDG_RUNTIME_DIR=$working TMPDIR=$temporary "$fuzz" --target traducao --seconds 60 >/dev/null 2>&1 &
pid=$!
tries=0
while [ -z "$(ls -A "$temporary")" ] && [ $tries -lt 200 ]; do
  sleep 0.05
  tries=$((tries + 1))
done
[ -n "$(ls -A "$temporary")" ] || { echo "the fuzzer made no folder"; exit 1; }
kill -ABRT $pid
wait $pid || true
left=$(ls -A "$temporary")
[ -z "$left" ] || { echo "left behind in the temporary folder: $left"; exit 1; }
