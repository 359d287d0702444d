#!/usr/bin/env bash
# Checks of the installed program. "setup" installs the build into ROOT (prefix /usr, component
# "Application"), replacing what was there; every other check looks at one aspect of ROOT.
#
#   check_install.sh CHECK BUILD_DIR ROOT
#
#   setup     install the build into ROOT
#   files     the installed file list is exactly the expected one
#   desktop   the desktop entry passes desktop-file-validate and names what is installed
#   metainfo  the AppStream file passes appstreamcli validate --no-net and names what is installed
#   man       the man page is clean roff and lists exactly the options of --help
#   guide     the user guides are complete pages, free of Markdown and of build-tree paths, and
#             every picture they show is there, installed and in the build tree
#   icons     every PNG icon has the size of its directory; the SVG renders
#   render    the installed copy renders the window, translated from <prefix>/share/
set -euo pipefail

CHECK=${1:?check name}
BUILD=$(cd "${2:?build directory}" && pwd)
DEST=$(realpath -m "${3:?install root}")
PREFIX=/usr
APP="$DEST$PREFIX/bin/sampling-theorem"
PKGDATA="$DEST$PREFIX/share/sampling-theorem"
# A setting of the build (ReleaseMetadata.cmake).
cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$BUILD/CMakeCache.txt"; }
APP_ID=$(cache_value ZOL_APP_ID)

. "$(dirname "$0")/checks.sh"

if [ "$CHECK" = setup ]; then
    rm -rf "$DEST"
    mkdir -p "$DEST"
    log="$DEST.log"
    DESTDIR="$DEST" cmake --install "$BUILD" --prefix "$PREFIX" --component Application \
        >"$log" 2>&1 || {
        cat "$log" >&2
        fail "cmake --install into a DESTDIR failed"
    }
    echo "install.setup: installed into $DEST"
    exit 0
fi
[ -x "$APP" ] || fail "nothing installed in $DEST (the test install.setup makes it)"

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
chmod 700 "$WORK"

# The program's per-user directory (host link, single-instance lock) and language are the
# test's own, so that parallel runs never meet and the machine's settings do not matter.
export XDG_RUNTIME_DIR="$WORK/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 LANG=C.UTF-8 LANGUAGE=en
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"

