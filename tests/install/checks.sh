# Shared by the install and release checks (sourced): a failure ends the check with one line,
# and a tool the check needs is named with the Debian package that brings it.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

need() {
    command -v "$1" >/dev/null ||
        fail "$1 is missing; it comes with the Debian package $2 (bash tools/deps.sh installs it)"
}
