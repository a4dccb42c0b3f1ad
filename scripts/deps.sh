# Sourced by the other scripts: makes sure Debian's packages for the build,
# the tests and the cross build are installed.

ONDREL_PACKAGES=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libgl-dev libopengl-dev libegl-dev libegl-mesa0 libgl1-mesa-dri libglx-mesa0
  libx11-dev libxft-dev libxtst-dev libpng-dev fonts-dejavu-core
  xvfb xdotool x11-utils
  g++-mingw-w64-x86-64-win32 binutils-mingw-w64-x86-64
)

ondrel_missing_packages() {
  local pkg missing=()
  for pkg in "${ONDREL_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$pkg")
  done
  echo "${missing[@]}"
}

ondrel_install_deps() {
  local missing
  missing=$(ondrel_missing_packages)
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
