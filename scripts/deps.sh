# Installs Debian packages that are missing, as root or through sudo.
# Usage: . scripts/deps.sh; ensure_packages pkg...
ensure_packages() {
  local missing=()
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" ||
      missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q >/dev/null
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    "${missing[@]}" </dev/null
}

# What building the programs needs.
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config libncurses-dev libicu-dev)
# The archivers and file tools the sample configurations run.
TOOL_PACKAGES=(zip unzip p7zip-full jlha-utils arj arc clamav gzip)
# What the tests need on top of that.
TEST_PACKAGES=(libgtest-dev libgmock-dev libvterm-dev tmux util-linux zip unzip clamav clang
  libclang-rt-14-dev)
# The real-terminal tests: xterm under Xvfb typed at through xdotool, and GNU
# screen.
TEST_PACKAGES+=(xvfb xterm xdotool screen)
# The end-to-end tests run the sample tools.
TEST_PACKAGES+=("${TOOL_PACKAGES[@]}")
# The Debian package is built (dpkg-shlibdeps finds its libraries, through
# file) and checked (lintian; man finds its pages).
TEST_PACKAGES+=(dpkg-dev file lintian man-db)
