#!/usr/bin/env bash
# Installs what is missing, builds, and starts the Zembra desktop application with the given
# arguments (none: the start dialog; "/r": no site; else a site file in ~/Zembra/WebSites).
set -euo pipefail
cd "$(dirname "$0")"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    cat >&2 <<'MESSAGE'
Zembra is a desktop application and needs a display, but neither DISPLAY nor WAYLAND_DISPLAY is set.
Without a display, use the headless tool instead:
    scripts/bootstrap.sh && scripts/build.sh
    build/bin/zembra-cli help              # lists the commands: new, info, renumber, ...
    build/bin/zembra-cli new ~/Zembra/WebSites/club.zbs
MESSAGE
    exit 2
fi
scripts/bootstrap.sh
scripts/build.sh >/dev/null
exec build/bin/zembra "$@"
