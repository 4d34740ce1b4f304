#!/usr/bin/env bash
# Lists the test cases of a build that skipped and the reason each gave (GoogleTest's
# GTEST_SKIP message), from ctest's log of the last run: "skipped: <test>: <reason>" (a test
# that runs several cases, each in its own process, names the case).
set -euo pipefail
log="$1/Testing/Temporary/LastTest.log"
[ -f "$log" ] || exit 0
awk '
    /^[0-9]+\/[0-9]+ Test: / { sub(/^[0-9]+\/[0-9]+ Test: /, ""); test = $0; next }
    /^\[ RUN      \] / { sub(/^\[ RUN      \] /, ""); test = $0; next }
    /: Skipped$/ { reason = ""; getline reason; print "skipped: " test ": " reason }
' "$log"
