#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need.
# Idempotent: asks dpkg first and calls apt-get only for what is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6opengl6-dev qt6-qpa-plugins qt6-translations-l10n
  # the keys typed while a window opens are held for it on the X desktop, through Qt's own libxcb
  libxcb1-dev
  libsqlite3-dev
  libcurl4-openssl-dev libssl-dev
  libxlsxwriter-dev
  liborcus-dev libfreexl-dev
  libzip-dev
  libsmbclient-dev samba
  qtkeychain-qt6-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-nanum fonts-nanum-coding fontconfig
  poppler-utils
  # the window tests that need a desktop with a window manager and real keys (tests/support/desktop)
  xvfb openbox xdotool
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"

# Samba is here only for the tests, which start their own server on the loopback address. Debian's
# package enables and starts the system's file-sharing services where systemd runs; a developer
# machine should not start sharing or announcing itself on the network because of this script.
for p in "${missing[@]}"; do
  if [ "$p" = samba ] && [ -d /run/systemd/system ] && command -v systemctl >/dev/null; then
    $SUDO systemctl disable --now smbd nmbd samba-ad-dc >/dev/null 2>&1 || true
  fi
done
