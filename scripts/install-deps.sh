#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the demo bundle need.
# Safe to run again: it only calls apt-get when something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libgl-dev qt6-translations-l10n qt6-tools-dev qt6-l10n-tools qt6-wayland
  libjpeg62-turbo-dev libexif-dev
  libpng-dev libwebp-dev libgif-dev libtiff-dev libheif-dev liblcms2-dev
  libvips-dev
  libx11-dev libxext-dev libxft-dev libxres-dev libfontconfig-dev libpango1.0-dev
  libwayland-dev wayland-protocols plasma-wayland-protocols libsystemd-dev
  fonts-wqy-microhei fonts-dejavu-core
  xvfb xdotool x11-apps x11-utils imagemagick openbox
  xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils
  mate-backgrounds
  scdoc desktop-file-utils appstream lintian libxml2-utils man-db groff-base
  xscreensaver xsecurelock mate-screensaver dbus-daemon
  sway xwayland grim wtype mutter kwin-wayland python3-dbusmock
  ffmpeg
  locales
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The tests of the Chinese windows run under this locale; X11 titles need it to exist.
locale -a | grep -qix 'zh_CN.utf8' || $sudo localedef -i zh_CN -f UTF-8 zh_CN.UTF-8
