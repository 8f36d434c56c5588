#!/usr/bin/env bash
# Installs Velmora Synth for the current user, or removes it again:
#   ~/.vst3/Velmora Synth.vst3             the VST3 plug-in
#   ~/.lv2/Velmora Synth.lv2               the LV2 plug-in
#   ~/.local/bin/velmora-synth             the standalone application
#   ~/.local/share/applications/velmora-synth.desktop, and its icon under
#   ~/.local/share/icons/hicolor/256x256/apps/
# Every file and folder it creates is recorded in
# ~/.local/share/velmora-synth/installed.txt; --uninstall removes exactly those.
#
# Usage: tools/install.sh [--build-dir DIR]   (default: build/release; built first if needed)
#        tools/install.sh --uninstall
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/release"
mode=install

while [ $# -gt 0 ]; do
    case "$1" in
        --uninstall) mode=uninstall ;;
        --build-dir)
            build="$(cd "${2:?--build-dir needs a folder}" && pwd)"
            shift
            ;;
        -h | --help)
            sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'
            exit 0
            ;;
        *)
            echo "install.sh: unknown argument '$1' (see --help)" >&2
            exit 2
            ;;
    esac
    shift
done

: "${HOME:?HOME is not set}"
share="$HOME/.local/share"
record_dir="$share/velmora-synth"
record="$record_dir/installed.txt"

vst3_target="$HOME/.vst3/Velmora Synth.vst3"
lv2_target="$HOME/.lv2/Velmora Synth.lv2"
bin_target="$HOME/.local/bin/velmora-synth"
desktop_target="$share/applications/velmora-synth.desktop"
icon_target="$share/icons/hicolor/256x256/apps/velmora-synth.png"

uninstall()
{
    if [ ! -f "$record" ]; then
        echo "Velmora Synth is not installed for $USER (no $record)"
        return 0
    fi
    # Files and bundles first, then the folders install created, deepest first.
    local line
    while IFS= read -r line; do
        case "$line" in
            file:*) rm -rf -- "${line#file:}" ;;
        esac
    done <"$record"
    rm -f -- "$record"
    if [ -f "$record.dirs" ]; then
        tac "$record.dirs" >"$record.dirs.reversed"
        rm -f -- "$record.dirs"
        while IFS= read -r line; do
            [ "$line" = "$record_dir" ] && rm -f -- "$record.dirs.reversed"
            rmdir -- "$line" 2>/dev/null || true
        done <"$record.dirs.reversed"
        rm -f -- "$record.dirs.reversed"
    fi
    echo "Velmora Synth removed."
}

# Creates a folder and its missing parents, remembering each one it made.
CREATED_DIRS=()
make_dir()
{
    local dir="$1" missing=() d
    while [ ! -d "$dir" ]; do
        missing=("$dir" "${missing[@]}")
        dir="$(dirname "$dir")"
    done
    for d in "${missing[@]}"; do
        mkdir -- "$d"
        CREATED_DIRS+=("$d")
    done
}

install_files()
{
    local artefacts="$build/source/VelmoraSynth_artefacts/Release"
    local vst3="$artefacts/VST3/Velmora Synth.vst3"
    local lv2="$artefacts/LV2/Velmora Synth.lv2"
    local app="$artefacts/Standalone/Velmora Synth"

    if [ ! -d "$vst3" ] || [ ! -f "$lv2/manifest.ttl" ] || [ ! -x "$app" ]; then
        echo "Building the plug-ins and the standalone in $build ..."
        (cd "$root" && cmake --preset release >/dev/null &&
            cmake --build --preset release --target VelmoraSynth_VST3 VelmoraSynth_LV2 VelmoraSynth_Standalone)
    fi

    # A second install replaces the first one's files.
    [ -f "$record" ] && uninstall >/dev/null

    local target
    for target in "$record" "$vst3_target" "$lv2_target" "$bin_target" "$desktop_target" "$icon_target"; do
        make_dir "$(dirname "$target")"
    done
    printf 'file:%s\n' "$vst3_target" "$lv2_target" "$bin_target" "$desktop_target" "$icon_target" >"$record"
    : >"$record.dirs"
    if [ ${#CREATED_DIRS[@]} -gt 0 ]; then
        printf '%s\n' "${CREATED_DIRS[@]}" >"$record.dirs"
    fi

    rm -rf -- "$vst3_target" "$lv2_target"
    cp -R -- "$vst3" "$vst3_target"
    cp -R -- "$lv2" "$lv2_target"
    install -m 755 -- "$app" "$bin_target"
    install -m 644 -- "$root/resources/velmora-synth.png" "$icon_target"
    # The entry names the installed program by its full path, so it starts
    # even when ~/.local/bin is not on the desktop's PATH.
    # The entry has no MIME types, so no desktop database needs refreshing.
    sed "s|^Exec=.*|Exec=\"$bin_target\"|" "$root/resources/velmora-synth.desktop" >"$desktop_target"
    chmod 644 "$desktop_target"

    echo "Velmora Synth installed:"
    sed 's/^file:/  /' "$record"
}

if [ "$mode" = uninstall ]; then
    uninstall
else
    install_files
fi
