#!/usr/bin/env bash
# A second install keeps a preset saved beside the installed document and an edited installed
# document, replaces the program files and the documents the user left as they were.
#   install-example-test.sh INSTALL_SCRIPT BUILT_BUNDLE EXAMPLES_FOLDER
set -euo pipefail
install="$1"
built="$(cd "$2" && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

fail() { echo "FAILED: $*" >&2; exit 1; }

# A copy of the examples, so that the test can change one as a new version of the project does.
examples="$scratch/examples"
cp -r "$3" "$examples"
# A temporary home: the test never touches the user's ~/.vst3.
export HOME="$scratch/home"
mkdir -p "$HOME"
main="$HOME/.vst3/Tamborn.vst3/Contents/x86_64-linux"
web="$HOME/.vst3/Tamborn-Web.vst3/Contents/x86_64-linux"

bash "$install" "$built" "$examples" > "$scratch/first.log"
cmp -s "$built/Contents/x86_64-linux/Tamborn.so" "$main/Tamborn.so" || fail "module not installed"
cmp -s "$built/Contents/x86_64-linux/Tamborn.so" "$web/Tamborn-Web.so" || fail "renamed module not installed"
[ ! -e "$web/Tamborn.so" ] || fail "the web bundle holds a module under the built name"
cmp -s "$examples/Tamborn.csd" "$main/Tamborn.csd" || fail "document not installed"
cmp -s "$examples/Tamborn-Web/index.html" "$web/Tamborn-Web/index.html" || fail "page not installed"
for helper in "$built"/Contents/x86_64-linux/*; do
    [ "$(basename "$helper")" = Tamborn.so ] && continue
    cmp -s "$helper" "$main/$(basename "$helper")" || fail "$(basename "$helper") not installed"
done
! grep -q '^kept' "$scratch/first.log" || fail "a first install kept something: $(cat "$scratch/first.log")"

# The user saves a preset, edits the web document and damages the module; the project's main
# document gets a new version.
mkdir -p "$main/presets"
echo '{"Mine": {"gain": 0.25}}' > "$main/presets/Mine.snaps"
echo '; my change' >> "$web/Tamborn-Web.csd"
edited="$(cat "$web/Tamborn-Web.csd")"
echo broken > "$main/Tamborn.so"
echo '; a new version' >> "$examples/Tamborn.csd"

bash "$install" "$built" "$examples" > "$scratch/second.log"
[ "$(cat "$main/presets/Mine.snaps")" = '{"Mine": {"gain": 0.25}}' ] || fail "preset lost"
[ "$(cat "$web/Tamborn-Web.csd")" = "$edited" ] || fail "edited document replaced"
cmp -s "$built/Contents/x86_64-linux/Tamborn.so" "$main/Tamborn.so" || fail "module not replaced"
cmp -s "$examples/Tamborn.csd" "$main/Tamborn.csd" || fail "unchanged document not updated"
grep -qxF "kept $main/presets/Mine.snaps" "$scratch/second.log" || fail "the preset kept is not named: $(cat "$scratch/second.log")"
grep -qF "kept $web/Tamborn-Web.csd: changed since the last install" "$scratch/second.log" \
    || fail "the edited document kept is not named: $(cat "$scratch/second.log")"

# A third install keeps the edit as well: what it records is what it installed, not the edit.
bash "$install" "$built" "$examples" > "$scratch/third.log"
[ "$(cat "$web/Tamborn-Web.csd")" = "$edited" ] || fail "edited document replaced on the third install"
echo "install keeps the user's files"
