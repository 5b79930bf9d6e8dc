#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the tools need.
# Both `make run` and `make test` call it; packages already present are left alone.
set -euo pipefail

packages=(
  # compilers and build
  cmake make g++ clang libclang-rt-14-dev clang-format
  # Qt 6 Widgets and Print Support, uic/moc/rcc, QtTest, and Qt's own texts in Russian
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n
  # fonts the window is laid out for ("MS Sans Serif" falls back to DejaVu Sans,
  # "Arial" resolves to Liberation Sans)
  fonts-dejavu-core fonts-liberation
  # benchmarks (for the start-up pair: hyperfine, xauth for xvfb-run, valgrind's
  # callgrind and GNU time), and giflib (the animation's encoder and its frame
  # delays)
  libbenchmark-dev hyperfine xauth valgrind time libgif-dev
  # SQLite, for its FTS5 as the search benchmark's peer (benchmarks only)
  libsqlite3-dev
  # the fuzzers' coverage report (llvm-profdata-14, llvm-cov-14)
  llvm-14
  # the icon theme's PNG renderings of the icon
  zlib1g-dev
  # the package (dpkg-shlibdeps, file) and its checks: lintian and the
  # freedesktop and AppStream validators
  dpkg-dev file lintian desktop-file-utils appstream
  # the screen-reader tests: a private X server, D-Bus session and AT-SPI bus,
  # Debian's Python with pyatspi, Orca, and xdotool (with setxkbmap's Russian
  # layout) to drive the program
  xvfb dbus-x11 at-spi2-core python3-pyatspi orca xdotool x11-xkb-utils procps
  # the journey window's printing to PDF, read back by its test (pdftotext)
  poppler-utils
  # the street data's generator and its checks (tools/gen)
  python3
  # screenshots of the running program for the documentation (import)
  imagemagick
)

if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
  echo "install-deps: apt-get and dpkg-query are needed (Debian 12); install these by hand: ${packages[*]}" >&2
  exit 1
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "install-deps: not root and no sudo; run as root: apt-get install ${missing[*]}" >&2
    exit 1
  fi
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
