# Installs Debian packages that are missing, as root or through sudo, and
# waits while another apt-get or dpkg holds the package manager's locks.
# Usage: . scripts/deps.sh; ensure_packages pkg...

# How long an apt-get call waits for a lock another one holds, in seconds.
APT_LOCK_WAIT=600

# apt_get ARGS...: apt-get as root, non-interactive. An install waits for
# dpkg's lock itself (DPkg::Lock::Timeout); an update takes the lock of the
# package lists without waiting, so a call that found a lock held is made
# again until the lock is free or APT_LOCK_WAIT has passed.
apt_get() {
  local sudo=() errors status
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || {
      echo "apt-get $1 needs root: run this as root or install sudo" >&2
      return 1
    }
    sudo=(sudo)
  fi
  errors=$(mktemp)
  local deadline=$((SECONDS + APT_LOCK_WAIT))
  while true; do
    status=0
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
      apt-get -o DPkg::Lock::Timeout="$APT_LOCK_WAIT" "$@" </dev/null 2>"$errors" || status=$?
    if [ "$status" -ne 0 ] && grep -q 'Could not get lock' "$errors" && [ "$SECONDS" -lt "$deadline" ]; then
      echo "apt-get $1: waiting for another package manager to finish" >&2
      sleep 5
      continue
    fi
    cat "$errors" >&2
    rm -f "$errors"
    return "$status"
  done
}

ensure_packages() {
  local missing=()
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" ||
      missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  apt_get update -q >/dev/null
  apt_get install -y -q --no-install-recommends "${missing[@]}"
}

# What building the programs needs.
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config libncurses-dev libicu-dev libarchive-dev)
# What building the Debian package needs on top of that: dpkg-shlibdeps
# (dpkg-dev) finds the libraries the programs link, through file.
PACKAGE_PACKAGES=(dpkg-dev file)
# The archivers and file tools the sample configurations run.
TOOL_PACKAGES=(zip unzip p7zip-full jlha-utils arj arc clamav gzip)
# What the tests need on top of that.
TEST_PACKAGES=(libgtest-dev libgmock-dev libvterm-dev tmux util-linux zip unzip clamav clang
  libclang-rt-14-dev)
# The real-terminal tests: xterm and st under Xvfb typed at through xdotool,
# and GNU screen; the terminal descriptions of st and other terminals
# (ncurses-term) whose keys the tests read.
TEST_PACKAGES+=(xvfb xterm stterm xdotool screen ncurses-term)
# The end-to-end tests run the sample tools.
TEST_PACKAGES+=("${TOOL_PACKAGES[@]}")
# The Debian package is built and checked (lintian; man finds its pages).
TEST_PACKAGES+=("${PACKAGE_PACKAGES[@]}" lintian man-db)
