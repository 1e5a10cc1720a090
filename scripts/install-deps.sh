#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need.
# Only what is missing is installed; sudo is used when not running as root.
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libsqlite3-dev libxcb1-dev libxcb-icccm4-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev time bc
  fonts-dejavu-core fonts-dejavu-extra fonts-paratype
  xvfb xauth xdg-utils desktop-file-utils dpkg-dev
  dbus-daemon python3 python3-dbus python3-gi python3-dbusmock
  weston qt6-wayland appstream lintian
  libebook1.2-dev evolution-data-server
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
