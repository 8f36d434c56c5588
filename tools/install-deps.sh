#!/usr/bin/env bash
# Installs every Debian package the build, tests, benchmarks, GUI tests and
# host tests need. Idempotent and quiet when everything is already present.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config ccache git
    juce-modules-source libxcursor-dev
    libasound2-dev libjack-jackd2-dev libfreetype-dev libfontconfig1-dev
    libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcomposite-dev
    libjpeg-dev libpng-dev zlib1g-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-dejavu-core fontconfig-config
    xvfb xauth x11-apps imagemagick xdotool
    jackd2 jalv jack-capture lilv-utils lv2-dev sordi
    ardour
    clang-14 libclang-rt-14-dev llvm-14
    clang-format
    desktop-file-utils  # checks the desktop entry tools/install.sh installs
    x11-utils
    openbox xdotool  # window manager and input driver for the standalone GUI checks
    chromium  # headless check of the velmora-render audition gallery
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    SUDO=sudo
else
    SUDO=
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# jackd2 asks whether to enable realtime scheduling; answer it up front.
echo "jackd2 jackd/tweak_rt_limits boolean false" | $SUDO debconf-set-selections 2>/dev/null || true
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
