#!/usr/bin/env bash
# The test command's last step: the README's run command once, as the bridge ships (the release
# build, whose QML is compiled ahead of time), for some seconds with a screenshot. Fails on any
# QML warning of the run and on a missing screenshot:
#   scripts/run-check.sh [seconds]      (default 20)
# The run's own folder and its output stay in build/run-check (ECS_RUN_CHECK_DIR); the release
# build is build/release (ECS_RELEASE_BUILD_DIR: ECS_BUILD_DIR names the test build here).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-20}"
folder="${ECS_RUN_CHECK_DIR:-$root/build/run-check}"
rm -rf "$folder"
mkdir -p "$folder"
shot="$folder/bridge.png"
output="$folder/output.txt"
# Every Qt message carries its type, so that a QML warning is told from the module's own log lines.
export QT_MESSAGE_PATTERN="qt-%{type}: %{message}"
status=0
ECS_BUILD_DIR="${ECS_RELEASE_BUILD_DIR:-$root/build/release}" "$root/scripts/run.sh" --root "$folder/root" --quit-after "$seconds" --screenshot "$shot" > "$output" 2>&1 || status=$?
failed=0
if [ "$status" != 0 ]; then
    echo "run-check: the run command ended with status $status" >&2
    failed=1
fi
if grep -E '^qt-(warning|critical|fatal): .*(\.qml|QQml|qml:)' "$output" >&2; then
    echo "run-check: the QML warnings above were logged (the whole output: $output)" >&2
    failed=1
fi
if [ ! -s "$shot" ]; then
    echo "run-check: no screenshot at $shot (the whole output: $output)" >&2
    failed=1
fi
if [ "$failed" = 0 ]; then
    echo "run-check: the bridge ran $seconds s without a QML warning; screenshot $shot"
fi
exit "$failed"
