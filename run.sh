#!/usr/bin/env bash
# Installs what is missing, builds, and runs Zembra with the given arguments.
set -euo pipefail
cd "$(dirname "$0")"
scripts/bootstrap.sh
scripts/build.sh >/dev/null
exec build/bin/zembra-cli "$@"
