#!/usr/bin/env bash
# Renders the application's pictures again: Resources/Images (each at 1x and @2x, with LICENSES)
# and Resources/quenta.png, with tools/quenta-images from the installed open fonts. Installs those
# font packages first when missing. Usage: scripts/images.sh BUILD_FOLDER (after building the
# quenta-images target there; `make images` does both).
set -euo pipefail

build="${1:?usage: scripts/images.sh BUILD_FOLDER}"
root="$(cd "$(dirname "$0")/.." && pwd)"

"$root/scripts/install-deps.sh" fonts-noto-color-emoji fonts-material-design-icons-iconfont fonts-noto-cjk
"$build/tools/quenta-images/quenta-images" --out "$root/Resources/Images" --icon "$root/Resources/quenta.png"
