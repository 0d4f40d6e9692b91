#!/usr/bin/env bash
# Installs what the build and the tests need, if it is missing (Debian, as root
# or through sudo). A second run installs nothing.
set -euo pipefail

packages=(g++-mingw-w64-i686 mingw-w64-i686-dev mingw-w64-tools wine wine32:i386 wine64
          xvfb xauth x11-apps imagemagick cmake make googletest tmux python3 util-linux
          gcc-multilib locales libwine-dev)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
echo "setup: installing ${missing[*]}"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
fi
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