# Width and height of a PNG file from its header, as "W H".
png_size() {
    local bytes
    bytes=($(od -An -tu1 -j16 -N8 "$1"))
    [ ${#bytes[@]} -eq 8 ] || return 1
    echo "$(((bytes[0] << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3])) \
$(((bytes[4] << 24) | (bytes[5] << 16) | (bytes[6] << 8) | bytes[7]))"
}

is_png() { [ "$(od -An -tx1 -N8 "$1" | tr -d ' \n')" = "89504e470d0a1a0a" ]; }

run_app() { (cd "$WORK" && "$@"); }

# The documents the build makes (user guides and their pictures), relative to its documents
# folder, as app/data/CMakeLists.txt lists them.
DOCS="$BUILD/app/data"
[ -s "$DOCS/documents.txt" ] || fail "no list of documents in $DOCS"
built_guides() { grep '\.html$' "$DOCS/documents.txt" || true; }
built_pictures() { grep '\.png$' "$DOCS/documents.txt" || true; }

# The local files a page refers to (pictures and links), one per line.
page_refs() {
    grep -oE '(src|href)="[^"]*"' "$1" | sed -E 's/^(src|href)="(.*)"$/\2/' |
        grep -vE '^(https?:|mailto:|#)' || true
}

case "$CHECK" in
files)
    expected="$WORK/expected" actual="$WORK/actual"
    {
        echo "$PREFIX/bin/sampling-theorem"
        echo "$PREFIX/share/applications/sampling-theorem.desktop"
        for size in 16 22 24 32 48 64 128 256; do
            echo "$PREFIX/share/icons/hicolor/${size}x${size}/apps/sampling-theorem.png"
        done
        echo "$PREFIX/share/icons/hicolor/scalable/apps/sampling-theorem.svg"
        echo "$PREFIX/share/man/man1/sampling-theorem.1.gz"
        echo "$PREFIX/share/metainfo/$APP_ID.metainfo.xml"
        echo "$PREFIX/share/sampling-theorem/sampling-theorem.itl"
        echo "$PREFIX/share/sampling-theorem/sampling-theorem.de.itl"
        for guide in $(built_guides); do echo "$PREFIX/share/sampling-theorem/$guide"; done
        for picture in $(built_pictures); do echo "$PREFIX/share/sampling-theorem/$picture"; done
    } | LC_ALL=C sort >"$expected"
    (cd "$DEST" && find . \( -type f -o -type l \) | sed 's#^\.##' | LC_ALL=C sort) >"$actual"
    diff -u "$expected" "$actual" || fail "installed files differ from the expected list"
    [ -x "$APP" ] || fail "the installed program is not executable"
    for f in "$PKGDATA"/*.itl; do
        [ -s "$f" ] || fail "empty language file $f"
    done
    ;;

desktop)
    need desktop-file-validate desktop-file-utils
    entry="$DEST$PREFIX/share/applications/sampling-theorem.desktop"
    out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $out"
    if grep -Eq 'error:|warning:' <<<"$out"; then fail "desktop-file-validate: $out"; fi
    value() { sed -n "s/^$1=//p" "$entry"; }
    [ -x "$DEST$PREFIX/bin/$(value Exec | cut -d' ' -f1)" ] || fail "Exec names no installed program"
    icon=$(value Icon)
    [ -f "$DEST$PREFIX/share/icons/hicolor/scalable/apps/$icon.svg" ] &&
        [ -f "$DEST$PREFIX/share/icons/hicolor/48x48/apps/$icon.png" ] ||
        fail "Icon \"$icon\" is not installed in the hicolor theme"
    grep -Eq '^Categories=(.*;)?Education;' "$entry" && grep -Eq '^Categories=(.*;)?Science;' "$entry" ||
        fail "the entry is not in the Education and Science categories"
    ;;

metainfo)
    need appstreamcli appstream
    file="$DEST$PREFIX/share/metainfo/$APP_ID.metainfo.xml"
    out=$(appstreamcli validate --no-net --no-color "$file" 2>&1) || fail "appstreamcli: $out"
    if grep -Eq '^[EW]:' <<<"$out"; then fail "appstreamcli: $out"; fi
    grep -q "<id>$APP_ID</id>" "$file" || fail "the component id does not match the file name"
    launchable=$(sed -n 's#.*<launchable type="desktop-id">\(.*\)</launchable>.*#\1#p' "$file")
    [ -f "$DEST$PREFIX/share/applications/$launchable" ] || fail "launchable $launchable not installed"
    grep -q "<binary>sampling-theorem</binary>" "$file" || fail "the program is not provided"
    shots=$(sed -n 's#.*<image[^>]*>\(.*\)</image>.*#\1#p' "$file")
    # Screenshots are named only where a release publishes them.
    if [ -n "$(cache_value ZOL_SCREENSHOTS_URL)" ]; then [ -n "$shots" ] || fail "no screenshot"; fi
    for url in $shots; do
        case "$url" in https://*) ;; *) fail "screenshot $url is no https address" ;; esac
        # The picture behind the address is the one shipped beside the user guide.
        [ -f "$PKGDATA/$(basename "$url")" ] || fail "screenshot $url is not shipped"
    done
    ;;

man)
    page="$DEST$PREFIX/share/man/man1/sampling-theorem.1.gz"
    gzip -t "$page" || fail "the man page is no valid gzip file"
    gzip -dc "$page" >"$WORK/page.1"
    need groff groff-base
    groff -man -ww -z -Tutf8 "$WORK/page.1" 2>"$WORK/groff.log" || fail "groff failed"
    [ ! -s "$WORK/groff.log" ] || fail "groff warnings: $(cat "$WORK/groff.log")"
    grep -q '^\.SH OPTIONS' "$WORK/page.1" || fail "no OPTIONS section"
    if grep -nE -i -- "$BUILD|build tree" "$WORK/page.1" >"$WORK/left"; then
        fail "the man page speaks of the build: $(head -3 "$WORK/left")"
    fi
    if grep -q '@[A-Z]*@' "$WORK/page.1"; then
        fail "unfilled template fields: $(grep '@[A-Z]*@' "$WORK/page.1")"
    fi
    run_app "$APP" --help >"$WORK/help.txt" || fail "--help of the installed program failed"
    # Option names as --help lists them: lines of the "Options:" section that start with a dash,
    # up to the two spaces before the description.
    sed -n '/^Options:/,/^$/p' "$WORK/help.txt" | grep -E '^ {1,2}-' | sed -E 's/^ +//; s/  .*//' |
        grep -oE -- '(^|[ ,])--?[A-Za-z0-9][A-Za-z0-9-]*' | grep -oE -- '--?[A-Za-z0-9-]+' |
        LC_ALL=C sort -u >"$WORK/help-options"
    [ -s "$WORK/help-options" ] || fail "no options in --help"
    # Options the man page documents (the bold names heading each entry of the OPTIONS section)
    # and every option it mentions anywhere.
    sed 's/\\-/-/g' "$WORK/page.1" >"$WORK/page.txt"
    sed -n '/^\.SH OPTIONS/,/^\.SH /{/^\.TP/{n;p}}' "$WORK/page.txt" |
        grep -oE -- '\\fB--?[A-Za-z0-9][A-Za-z0-9-]*' | sed 's/^\\fB//' |
        LC_ALL=C sort -u >"$WORK/man-options"
    diff -u "$WORK/help-options" "$WORK/man-options" ||
        fail "the man page's options differ from --help"
    grep -oE -- '(^|[ "(])--[a-z][a-z0-9-]*' "$WORK/page.txt" | grep -oE -- '--[a-z0-9-]+' |
        LC_ALL=C sort -u >"$WORK/man-mentions"
    unknown=$(LC_ALL=C comm -23 "$WORK/man-mentions" "$WORK/help-options")
    [ -z "$unknown" ] || fail "the man page mentions options --help does not know: $unknown"
    ;;

guide)
    # Markdown escapes (a backslash before punctuation), emphasis, links and fences left over.
    markdown='\\[][!"#$%&'"'"'()*+,./:;<=>?@^_`{|}~-]|\*\*|\]\(|```'
    guides=$(built_guides)
    [ -n "$guides" ] || fail "the build made no user guide"
    echo "$guides" | grep -qx 'user-guide.html' || fail "no English user guide user-guide.html"
    for guide in $guides; do
        for dir in "$PKGDATA" "$DOCS"; do
            page="$dir/$guide"
            [ -s "$page" ] || fail "no user guide $page"
            grep -q '^<!DOCTYPE html>' "$page" || fail "$page is no HTML page"
            grep -q '<h1>[^<]' "$page" || fail "$page has no title"
            grep -q '<title>[^<]' "$page" || fail "$page has no title"
            if grep -nE -- "$markdown" "$page" >"$WORK/left"; then
                fail "Markdown left in $page: $(head -3 "$WORK/left")"
            fi
            # Nothing of the developer's build: neither its folders nor a word about them.
            if grep -nE -i -- "$BUILD|build tree|build/|cmake" "$page" >"$WORK/left"; then
                fail "$page speaks of the build: $(head -3 "$WORK/left")"
            fi
            # Every picture and local link of the page lies where the page looks for it.
            grep -q '<img ' "$page" || fail "$page shows no pictures"
            for ref in $(page_refs "$page"); do
                [ -f "$dir/$ref" ] || fail "$page refers to $ref, which is not there"
                if [[ "$ref" == *.png ]]; then is_png "$dir/$ref" || fail "$dir/$ref is no PNG"; fi
            done
        done
        cmp -s "$PKGDATA/$guide" "$DOCS/$guide" || fail "the installed $guide differs from the built one"
    done
    # The pictures are the build's, and show the program's window: at its 850 x 616, at the size
    # its line in docs/pictures.txt names (--size, or --presentation's 1920 x 1080), or the
    # Experiment window at the size it lays itself out in.
    pictures_list="$(cache_value CMAKE_HOME_DIRECTORY)/docs/pictures.txt"
    for picture in $(built_pictures); do
        cmp -s "$PKGDATA/$picture" "$DOCS/$picture" || fail "the installed $picture is not the built one"
        line=$(grep -E "^$picture[[:space:]]" "$pictures_list" || true)
        [[ "$line" == *--render-experiment* ]] && continue
        want="850 616"
        [[ "$line" == *--presentation* ]] && want="1920 1080"
        if [[ "$line" =~ --size[[:space:]]+([0-9]+)x([0-9]+) ]]; then
            want="${BASH_REMATCH[1]} ${BASH_REMATCH[2]}"
        fi
        [ "$(png_size "$PKGDATA/$picture")" = "$want" ] ||
            fail "$picture is $(png_size "$PKGDATA/$picture"), not the window's $want"
    done
    ;;

