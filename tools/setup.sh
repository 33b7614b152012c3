#!/bin/sh
# Installs the Debian packages the build, the game and the tests need.
# Idempotent: does nothing when everything is present. Run as root.
set -e
pkgs="build-essential cmake pkg-config git
      libsdl2-dev libsdl2-mixer-dev libpng-dev libjpeg-dev zlib1g-dev libvorbis-dev
      timgm6mb-soundfont"
if [ "${1:-}" = "--test" ]; then
  pkgs="$pkgs googletest libgtest-dev libgmock-dev clang clang-format libclang-rt-14-dev lld xvfb xauth"
fi
missing=""
for p in $pkgs; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  echo "setup: installing:$missing"
  if [ "$(id -u)" != 0 ]; then
    echo "setup: please run as root (or install these packages yourself)" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends $missing
fi
