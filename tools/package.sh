#!/usr/bin/env bash
# Builds the Debian package of the program: an optimised build installed under /usr, packed by
# CPack with its runtime dependencies (Qt 6 libraries found by dpkg-shlibdeps, the fonts).
# Prints the package's file name last.
#
#   bash tools/package.sh               build the package
#   bash tools/package.sh --try-install also install it with apt-get, render the window with
#                                       the installed program, and remove the package again
#
# What a published release names comes from the environment, and is left out when unset:
#   ZOL_PACKAGE_CONTACT="Name <address>"  the package's maintainer (or Debian's DEBFULLNAME and
#                                         DEBEMAIL); without one the package names the project
#                                         without an address: fine to install, not to publish
#   ZOL_HOMEPAGE_URL=https://...          the home page (package and AppStream description)
#   ZOL_SCREENSHOTS_URL=https://...       where the screenshots of app/data/screenshots/ are
#                                         published (AppStream description)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"

TRY_INSTALL=0
case "${1:-}" in
"") ;;
--try-install) TRY_INSTALL=1 ;;
*)
    echo "usage: bash tools/package.sh [--try-install]" >&2
    exit 2
    ;;
esac

bash tools/deps.sh

# The packaging tools: dpkg-deb and dpkg-shlibdeps (dpkg-dev), and file, with which CPack
# finds the programs whose libraries become dependencies.
bash tools/deps.sh dpkg-dev file

contact=${ZOL_PACKAGE_CONTACT:-}
if [ -z "$contact" ] && [ -n "${DEBFULLNAME:-}" ] && [ -n "${DEBEMAIL:-}" ]; then
    contact="$DEBFULLNAME <$DEBEMAIL>"
fi

BUILD="$ROOT/build-deb"
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DZOL_SANITIZE=OFF -DZOL_BUILD_TESTS=OFF -DZOL_BUILD_BENCH=OFF "${launcher[@]}" \
    -DZOL_PACKAGE_CONTACT="$contact" -DZOL_HOMEPAGE_URL="${ZOL_HOMEPAGE_URL:-}" \
    -DZOL_SCREENSHOTS_URL="${ZOL_SCREENSHOTS_URL:-}"
cmake --build "$BUILD" -j"$(nproc)"

rm -f "$BUILD"/sampling-theorem_*.deb
(cd "$BUILD" && cpack -G DEB)
DEB=$(ls "$BUILD"/sampling-theorem_*.deb)
dpkg-deb --field "$DEB" Package Version Architecture Maintainer Depends
if [ -z "$contact" ]; then
    echo "note: the package names no maintainer address (set ZOL_PACKAGE_CONTACT, or DEBFULLNAME" \
        "and DEBEMAIL, before publishing it)" >&2
fi

if [ "$TRY_INSTALL" -eq 1 ]; then
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get install -y -qq "$DEB" </dev/null
    out=$(mktemp -d)
    QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$out" /usr/bin/sampling-theorem \
        --render "$out/installed.png"
    echo "The installed program rendered $out/installed.png"
    $SUDO apt-get remove -y -qq sampling-theorem </dev/null
fi

echo "$DEB"