icons)
    for size in 16 22 24 32 48 64 128 256; do
        icon="$DEST$PREFIX/share/icons/hicolor/${size}x${size}/apps/sampling-theorem.png"
        is_png "$icon" || fail "$icon is no PNG"
        [ "$(png_size "$icon")" = "$size $size" ] ||
            fail "$icon is $(png_size "$icon"), not $size x $size"
    done
    svg="$DEST$PREFIX/share/icons/hicolor/scalable/apps/sampling-theorem.svg"
    grep -q '<svg[^>]*viewBox=' "$svg" || fail "the scalable icon is no SVG drawing"
    need rsvg-convert librsvg2-bin
    rsvg-convert -w 64 -h 64 "$svg" -o "$WORK/svg.png" || fail "the SVG icon does not render"
    [ "$(png_size "$WORK/svg.png")" = "64 64" ] || fail "the SVG icon renders at the wrong size"
    ;;

render)
    # Renders with the installed layout, and with the same tree without its language files: if
    # the installed program finds its texts under <prefix>/share/, the two pictures differ.
    run_app "$APP" --render "$WORK/installed.png" || fail "the installed program could not render"
    is_png "$WORK/installed.png" || fail "--render wrote no PNG"
    [ "$(png_size "$WORK/installed.png")" = "850 616" ] ||
        fail "rendered $(png_size "$WORK/installed.png"), not the window's 850 x 616"
    cp -a "$DEST" "$WORK/bare"
    rm -f "$WORK/bare$PREFIX/share/sampling-theorem/"*.itl
    run_app "$WORK/bare$PREFIX/bin/sampling-theorem" --render "$WORK/bare.png" ||
        fail "the program without language files could not render"
    if cmp -s "$WORK/installed.png" "$WORK/bare.png"; then
        fail "the installed program renders the same window with and without its language files:" \
            "it does not read them from $PREFIX/share/sampling-theorem/"
    fi
    # The build tree keeps the same language files beside the program: same window.
    run_app "$BUILD/app/sampling-theorem" --render "$WORK/build.png" || fail "build tree render"
    cmp -s "$WORK/installed.png" "$WORK/build.png" ||
        fail "the installed program's window differs from the build tree's"
    if run_app "$APP" --help | grep -q -- '--language'; then
        run_app "$APP" --language de --render "$WORK/de.png" ||
            fail "--language de fails from the installed copy"
        if cmp -s "$WORK/de.png" "$WORK/installed.png"; then
            fail "--language de renders the same window as the default language"
        fi
    fi
    ;;

*)
    fail "unknown check \"$CHECK\""
    ;;
esac
echo "install.$CHECK: OK"
