#!/usr/bin/env bash
# Checks the packages for users as a user meets them.
#
#   check-packages.sh deb PACKAGE.deb   installs the Debian package in this machine
#       (apt resolves its Depends), checks what it put where, starts the installed
#       program on the X server of the tests and waits for its window, then
#       removes the package again if it was not installed before
#   check-packages.sh zip PACKAGE.zip   checks that the Windows zip holds the
#       program, its companion, the font's licence and the read-me in one folder
#
# Exits 77 (skipped) where packages cannot be installed (neither root nor sudo).
set -euo pipefail

fail()
{
    echo "FAILED: $*" >&2
    exit 1
}

check_zip()
{
    local zip=$1
    local listing
    listing=$(cmake -E tar tf "$zip")
    echo "$listing"
    local folder
    folder=$(basename "$zip" .zip)
    local file
    for file in "ZELTA Editor.exe" zelta-cli.exe font-LICENSE.txt README.txt; do
        grep -qxF "$folder/$file" <<<"$listing" || fail "$zip holds no $folder/$file"
    done
    echo "$zip: $(stat -c %s "$zip") bytes"
}

check_deb()
{
    local deb
    deb=$(realpath "$1")
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if sudo -n true 2>/dev/null; then
            sudo=(sudo -n)
        else
            echo "Packages cannot be installed here (neither root nor sudo): skipped"
            exit 77
        fi
    fi

    # What the cleanup at exit needs, kept global for it.
    was_installed=no
    if dpkg-query -W -f='${Status}' zelta-editor 2>/dev/null | grep -q "install ok installed"; then
        was_installed=yes
    fi
    editor_pid=
    home=$(mktemp -d)
    cleanup()
    {
        if [ -n "$editor_pid" ]; then kill "$editor_pid" 2>/dev/null || true; fi
        if [ "$was_installed" = no ]; then
            "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq zelta-editor >/dev/null || true
        fi
        rm -rf "$home"
    }
    trap cleanup EXIT

    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$deb"

    local path
    for path in /usr/bin/zelta-editor /usr/bin/zelta-cli /usr/share/applications/zelta-editor.desktop \
        /usr/share/icons/hicolor/256x256/apps/zelta-editor.png /usr/share/doc/zelta-editor/font-LICENSE.txt \
        /usr/share/doc/zelta-editor/copyright /usr/share/doc/zelta-editor/changelog.gz; do
        dpkg -L zelta-editor | grep -qxF "$path" || fail "the package does not install $path"
        [ -e "$path" ] || fail "$path is missing after installing"
    done
    desktop-file-validate /usr/share/applications/zelta-editor.desktop || fail "the menu entry is not valid"
    local depends
    depends=$(dpkg-query -W -f='${Depends}' zelta-editor)
    echo "Depends: $depends"
    for library in libasound2 libfreetype6 libx11-6 libxext6 libxrandr2; do
        grep -q "\b$library\b" <<<"$depends" || fail "the package does not depend on $library"
    done
    grep -q "^Files: \*" /usr/share/doc/zelta-editor/copyright || fail "the copyright file is not machine-readable"
    zcat /usr/share/doc/zelta-editor/changelog.gz | head -n 1 |
        grep -q "^zelta-editor ($(dpkg-query -W -f='${Version}' zelta-editor))" ||
        fail "the changelog does not begin with the package's version"
    local maintainer
    maintainer=$(dpkg-query -W -f='${Maintainer}' zelta-editor)
    grep -Eq '^[^<]+ <[^@ ]+@[^> ]+>$' <<<"$maintainer" || fail "the maintainer has no contact address: $maintainer"
    local recommends
    recommends=$(dpkg-query -W -f='${Recommends}' zelta-editor)
    grep -q "\bzenity\b" <<<"$recommends" || fail "the package does not recommend zenity: $recommends"
    for path in /usr/bin/zelta-editor /usr/bin/zelta-cli; do
        file "$path" | grep -q ", stripped" || fail "$path is not stripped"
    done
    if ldd /usr/bin/zelta-editor | grep -q "not found"; then
        fail "the installed program misses libraries: $(ldd /usr/bin/zelta-editor | grep 'not found')"
    fi
    /usr/bin/zelta-cli --help >/dev/null || fail "zelta-cli --help failed"

    # The installed program, found on the PATH as the menu entry starts it.
    [ -n "${DISPLAY:-}" ] || fail "no X server to start the program on"
    (cd "$home" && HOME="$home" exec zelta-editor) >"$home/editor.log" 2>&1 &
    editor_pid=$!
    local window
    window=$(timeout 120 xdotool search --sync --onlyvisible --name '^ZELTA Editor$' | head -n 1) ||
        fail "the installed program showed no window"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    [ "$WIDTH" = 1112 ] && [ "$HEIGHT" = 650 ] || fail "the window is ${WIDTH}x$HEIGHT, not 1112x650"
    kill -0 "$editor_pid" || fail "the installed program ended"
    echo "The installed program shows its ${WIDTH}x$HEIGHT window"
}

[ $# -eq 2 ] || fail "usage: $0 deb|zip FILE"
case "$1" in
deb) check_deb "$2" ;;
zip) check_zip "$2" ;;
*) fail "usage: $0 deb|zip FILE" ;;
esac
