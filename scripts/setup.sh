#!/bin/sh
# Installs what building, running and testing need on Debian 12 (as root),
# skipping the download when everything is already there.
set -e
PACKAGES="cmake g++ make flex bison libgtest-dev libwxgtk3.2-dev libgtk-3-dev libfontconfig-dev libxcb1-dev libx11-dev \
wx3.2-i18n gettext xvfb xauth openbox xdotool x11-utils imagemagick clang libclang-rt-14-dev \
binutils dpkg-dev file zip time \
lintian appstream desktop-file-utils man-db groff-base"
missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO=sudo
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing
fi
