#!/usr/bin/env bash
# Installs the Debian 12 packages Zembra needs to build, run and test, when any is missing.
# With --fuzz also clang and its libFuzzer and sanitizer runtimes, for scripts/fuzz.sh.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config clang-format
    qt6-base-dev qt6-webengine-dev libqt6sql6-sqlite libsqlite3-dev sqlite3
    libcurl4-openssl-dev python3-pyftpdlib python3-openssl lftp libssl-dev
    openssh-server openssh-client python3-paramiko
    desktop-file-utils appstream shared-mime-info dpkg-dev file
)
if [ "${1:-}" = "--fuzz" ]; then
    packages+=(clang-14 libclang-rt-14-dev)
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
