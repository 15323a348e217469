#!/usr/bin/env bash
# scripts/example as a user runs it, on the bundle and host as built (its own build is skipped):
# it plays the installed example; after the user breaks the installed document, it fails and
# shows the engine's error, and names the log with the rest.
#   example-test.sh EXAMPLE_SCRIPT BUILT_BUNDLE_FOLDER TAMBORN_HOST
set -euo pipefail
script="$1"
built_vst3="$(cd "$2/.." && pwd)"
host="$(cd "$(dirname "$3")" && pwd)/$(basename "$3")"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

fail() { echo "FAILED: $*" >&2; exit 1; }

# The script's release build, already made: a cmake that does nothing, and the build tree's
# places holding the bundle and host of this build.
mkdir -p "$scratch/bin" "$scratch/out/release/plugin/Tamborn_artefacts/Release" "$scratch/out/release/tools"
printf '#!/bin/sh\nexit 0\n' > "$scratch/bin/cmake"
chmod +x "$scratch/bin/cmake"
ln -s "$built_vst3" "$scratch/out/release/plugin/Tamborn_artefacts/Release/VST3"
ln -s "$host" "$scratch/out/release/tools/tamborn-host"
export PATH="$scratch/bin:$PATH" TAMBORN_BUILD_DIR="$scratch/out" HOME="$scratch/home"
mkdir -p "$HOME"
document="$HOME/.vst3/Tamborn.vst3/Contents/x86_64-linux/Tamborn.csd"

bash "$script" > "$scratch/first.out" 2> "$scratch/first.err" || fail "the example did not play: $(cat "$scratch/first.err")"
grep -q 'level instance=0 pass=first channel=0 peak=0\.[0-9]' "$scratch/first.out" || fail "no sound: $(cat "$scratch/first.out")"

# The user breaks the installed document: an orchestra line that is no opcode.
sed -i '0,/^endin/s//not an opcode here\nendin/' "$document"
grep -q '^not an opcode here$' "$document" || fail "the test could not break the document"

if bash "$script" > "$scratch/second.out" 2> "$scratch/second.err"; then
    fail "a broken document passed: $(cat "$scratch/second.out")"
fi
grep -qF "kept $document: changed since the last install" "$scratch/second.out" || fail "the edit was not kept: $(cat "$scratch/second.out")"
grep -q '^error: the document did not compile' "$scratch/second.err" || fail "no reason: $(cat "$scratch/second.err")"
grep -q '^  error: syntax error' "$scratch/second.err" || fail "not the engine's error: $(cat "$scratch/second.err")"
grep -qF "the host's whole log is $scratch/out/example-host.log" "$scratch/second.err" || fail "the log is not named: $(cat "$scratch/second.err")"
# Only the reason, not the whole log.
! grep -q 'TambornPluginProcessor::TambornPluginProcessor' "$scratch/second.err" || fail "the whole log: $(cat "$scratch/second.err")"
echo "passed"
