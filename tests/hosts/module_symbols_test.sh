#!/usr/bin/env bash
# Each plug-in module carries only its own format: the VST3 module exports the
# VST3 factory and module entry points and nothing of LV2 or the standalone,
# the LV2 module exports the LV2 descriptors and nothing of VST3, and neither
# holds the standalone's main(). The two modules are different files, and every
# wrapper source was compiled with only its own format switched on (a format
# macro given twice, or JUCE_SHARED_CODE, is what made the modules identical
# and filled the build log with "redefined" warnings).
#
# Nothing else is exported: no function or object of ours, of JUCE or of the
# C++ library's templates, no GNU-unique symbol (which the dynamic linker
# shares between all modules that define it, even modules loaded privately),
# and no dynamic relocation refers to a symbol the module itself defines (each
# such reference is one a preloaded library or another module could take over).
#
# Usage: module_symbols_test.sh <vst3 module .so> <lv2 module .so> <compile_commands.json>

source "$(dirname "$0")/host_test_common.sh"

vst3="${1:?usage: module_symbols_test.sh <vst3 .so> <lv2 .so> <compile_commands.json>}"
lv2="${2:?usage: module_symbols_test.sh <vst3 .so> <lv2 .so> <compile_commands.json>}"
commands="${3:?usage: module_symbols_test.sh <vst3 .so> <lv2 .so> <compile_commands.json>}"
need_tool nm cmp readelf
[ -f "$vst3" ] || fail "no VST3 module at '$vst3'"
[ -f "$lv2" ] || fail "no LV2 module at '$lv2'"
[ -f "$commands" ] || fail "no compile_commands.json at '$commands'"

exports()
{
    # The names of all functions and objects a module exports.
    nm -D --defined-only "$1" | awk '{ print $NF }' | sort -u
}

self_references()
{
    # The symbols the module defines that its own dynamic relocations name.
    local defined="$VELMORA_TMP/defined.txt"
    exports "$1" >"$defined"
    readelf -rW "$1" | awk 'NF >= 5 && $1 ~ /^[0-9a-f]+$/ { sub(/@.*/, "", $5); print $5 }' |
        sort -u | comm -12 "$defined" - | tr '\n' ' '
}

all_symbols()
{
    # Every defined symbol, from the full table when the module has one.
    { nm --defined-only "$1" 2>/dev/null || true; nm -D --defined-only "$1"; } | awk '{ print $NF }' | sort -u
}

check_module()
{
    local what="$1" module="$2" expected="$3" forbidden="$4" actual
    actual="$(exports "$module" | tr '\n' ' ')"
    echo "$what exports: $actual"
    [ "$actual" = "$expected" ] || fail "$what exports '$actual', expected exactly '$expected'"

    local found
    found="$(all_symbols "$module" | grep -xE "$forbidden" | tr '\n' ' ' || true)"
    [ -z "$found" ] || fail "$what holds symbols of another format or of the standalone: $found"

    local unique
    unique="$(nm -D --defined-only "$module" | awk '$2 == "u" { print $3 }' | tr '\n' ' ')"
    [ -z "$unique" ] || fail "$what has GNU-unique symbols: $unique"

    local self
    self="$(self_references "$module")"
    [ -z "$self" ] || fail "$what has dynamic relocations against its own symbols: $self"
}

standalone_symbols='main|_Z22juce_CreateApplicationv'
check_module "the VST3 module" "$vst3" "GetPluginFactory ModuleEntry ModuleExit " \
    "lv2_descriptor|lv2ui_descriptor|$standalone_symbols"
check_module "the LV2 module" "$lv2" "lv2_descriptor lv2ui_descriptor " \
    "GetPluginFactory|ModuleEntry|ModuleExit|$standalone_symbols"

if cmp -s "$vst3" "$lv2"; then
    fail "the VST3 and LV2 modules are the same file"
fi

# The compile commands of the wrapper sources: one command per line.
check_wrapper()
{
    local format="$1" lines line defs
    lines="$(grep -F "\"command\"" "$commands" | grep -F "VelmoraSynth_$format.dir/" || true)"
    [ -n "$lines" ] || fail "no compile command of the $format wrapper in $commands"
    while IFS= read -r line; do
        defs="$(grep -oE -- '-D(JucePlugin_Build_[A-Za-z0-9]+|JUCE_SHARED_CODE)(=[^ ]*)?' <<<"$line" | sort)"
        if grep -q JUCE_SHARED_CODE <<<"$defs"; then
            fail "a $format wrapper source is compiled with JUCE_SHARED_CODE"
        fi
        local repeated on
        repeated="$(sed 's/=.*//' <<<"$defs" | uniq -d | tr '\n' ' ')"
        [ -z "$repeated" ] || fail "a $format wrapper source defines $repeated more than once"
        on="$(grep -E '=1$' <<<"$defs" | tr '\n' ' ')"
        [ "$on" = "-DJucePlugin_Build_$format=1 " ] ||
            fail "a $format wrapper source is compiled with '$on', expected only its own format"
    done <<<"$lines"
    echo "the $format wrapper is compiled with only its own format switched on"
}

check_wrapper VST3
check_wrapper LV2
check_wrapper Standalone

echo "PASS: distinct modules, each exporting only its own format's entry points and nothing else"
