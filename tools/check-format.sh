#!/usr/bin/env bash
# Fails when a tracked C++ file deviates from the repo's .clang-format and
# lists the files. tools/check-format.sh --fix formats them in place.
set -euo pipefail

cd "$(dirname "$0")/.."

mapfile -t files < <(git ls-files '*.cpp' '*.h')

if [ "${1:-}" = "--fix" ]; then
    clang-format -i "${files[@]}"
    exit 0
fi

deviating=()
for f in "${files[@]}"; do
    if ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then
        deviating+=("$f")
    fi
done

if [ ${#deviating[@]} -ne 0 ]; then
    echo "These files deviate from .clang-format (tools/check-format.sh --fix formats them):" >&2
    printf '  %s\n' "${deviating[@]}" >&2
    exit 1
fi
