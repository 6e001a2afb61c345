#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, or those named as arguments. Quiet and
# quick when all are present.
set -euo pipefail

packages=("$@")
[ ${#packages[@]} -gt 0 ] || packages=(
  pkg-config cmake ninja-build ccache g++ clang
  libsqlite3-dev zlib1g-dev libssl-dev openssl nlohmann-json3-dev libasio-dev
  libcurl4-openssl-dev libicu-dev libopencore-amrnb-dev libopencore-amrwb-dev
  espeak-ng sox libsox-fmt-all qt6-multimedia-dev
  libjpeg62-turbo-dev libpng-dev
  qt6-base-dev qt6-qpa-plugins libxcb1-dev xvfb fonts-noto-cjk qt6-webengine-dev libcpp-httplib-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev lld
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
