#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need. Idempotent: installs
# only what is missing, so a second run does no network work.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  # test and benchmark frameworks
  libgtest-dev libgmock-dev libbenchmark-dev
  # script VM and its builtin modules
  liblua5.4-dev lua5.4 lua-socket libprotobuf-dev libprotoc-dev protobuf-compiler
  # storage, ciphers, text
  libsqlite3-dev libssl-dev openssl libpcre2-dev libpugixml-dev nlohmann-json3-dev
  # content delivery and archives
  libcurl4-openssl-dev libzip-dev zip unzip libcpp-httplib-dev
  # stand-alone LZMA files (xz-utils makes the test data)
  liblzma-dev xz-utils
  # images
  libstb-dev
  # QR-code images
  libqrencode-dev
  # time zones (local notification times are tested in a zone with daylight saving)
  tzdata
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
