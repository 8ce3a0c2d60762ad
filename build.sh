#!/usr/bin/env bash
# Quillsweep developer set-up.
#   ./build.sh run    install what is missing, build, start the editor
#   ./build.sh test   install what is missing, build, run every test headless
set -euo pipefail
cd "$(dirname "$0")"

# What the build and the tests use: the compiler, CMake and Ninja, Qt (its
# Widgets, PrintSupport and Test modules), Liberation fonts (the UI face, and
# Liberation Mono behind the pane's default "Courier New") and DejaVu Sans
# (the tests' variable-pitch face), libzip (found through pkg-config; its
# CMake files want its three tools), and unzip and python3, the independent
# ZIP readers the install program's test checks its archive with; for the
# printing tests poppler (to read the printed PDF) and CUPS with the cups-pdf
# driver (a real print queue); clang with its libFuzzer runtime for the
# short fuzzing runs of the cleaning engine; for the manual page's test groff;
# for the Debian package's test dpkg-dev and file (cpack's dependency
# look-up), desktop-file-utils, appstream (appstreamcli, which validates the
# metainfo software centres read) and debootstrap (a fresh Debian 12 to
# install it on).
PACKAGES=(build-essential cmake ninja-build pkg-config qt6-base-dev libzip-dev zipcmp zipmerge ziptool
          fonts-liberation fonts-dejavu-core unzip python3 poppler-utils cups printer-driver-cups-pdf
          clang libclang-rt-14-dev groff-base dpkg-dev file desktop-file-utils appstream debootstrap)
BUILD_DIR=${BUILD_DIR:-build}

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

# Warnings stop the test command only: a newer compiler's new warnings must
# not keep a user from building the editor. The run command keeps a build
# the test command made as it is (switching the flag would build everything
# again) and builds without -Werror only when that build fails.
build() {
  cmake -S . -B "$BUILD_DIR" -G Ninja "$@" && cmake --build "$BUILD_DIR"
}

case "${1:-}" in
  run)
    install_missing
    if [ -f "$BUILD_DIR/CMakeCache.txt" ]; then
      build || build -DQUILLSWEEP_WERROR=OFF
    else
      build -DQUILLSWEEP_WERROR=OFF
    fi
    exec "$BUILD_DIR/bin/Quillsweep.exe" "${@:2}"
    ;;
  test)
    install_missing
    build -DQUILLSWEEP_WERROR=ON
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$BUILD_DIR" --output-on-failure
    # The engines must also build and pass without Qt Widgets.
    BUILD_DIR="$BUILD_DIR-engine" build -DQUILLSWEEP_WERROR=ON -DQUILLSWEEP_ENGINE_ONLY=ON
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$BUILD_DIR-engine" --output-on-failure
    ;;
  *)
    sed -n '2,4p' "$0"
    exit 2
    ;;
esac
