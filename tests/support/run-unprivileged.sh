#!/usr/bin/env bash
# Runs a test program's permission tests as an unprivileged user. Root ignores
# permission bits, so under root (as CI runs) those tests can only skip; here they
# run as "nobody" with a home and temporary folder of their own, and the run
# fails when one of them still skips or none ran.
# Usage: run-unprivileged.sh <test program> <gtest filter>
set -euo pipefail
program="$1"
filter="$2"

if [ "$(id -u)" -ne 0 ]; then
    # Not root: the normal test run already exercises them; run them once more.
    exec "$program" --gtest_filter="$filter"
fi

if ! id nobody >/dev/null 2>&1 || ! command -v setpriv >/dev/null; then
    echo "no user 'nobody' or no setpriv on this machine" >&2
    exit 1
fi

# The unprivileged user must reach the program (and the build folder beside it): a
# checkout under a private home folder keeps it out, and then these tests cannot
# run here at all. Exit code 77 tells CTest the test was skipped, with the reason.
if ! setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups -- test -x "$program"; then
    echo "skipped: the user 'nobody' cannot reach $program (a folder on its path is private)"
    exit 77
fi

home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
chown nobody "$home"

set +e
output="$(cd "$home" && HOME="$home" TMPDIR="$home" VELMORA_RENDER_TEST_OUTPUT="$home/output" \
    setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups -- \
    "$program" --gtest_filter="$filter" 2>&1)"
status=$?
set -e
printf '%s\n' "$output"

if grep -q '^\[  SKIPPED \]' <<<"$output"; then
    echo "a permission test skipped although it ran as an unprivileged user" >&2
    exit 1
fi
if ! grep -q '^\[  PASSED  \] [1-9]' <<<"$output"; then
    echo "no permission test passed" >&2
    exit 1
fi
exit $status
