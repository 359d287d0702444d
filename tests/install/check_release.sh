#!/usr/bin/env bash
# Checks what a release hands out, from a finished build:
#   - the Debian package, made with CPack into a temporary directory (prefix /usr): its version,
#     maintainer and home page as configured; Debian's copyright file in the machine-readable
#     format with the licence of LICENSE and every package the program depends on named; its
#     changelog; no lintian error; no placeholder address in any file or field;
#   - the AppStream description, with the release's addresses left out (the default) and with
#     them given: it validates either way and names exactly what was given.
#
#   check_release.sh BUILD_DIR SOURCE_DIR
#
# Without a configured contact (ZOL_PACKAGE_CONTACT) the package names the project without an
# address; lintian's complaint about that one field is then the only error accepted.
set -euo pipefail

BUILD=${1:?build directory}
SOURCE=${2:?source directory}

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

. "$(dirname "$0")/checks.sh"
need cpack cmake
need dpkg-shlibdeps dpkg-dev
need file file
need lintian lintian
need appstreamcli appstream

cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$BUILD/CMakeCache.txt"; }
VERSION=$(cache_value CMAKE_PROJECT_VERSION)
[ -n "$VERSION" ] || fail "no project version in $BUILD/CMakeCache.txt"
CONTACT=$(cache_value ZOL_PACKAGE_CONTACT)
HOMEPAGE=$(cache_value ZOL_HOMEPAGE_URL)
SHOTS_URL=$(cache_value ZOL_SCREENSHOTS_URL)
APP_ID=$(cache_value ZOL_APP_ID)

# Names that only stand in for an address: reserved example and test domains, local hosts.
PLACEHOLDER='[a-z0-9-]\.(example|invalid|test|localhost|localdomain)\b|example\.(com|net|org)\b|@localhost\b'

# ---- The package -------------------------------------------------------------------------------
(cd "$WORK" && cpack --config "$BUILD/CPackConfig.cmake" -G DEB -B "$WORK/pkg" \
    -D CPACK_PACKAGING_INSTALL_PREFIX=/usr) >"$WORK/cpack.log" 2>&1 || {
    cat "$WORK/cpack.log" >&2
    fail "cpack could not make the package"
}
DEB=$(ls "$WORK"/pkg/sampling-theorem_*.deb)
field() { dpkg-deb --field "$DEB" "$1"; }

[ "$(field Version)" = "$VERSION-1" ] || fail "package version $(field Version), not $VERSION-1"
maintainer=$(field Maintainer)
if [ -n "$CONTACT" ]; then
    [ "$maintainer" = "$CONTACT" ] || fail "maintainer \"$maintainer\", not the configured \"$CONTACT\""
else
    case "$maintainer" in
    "" | *@* | *"<"*) fail "without a configured contact the maintainer names no address: \"$maintainer\"" ;;
    esac
fi
[ "$(field Homepage)" = "$HOMEPAGE" ] || fail "Homepage \"$(field Homepage)\", not \"$HOMEPAGE\""
if dpkg-deb --info "$DEB" control | grep -Eiq "$PLACEHOLDER"; then
    fail "the control file names a placeholder: $(dpkg-deb --info "$DEB" control | grep -Ei "$PLACEHOLDER")"
fi

ROOT="$WORK/root"
dpkg-deb -x "$DEB" "$ROOT"
DOC="$ROOT/usr/share/doc/sampling-theorem"

# Debian's copyright file: the machine-readable format, the project under the licence of
# LICENSE, and every package the program needs named.
COPYRIGHT="$DOC/copyright"
[ -f "$COPYRIGHT" ] || fail "no /usr/share/doc/sampling-theorem/copyright in the package"
[ "$(head -n1 "$COPYRIGHT")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
    fail "the copyright file is not in Debian's machine-readable format"
# The "Files: *" paragraph: its Copyright and License fields and the licence text.
awk -v RS= '/^Files: \*\n/' "$COPYRIGHT" >"$WORK/files-all"
[ -s "$WORK/files-all" ] || fail "the copyright file has no \"Files: *\" paragraph"
grep -qx 'License: MIT' "$WORK/files-all" || fail "the project's files are not under the MIT licence"
holder=$(sed -n 's/^Copyright (c) //p' "$SOURCE/LICENSE")
[ -n "$holder" ] || fail "LICENSE names no copyright holder"
grep -qxF "Copyright: $holder" "$WORK/files-all" ||
    fail "the copyright file does not name \"$holder\" as LICENSE does"
sed -n '/^License: MIT$/,$p' "$COPYRIGHT" | tail -n +2 | sed -n '/^ /!q;p' |
    sed -e 's/^ //' -e 's/^\.$//' >"$WORK/license-text"
sed -n '/^Copyright (c) /,$p' "$SOURCE/LICENSE" | tail -n +3 >"$WORK/license-source"
diff -u "$WORK/license-source" "$WORK/license-text" >&2 ||
    fail "the licence text in the copyright file differs from LICENSE"
# A sanitizer build also depends on the sanitizer runtimes, which no release ships.
sanitized=$(cache_value ZOL_SANITIZE)
for dep in $(field Depends | tr ',' '\n' | sed -E 's/\(.*\)//; s/\|.*//; s/ //g'); do
    case "$dep" in libasan* | libubsan*) [ "$sanitized" = ON ] && continue ;; esac
    grep -qw -- "$dep" "$COPYRIGHT" || fail "the copyright file does not name $dep, which the package depends on"
