#!/usr/bin/env bash
# Runs the accessibility check of the program (tests/a11y/check_atspi.py) the way a screen reader
# meets it: on a virtual X display (Xvfb) with a private D-Bus session, where the accessibility
# bus starts on demand. Everything it starts it also ends, and nothing touches the user's own
# display, session bus, settings or running instances.
#
#   tools/a11y-test.sh PROGRAM [ARGUMENTS FOR THE CHECK...]
#
# Exit status: 0 all checks passed, 1 a check failed, 77 skipped because the display, the session
# bus or the accessibility bus could not be had (CTest reports that as skipped, never as passed).
set -uo pipefail

SKIP=77
skip() {
    echo "a11y: skipped: $*"
    exit "$SKIP"
}

[ $# -ge 1 ] || {
    echo "usage: $0 PROGRAM [ARGUMENTS FOR THE CHECK...]" >&2
    exit 2
}
PROGRAM="$1"
shift
[ -x "$PROGRAM" ] || {
    echo "a11y: no program at $PROGRAM" >&2
    exit 1
}
HERE="$(cd "$(dirname "$0")/.." && pwd)"
CHECK="$HERE/tests/a11y/check_atspi.py"
# Debian's python3 has the accessibility bindings; a python3 of its own earlier on PATH may not.
PYTHON=/usr/bin/python3

command -v Xvfb >/dev/null || skip "Xvfb is not installed (Debian: xvfb)"
command -v dbus-run-session >/dev/null || skip "dbus-run-session is not installed (Debian: dbus-daemon)"
[ -x /usr/libexec/at-spi-bus-launcher ] || skip "the accessibility bus is not installed (Debian: at-spi2-core)"
[ -x "$PYTHON" ] || skip "$PYTHON is missing"
"$PYTHON" -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
    skip "the accessibility bindings are not installed (Debian: python3-pyatspi)"

WORK="$(mktemp -d)"
XVFB_PID=""
cleanup() {
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null
    fi
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# Xvfb picks a free display itself and writes its number to the given descriptor.
exec 3>"$WORK/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
exec 3>&-
for _ in $(seq 100); do
    [ -s "$WORK/display" ] && break
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
done
NUMBER="$(tr -dc '0-9' <"$WORK/display")"
if [ -z "$NUMBER" ]; then
    cat "$WORK/xvfb.log" >&2
    skip "Xvfb did not start"
fi

env -i PATH="$PATH" dbus-run-session -- true >/dev/null 2>&1 || skip "no private session bus"

# A private world for the program: its own runtime directory (single-instance lock, message
# window), settings and home, English texts. In a sanitizer build the strict string checks stay
# off: the X keyboard library hands strndup a bounded string without an end mark, which the
# strict check reports although strndup never reads past the bound.
mkdir -m 700 "$WORK/runtime" "$WORK/home" "$WORK/config"
env -i PATH="$PATH" HOME="$WORK/home" XDG_RUNTIME_DIR="$WORK/runtime" \
    XDG_CONFIG_HOME="$WORK/config" DISPLAY=":$NUMBER" LANG=C.UTF-8 LC_ALL=C.UTF-8 LANGUAGE=en \
    QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}strict_string_checks=0" \
    LSAN_OPTIONS="${LSAN_OPTIONS:-}" PYTHONDONTWRITEBYTECODE=1 \
    UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" \
    dbus-run-session -- "$PYTHON" "$CHECK" "$PROGRAM" "$@"
