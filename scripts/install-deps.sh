#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the game need; does nothing when all are there.
set -euo pipefail
packages=(
    git build-essential cmake ninja-build ccache pkg-config clang clang-format libclang-rt-14-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libbullet-dev libopenal-dev libpugixml-dev libbrotli-dev libstb-dev libastcenc-dev libutfcpp-dev
    librsvg2-dev libvorbis-dev
    libsdl2-dev libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri openjdk-17-jdk-headless
    python3 locales fonts-dejavu-core
    xvfb xdotool imagemagick libx11-dev
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
        echo "install-deps.sh: these packages are missing and sudo is not there; install them as root:" >&2
        echo "  apt-get install --no-install-recommends ${missing[*]}" >&2
        exit 1
    fi
    sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
