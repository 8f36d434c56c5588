#!/usr/bin/env bash
# tools/install.sh in a temporary HOME: the VST3, the LV2, the standalone, the
# desktop entry and the icon land where they belong, the entry passes
# desktop-file-validate, lilv finds the plug-in in ~/.lv2, a second install
# changes nothing, and --uninstall leaves HOME exactly as it was before.
#
# Usage: install_test.sh <build folder>

source "$(dirname "$0")/host_test_common.sh"

build="${1:?usage: install_test.sh <build folder>}"
need_dir "$build" "the build folder"
need_tool desktop-file-validate lv2ls
install_sh="$(cd "$(dirname "$0")/../.." && pwd)/tools/install.sh"

# Something of the user's own that neither install nor uninstall may touch.
mkdir -p "$HOME/.lv2/Other.lv2" "$HOME/.local/share/applications"
echo "# another plug-in" >"$HOME/.lv2/Other.lv2/manifest.ttl"
echo "[Desktop Entry]" >"$HOME/.local/share/applications/other.desktop"

snapshot()
{
    (cd "$HOME" && find . -mindepth 1 -printf '%y %p\n' | LC_ALL=C sort)
}
snapshot >"$VELMORA_TMP/before.txt"

"$install_sh" --build-dir "$build" >"$VELMORA_TMP/install.log" 2>&1 || {
    cat "$VELMORA_TMP/install.log" >&2
    fail "tools/install.sh failed"
}
cat "$VELMORA_TMP/install.log"

for f in ".vst3/Velmora Synth.vst3/Contents/x86_64-linux/Velmora Synth.so" \
    ".lv2/Velmora Synth.lv2/manifest.ttl" ".lv2/Velmora Synth.lv2/presets.ttl" \
    ".local/share/applications/velmora-synth.desktop" \
    ".local/share/icons/hicolor/256x256/apps/velmora-synth.png"; do
    [ -f "$HOME/$f" ] || fail "install did not put '$f' into HOME"
done
[ -x "$HOME/.local/bin/velmora-synth" ] || fail "install did not put an executable velmora-synth into ~/.local/bin"
cmp -s "$HOME/.local/bin/velmora-synth" "$build/source/VelmoraSynth_artefacts/Release/Standalone/Velmora Synth" ||
    fail "~/.local/bin/velmora-synth is not the built standalone"

desktop="$HOME/.local/share/applications/velmora-synth.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the installed desktop entry"
grep -qxF "Exec=\"$HOME/.local/bin/velmora-synth\"" "$desktop" || fail "the desktop entry does not start the installed program"
grep -qx "Icon=velmora-synth" "$desktop" || fail "the desktop entry does not name the icon"

LV2_PATH="$HOME/.lv2" lv2ls | grep -qxF "$VELMORA_LV2_URI" || fail "lv2ls does not find the plug-in in ~/.lv2"

snapshot >"$VELMORA_TMP/installed.txt"
"$install_sh" --build-dir "$build" >/dev/null 2>&1 || fail "a second install failed"
snapshot >"$VELMORA_TMP/again.txt"
diff "$VELMORA_TMP/installed.txt" "$VELMORA_TMP/again.txt" || fail "a second install left HOME different from the first"

"$install_sh" --uninstall || fail "tools/install.sh --uninstall failed"
snapshot >"$VELMORA_TMP/after.txt"
diff "$VELMORA_TMP/before.txt" "$VELMORA_TMP/after.txt" || fail "uninstall did not remove exactly what install added"

echo "PASS: install puts every file in place and uninstall removes exactly those"
