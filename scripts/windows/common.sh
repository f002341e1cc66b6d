# Shared by the Windows scripts: where things are, and the Debian packages each step needs.
# Sourced, not run.
TORVALE_QT_VERSION=6.4.2
TORVALE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
TORVALE_CACHE=${TORVALE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/torvale}
# The Qt for Windows, keyed by version (scripts/windows/qt.sh builds it).
TORVALE_QT_WIN=${TORVALE_QT_WIN:-$TORVALE_CACHE/qt-$TORVALE_QT_VERSION-mingw64}
TORVALE_MINGW_GCC_DIR=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name 2>/dev/null || echo /nonexistent/x)")

# The cross compilers and the host's own Qt tools (moc, rcc, uic) of the same version.
WINDOWS_BUILD_PACKAGES=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64
  cmake ninja-build qt6-base-dev qt6-base-dev-tools qt6-translations-l10n googletest
)

# Installs, through apt-get, those of the named Debian packages that are missing.
need_packages() {
  local missing=() p
  for p in "$@"; do
    dpkg -s "$p" 2>/dev/null | grep -q '^Status: install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
