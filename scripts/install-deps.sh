#!/usr/bin/env bash
# Installs every Debian package the build, the program and the tests need. Safe to run again.
set -euo pipefail
PKGS=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-pdf-dev qt6-serialport-dev qt6-positioning-dev
  qt6-multimedia-dev libgl-dev libx11-dev
  libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev
  libxlsxwriter-dev libcurl4-openssl-dev libpugixml-dev libexiv2-dev libsodium-dev libcups2-dev
  python3-dbfread python3-dbf python3-openpyxl poppler-utils libdbd-xbase-perl openssl python3
  xvfb xauth fonts-dejavu-core imagemagick openbox xdotool wmctrl dbus-x11 at-spi2-core python3-pyatspi
  cups-daemon cups-client
  locales  # the sources of de_DE.UTF-8, which the tests generate with localedef
)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
