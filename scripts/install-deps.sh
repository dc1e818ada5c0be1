#!/usr/bin/env bash
# Installs the Debian 12 packages that build, run and test the program.
set -euo pipefail
PACKAGES=(qt6-base-dev qt6-base-dev-tools libzint-dev libzxing-dev libzip-dev
          libgtest-dev libgmock-dev libbenchmark-dev libx11-dev pkg-config cmake g++ clang-14
          libclang-rt-14-dev ninja-build ccache xvfb xauth poppler-utils fonts-dejavu-core
          fonts-dejavu-extra libreoffice-calc-nogui)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -o DPkg::Lock::Timeout=600
$SUDO apt-get install -y --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}"
