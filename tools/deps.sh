#!/usr/bin/env bash
# Installs Debian packages when any is missing: the ones named as arguments, or without
# arguments the ones the build, the tests and the program need. The other scripts in tools/ call
# it with the extra tools they need (clang, clang-tidy, ...).
set -euo pipefail

PACKAGES=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl-dev zlib1g-dev libmuparser-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-liberation2 fonts-dejavu-core
    cmark-gfm help2man desktop-file-utils appstream groff-base gzip librsvg2-bin python3 dpkg-dev file lintian
    xvfb dbus-daemon at-spi2-core python3-pyatspi
    qt6-multimedia-dev pulseaudio pulseaudio-utils
)
if [ $# -gt 0 ]; then PACKAGES=("$@"); fi

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
