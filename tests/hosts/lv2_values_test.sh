#!/usr/bin/env bash
# What an LV2 host learns of the plug-in's values and presets:
#  1. lilv lists the 128 factory presets, labelled like the preset menu
#     ("Bass — Sub Boom"), and no other preset;
#  2. jalv (its GTK front end, on a private Xvfb and JACK server) receives
#     every parameter's value right after instantiation, each equal to the
#     default the plug-in's TTL declares (Master 0.80, Cutoff 18000, ...);
#  3. jalv loading the preset "Bass — Sub Boom" receives that preset's values.
# jalv's --dump prints every message from the plug-in, "patch:Set" with the
# property's URI and its value.
#
# Usage: lv2_values_test.sh <bundle>.lv2

source "$(dirname "$0")/host_test_common.sh"

bundle="${1:?usage: lv2_values_test.sh <bundle>.lv2}"
need_dir "$bundle" "the LV2 bundle"
need_tool lv2info jackd jalv.gtk3 jack_lsp Xvfb timeout awk

export LV2_PATH="$(lv2_bundle_copy "$bundle"):/usr/lib/lv2"
uri="$VELMORA_LV2_URI"
ttl="$VELMORA_TMP/lv2/velmora-synth.lv2/dsp.ttl"

# --- 1. The preset list ---------------------------------------------------------
lv2info "$uri" >"$VELMORA_TMP/info.txt" 2>&1 || fail "lv2info cannot describe the plug-in"
awk '/^\tPresets:/ { on = 1; sub(/^\tPresets: */, ""); if ($0 != "") print; next }
     on && /^\t\t|^\t         / { sub(/^[ \t]+/, ""); print; next } on { on = 0 }' \
    "$VELMORA_TMP/info.txt" >"$VELMORA_TMP/presets.txt"
count="$(grep -c . "$VELMORA_TMP/presets.txt" || true)"
[ "$count" -eq 128 ] || fail "lv2info lists $count presets, expected the 128 factory presets"
for label in "Bass — Sub Boom" "Keys — DX Rhodes" "Pads — Warm Pad" "Bells — FM Bell" "FX — Impact"; do
    grep -qxF "$label" "$VELMORA_TMP/presets.txt" || fail "lv2info does not list the preset '$label'"
done
if grep -qxF "Default" "$VELMORA_TMP/presets.txt"; then
    fail "lv2info still lists JUCE's empty 'Default' preset"
fi
echo "lv2info lists the 128 factory presets"

# --- jalv on its own X and JACK servers ----------------------------------------------
export JACK_DEFAULT_SERVER="velmora-values-$$-$RANDOM"
export JACK_NO_START_SERVER=1

start_private_xvfb 800x600
start_dummy_jackd 48000

# Runs jalv for a few seconds and prints "<parameter id> <value>" for the last
# value the plug-in sent for each parameter.
values_seen_by_jalv()
{
    local log="$VELMORA_TMP/jalv-$1.log"
    shift
    local status=0
    timeout 8 jalv.gtk3 -g -d --jack-name "velmora-$RANDOM" "$@" "$uri" >"$log" 2>&1 || status=$?
    [ "$status" -eq 0 ] || [ "$status" -eq 124 ] || {
        cat "$log" >&2
        fail "jalv exited with status $status"
    }
    if grep -q "JUCE Assertion failure" "$log"; then
        fail "the plug-in hit a JUCE assertion inside jalv"
    fi
    awk -v prefix="<$uri:" '
        /a patch:Set/ { inset = 1; next }
        inset && /patch:property/ { p = $2; sub(prefix, "", p); sub(/>$/, "", p); next }
        inset && /patch:value/ { v = $2; gsub(/"/, "", v); sub(/\^\^.*/, "", v); last[p] = v; inset = 0 }
        END { for (p in last) print p, last[p] }' "$log" | sort
}

# Every parameter's default, as the TTL declares it: "<parameter id> <default>".
awk '/^plug:/ { p = substr($1, 6); next } /^$/ { p = "" } p != "" && /lv2:default/ { v = $2; sub(/;$/, "", v); print p, v }' "$ttl" |
    sort >"$VELMORA_TMP/defaults.txt"
[ "$(wc -l <"$VELMORA_TMP/defaults.txt")" -eq 70 ] || fail "the TTL does not declare 70 parameter defaults"

# --- 2. Values after instantiation ---------------------------------------------------
values_seen_by_jalv defaults >"$VELMORA_TMP/seen.txt"
seen="$(wc -l <"$VELMORA_TMP/seen.txt")"
[ "$seen" -eq 70 ] || fail "jalv received values for $seen parameters, expected all 70"
mismatches="$(join "$VELMORA_TMP/defaults.txt" "$VELMORA_TMP/seen.txt" |
    awk '{ d = $2 - $3; if (d < 0) d = -d; if (d > 1e-4 * (1 + ($2 < 0 ? -$2 : $2))) print }')"
[ -z "$mismatches" ] || fail "jalv received values other than the defaults (id, default, received): $mismatches"

expect_value()
{
    # expect_value FILE ID VALUE
    local got
    got="$(awk -v id="$2" '$1 == id { print $2 }' "$1")"
    awk -v a="$got" -v b="$3" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(a != "" && d <= 1e-4 * (1 + (b < 0 ? -b : b))) }' ||
        fail "jalv received $2 = '${got:-nothing}', expected $3"
}
expect_value "$VELMORA_TMP/seen.txt" master 0.8
expect_value "$VELMORA_TMP/seen.txt" filter_cutoff 18000
printf 'jalv received the defaults: %s\n' "$(grep -E '^(master|filter_cutoff|algorithm) ' "$VELMORA_TMP/seen.txt" | tr '\n' ' ')"

# --- 3. Values after loading a factory preset ----------------------------------------
values_seen_by_jalv preset --preset="$uri:factory-preset-000" >"$VELMORA_TMP/preset.txt"
# "Sub Boom" sets these; "rev_damp" it leaves at its default; "master" stays the player's.
expect_value "$VELMORA_TMP/preset.txt" algorithm 2
expect_value "$VELMORA_TMP/preset.txt" op1_coarse 0.5
expect_value "$VELMORA_TMP/preset.txt" filter_type 1
expect_value "$VELMORA_TMP/preset.txt" filter_cutoff 420
expect_value "$VELMORA_TMP/preset.txt" filter_reso 1.5
expect_value "$VELMORA_TMP/preset.txt" macro_body 0.85
expect_value "$VELMORA_TMP/preset.txt" master 0.8
expect_value "$VELMORA_TMP/preset.txt" rev_damp "$(awk '$1 == "rev_damp" { print $2 }' "$VELMORA_TMP/defaults.txt")"

echo "PASS: the 128 presets are listed, and jalv receives the defaults and a preset's values"
