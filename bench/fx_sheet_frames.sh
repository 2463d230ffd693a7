#!/usr/bin/env bash
# The program frames around the Effects sheet while live, printed with the machine's load:
# the longest gap between frames the production tap handed to the host (and its missed
# deadlines) while the sheet and each of its dialogs open and close on the studio with its
# real host going live to a local nginx; how many frames handed over it takes for a switch
# flipped in the sheet to show; the UI thread's longest stall over bad picture files.
# Runs in a loopback-only network namespace.
#
#   bench/fx_sheet_frames.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
uptime
"$root/scripts/isolated" env QT_QPA_PLATFORM=offscreen "$build/tests/integration_program_tests" \
    --gtest_filter='FxSheetStudio.*' | grep '^FX ' || true
"$root/scripts/isolated" env QT_QPA_PLATFORM=offscreen VELMORANT_UNDER_TEST_RUNNER=1 "$build/tests/app_fx_sheet_tests" \
    --gtest_filter='FxSheetFrames.*:FxSheetEditors.BadPictureFiles*' | grep '^FX ' || true
uptime
