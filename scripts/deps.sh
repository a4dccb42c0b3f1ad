# Sourced by the other scripts: makes sure Debian's packages are installed,
# those that building and running the program needs ("run"), or those and
# what the tests, the benchmarks and the cross build need as well ("test"),
# or what the web build needs ("web"), or that and what its tests need ("web-test").

ONDREL_RUN_PACKAGES=(
  build-essential cmake pkg-config
  libgl-dev libopengl-dev libegl-dev libegl-mesa0 libgl1-mesa-dri libglx-mesa0
  libx11-dev libxft-dev libxrandr-dev fonts-dejavu-core
)
# ondrel-lab: arguments, JSON, the high-precision reference (Boost.Multiprecision) and PNG output.
ONDREL_LAB_PACKAGES=(libcli11-dev nlohmann-json3-dev libboost-dev libpng-dev)
ONDREL_RUN_PACKAGES+=("${ONDREL_LAB_PACKAGES[@]}")
ONDREL_TEST_PACKAGES=(
  "${ONDREL_RUN_PACKAGES[@]}"
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libxtst-dev libxrandr-dev libpng-dev xvfb
  g++-mingw-w64-x86-64-win32 binutils-mingw-w64-x86-64
  # the Windows build run under Wine (scripts/test-wine)
  wine wine64
)
# The desktop tests' window managers, and keyboard layouts set on their servers.
ONDREL_TEST_PACKAGES+=(openbox twm x11-xkb-utils xkb-data)
# The lab's tests parse its SVG files back and check its reference against MPFR.
ONDREL_TEST_PACKAGES+=(libexpat1-dev libmpfr-dev libgmp-dev)
# scripts/test-lab-windows compares the two builds' JSON.
ONDREL_TEST_PACKAGES+=(python3)
# The desktop install's checks: validators, lintian, the manual page's tools,
# and weston with XWayland for a Wayland desktop.
ONDREL_TEST_PACKAGES+=(desktop-file-utils appstream lintian man-db groff-base weston xwayland)
# scripts/package: the build, and CPack's DEB generator with dpkg-shlibdeps.
ONDREL_PACKAGE_PACKAGES=("${ONDREL_RUN_PACKAGES[@]}" dpkg-dev file)
ONDREL_TEST_PACKAGES+=(dpkg-dev file)
# The fuzz stage (scripts/test-fuzz): clang with libFuzzer.
ONDREL_TEST_PACKAGES+=(clang-14 libfuzzer-14-dev libclang-rt-14-dev)
# scripts/format, and its test.
ONDREL_TEST_PACKAGES+=(clang-format)
# The web build and its browser tests (scripts/web-build, scripts/test-web):
# Chromium and Firefox, which draws WebGL only with an X display (Xvfb).
ONDREL_WEB_PACKAGES=(
  cmake emscripten nodejs chromium firefox-esr xvfb python3 googletest
)

ondrel_missing_packages() {
  local pkg missing=()
  local -n wanted=$1
  for pkg in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$pkg")
  done
  echo "${missing[@]}"
}

# ondrel_install_deps run|package|test|web|web-test
ondrel_install_deps() {
  local missing
  case "${1:-test}" in
    run) missing=$(ondrel_missing_packages ONDREL_RUN_PACKAGES) ;;
    package) missing=$(ondrel_missing_packages ONDREL_PACKAGE_PACKAGES) ;;
    web) missing=$(ondrel_missing_packages ONDREL_WEB_PACKAGES) ;;
    # The browser tests install puppeteer-core with npm, which Debian packages
    # apart from nodejs; a nodejs of another make may bring its own.
    web-test)
      missing=$(ondrel_missing_packages ONDREL_WEB_PACKAGES)
      command -v npm >/dev/null || missing+=" npm"
      missing=${missing# } ;;
    *) missing=$(ondrel_missing_packages ONDREL_TEST_PACKAGES) ;;
  esac
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "These packages are missing: $missing" >&2
    echo "Install them as root, then run this again:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y $missing" >&2
    exit 2
  fi
  echo "Installing: $missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  # shellcheck disable=SC2086
  apt-get install -y --no-install-recommends $missing
}