done

# The changelog of the release.
gzip -t "$DOC/changelog.Debian.gz" || fail "changelog.Debian.gz is no gzip file"
first=$(gzip -dc "$DOC/changelog.Debian.gz" | head -n1)
[[ "$first" == "sampling-theorem ($VERSION-1) "* ]] || fail "the changelog starts \"$first\""

# No placeholder address in any file of the package (the program included).
found=$(grep -rlaEi "$PLACEHOLDER" "$ROOT" || true)
[ -z "$found" ] || fail "placeholder addresses in: $found"

# lintian: no error, except the missing address of a package built without a contact.
# --fail-on none: the status then says only whether lintian could run; the tags are read below.
lintian --fail-on none --tag-display-limit 0 "$DEB" >"$WORK/lintian.log" 2>"$WORK/lintian.err" ||
    fail "lintian could not check the package: $(cat "$WORK/lintian.err")"
errors=$(grep '^E:' "$WORK/lintian.log" || true)
if [ -z "$CONTACT" ]; then
    errors=$(grep -v '^E: sampling-theorem: malformed-contact Maintainer ' <<<"$errors" || true)
fi
[ -z "$errors" ] || fail "lintian reports errors:
$errors"

# ---- AppStream ---------------------------------------------------------------------------------
# The packaged description names exactly the addresses configured.
META="$ROOT/usr/share/metainfo/$APP_ID.metainfo.xml"
[ -f "$META" ] || fail "no $APP_ID.metainfo.xml in the package"
check_metainfo() { # FILE HOMEPAGE SCREENSHOTS-URL
    local out
    out=$(appstreamcli validate --no-net --no-color "$1" 2>&1) || fail "appstreamcli: $out"
    grep -q '<metadata_license>MIT</metadata_license>' "$1" || fail "metadata licence is not MIT"
    grep -q '<project_license>MIT</project_license>' "$1" || fail "project licence is not MIT"
    if [ -n "$2" ]; then
        grep -qF "<url type=\"homepage\">${2//&/&amp;}</url>" "$1" || fail "home page $2 not named"
    else
        ! grep -q '<url' "$1" || fail "an address is named though none is configured"
    fi
    if [ -n "$3" ]; then
        grep -qF "<image type=\"source\" width=\"850\" height=\"616\">${3%/}/main-window.png</image>" "$1" ||
            fail "screenshot under $3 not named"
    else
        ! grep -q '<screenshot' "$1" || fail "a screenshot is named though none is configured"
    fi
    if grep -Eiq "$PLACEHOLDER" "$1"; then fail "a placeholder in $1"; fi
}
check_metainfo "$META" "$HOMEPAGE" "$SHOTS_URL"

# The same description from the template, for the defaults and for a release that names its
# addresses (here on the local network's reserved domain, which nobody owns).
mkdir "$WORK/meta"
cat >"$WORK/meta/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.25)
project(ReleaseMetadataCheck VERSION $VERSION LANGUAGES NONE)
include(GNUInstallDirs)
set(ZOL_RELEASE_DATE 2000-01-01)
include("$SOURCE/app/data/ReleaseMetadata.cmake")
configure_file("$SOURCE/app/data/sampling-theorem.metainfo.xml.in"
               "\${CMAKE_BINARY_DIR}/\${ZOL_APP_ID}.metainfo.xml" @ONLY)
EOF
metainfo_from_template() { # BUILD-SUBDIR CMAKE-ARGS...
    local dir="$WORK/meta/$1"
    shift
    cmake -S "$WORK/meta" -B "$dir" "$@" >"$WORK/meta.log" 2>&1 || {
        cat "$WORK/meta.log" >&2
        fail "configuring the AppStream description failed"
    }
    echo "$dir/$APP_ID.metainfo.xml"
}
check_metainfo "$(metainfo_from_template defaults -DZOL_APP_ID="$APP_ID")" "" ""
home="https://sampling-theorem.home.arpa/?lang=en&view=guide"
shots="https://sampling-theorem.home.arpa/pictures/"
check_metainfo "$(metainfo_from_template release -DZOL_APP_ID="$APP_ID" -DZOL_HOMEPAGE_URL="$home" \
    -DZOL_SCREENSHOTS_URL="$shots")" "$home" "$shots"

echo "install.release: OK"
