#!/usr/bin/env bash
# lv2_validate (lv2-dev, through sord_validate from sordi) must report nothing
# about the built LV2 bundle beyond the complaints it makes about the Turtle
# that JUCE 7.0.5 writes for every plug-in:
#   - doap:maintainer and doap:release on the plug-in, which is not typed doap:Project;
#   - ui:noUserResize listed as the UI's extension data;
#   - opts:interface listed as an optional feature of the UI;
#   - lv2:portProperty lv2:enumeration on the choice parameters (which are not ports);
#   - the preset state's "<URI>:Program" property, undefined and without a label;
#   - pg:group on the parameters, which JUCE writes for every parameter group
#     (the port-groups vocabulary defines it for ports; jalv.gtk3 reads it on
#     parameters too and shows the groups).
# Any other complaint fails, and so does a file that cannot be read or parsed
# ("error reading", "Invalid syntax", "Skipping file" for one of ours): those can
# come with exit status 0 and fewer complaints, so the number is never compared.
#
# Usage: lv2_validate_test.sh <bundle>.lv2
#
# Relies on sord_validate's output: each complaint is a line "error: <what>"
# (or "warning: <what>") followed by indented lines naming the subject,
# predicate and object (sometimes after an empty line); it ends with
# "Found N errors among M files (checked K restrictions)".

source "$(dirname "$0")/host_test_common.sh"

bundle="${1:?usage: lv2_validate_test.sh <bundle>.lv2}"
need_dir "$bundle" "the LV2 bundle"
need_tool lv2_validate sord_validate

# The choice parameters, the only ones JUCE marks lv2:enumeration.
choice_ids='algorithm|op[1-4]_wave|lfo_wave|filter_type|voice_mode|glide_mode'

u="${VELMORA_LV2_URI//./\\.}"
doap='http://usefulinc\.com/ns/doap#'
lv2='http://lv2plug\.in/ns/lv2core#'
allowed="$VELMORA_TMP/allowed.txt"
cat >"$allowed" <<EOF
^error: Subject not in domain <${doap}Project> $u ${doap}(maintainer|release) [^ ]+\$
^error: Object not in range <${lv2}ExtensionData> $u:UI ${lv2}extensionData http://lv2plug\.in/ns/extensions/ui#noUserResize\$
^error: Object not in range <${lv2}Feature> $u:UI ${lv2}optionalFeature http://lv2plug\.in/ns/ext/options#interface\$
^error: Subject not in domain <${lv2}Port> $u:($choice_ids) ${lv2}portProperty ${lv2}enumeration\$
^error: Subject not in domain <${lv2}Port> $u:[a-z0-9_]+ http://lv2plug\.in/ns/ext/port-groups#group $u:paramgroup_[a-z0-9_]+\$
^error: Use of undefined property [^ ]+ $u:Program [^ ]+\$
^error: Property <$u:Program> has no label [^ ]+ $u:Program [^ ]+\$
^Skipping file /usr/lib/lv2/[^ ]+\$
^Found [0-9]+ errors? among [0-9]+ files? \(checked [0-9]+ restrictions?\)\$
EOF

# Runs lv2_validate on every Turtle file of the bundle copy in folder $1 and
# prints what it reports beyond the known complaints; returns 1 when there is
# anything, 0 when the report is clean.
unexpected_complaints()
{
    local copy="$1/velmora-synth.lv2" raw="$1/report.txt" records="$1/records.txt"

    # Its exit status only says whether it complained; the report is what counts.
    lv2_validate "$copy"/*.ttl >"$raw" 2>&1 || true

    # One line per complaint: an "error:"/"warning:" line joined with its
    # indented continuation lines; every other line stays as it is.
    awk '
        function flush() { if (record != "") print record; record = "" }
        /^(error|warning):/ { flush(); record = $0; next }
        /^[[:space:]]/ || /^$/ { if (record != "") { record = record " " $0; next } }
        { flush(); if ($0 != "") print }
        END { flush() }' "$raw" | sed -E 's/[[:space:]]+/ /g; s/ $//' >"$records"

    local bad=0
    if grep -qE 'error reading|Invalid syntax' "$records"; then
        echo "lv2_validate could not parse the bundle:"
        grep -E 'error reading|Invalid syntax|bad ' "$records"
        bad=1
    fi
    if ! grep -qE '^Found [0-9]+ errors? among' "$records"; then
        echo "lv2_validate did not run to its summary line:"
        cat "$raw"
        bad=1
    fi
    if grep -vE -f "$allowed" "$records" >"$1/unexpected.txt"; then
        echo "lv2_validate reports more than the complaints JUCE 7.0.5 causes on every bundle:"
        cat "$1/unexpected.txt"
        bad=1
    fi
    return "$bad"
}

# The filter must reject a broken bundle, or a clean result means nothing.
broken="$VELMORA_TMP/broken"
mkdir -p "$broken"
cp -R "$bundle" "$broken/velmora-synth.lv2"
printf '\n<%s> this is not turtle\n' "$VELMORA_LV2_URI" >>"$broken/velmora-synth.lv2/dsp.ttl"
if unexpected_complaints "$broken" >/dev/null; then
    cat "$broken/report.txt"
    fail "a bundle with a syntax error passed the lv2_validate filter; the tool's output format has changed"
fi

checked="$(lv2_bundle_copy "$bundle")"
if ! unexpected_complaints "$checked"; then
    echo "--- full lv2_validate report ---"
    cat "$checked/report.txt"
    fail "lv2_validate found problems in the bundle beyond JUCE's known ones (listed above)"
fi

known="$(grep -c '^error:' "$checked/records.txt" || true)"
echo "PASS: lv2_validate reports only JUCE 7.0.5's known complaints ($known of them) about the bundle"
