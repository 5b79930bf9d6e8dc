#!/usr/bin/env bash
# Installs the Debian packages of one group and the groups before it:
#   run   what building and running the program needs (make run, make build)
#   test  and what make test and make package need: the tools, the package
#         and its checks, the screen-reader desktops and the street data's checks
#   all   and the rest: clang with its sanitizers and fuzzer, the benchmarks,
#         the fuzzers' coverage report and clang-format (make asan, make fuzz,
#         make bench, .ci/run)
# Usage: scripts/install-deps.sh [run|test|all]   (all when none is given)
# Packages already present are left alone.
set -euo pipefail

group=${1:-all}

run=(
  # compilers and build
  cmake make g++
  # Qt 6 Widgets and Print Support, uic/moc/rcc, and Qt's own texts in
  # Russian; Qt SVG, in which the route schematic is saved as a drawing
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n qt6-svg-dev
  # fonts the window is laid out for ("MS Sans Serif" falls back to DejaVu Sans,
  # "Arial" resolves to Liberation Sans)
  fonts-dejavu-core fonts-liberation
  # giflib (the animation's frame delays), and xcb (the hints the window
  # gives an X11 window manager)
  libgif-dev libxcb1-dev
)
test=(
  # the icon theme's PNG renderings of the icon (tools/MakeBitmaps)
  zlib1g-dev
  # the package (dpkg-shlibdeps, file) and its checks: lintian and the
  # freedesktop and AppStream validators
  dpkg-dev file lintian desktop-file-utils appstream
  # the screen-reader tests: a private X server (xauth for xvfb-run), D-Bus
  # session and AT-SPI bus, Debian's Python with pyatspi, Orca, and xdotool
  # (with setxkbmap's Russian layout) to drive the program
  xvfb xauth dbus-x11 at-spi2-core python3-pyatspi orca xdotool x11-xkb-utils procps
  # the frame a window manager gives the window: Openbox, and xprop to read
  # the hints the window sets
  openbox x11-utils
  # Qt's Wayland platform, for a start with no compositor to reach
  qt6-wayland
  # the journey window's and the route schematic's printing to PDF, read
  # back by their tests (pdftotext)
  poppler-utils
  # the street data's generator and its checks (tools/gen)
  python3
)
all=(
  # clang, its sanitizers and libFuzzer, and clang-format
  clang libclang-rt-14-dev clang-format
  # benchmarks (for the start-up pair: hyperfine, valgrind's callgrind and
  # GNU time)
  libbenchmark-dev hyperfine valgrind time
  # SQLite, for its FTS5 as the search benchmark's peer (benchmarks only)
  libsqlite3-dev
  # the fuzzers' coverage report (llvm-profdata-14, llvm-cov-14)
  llvm-14
  # screenshots of the running program for the documentation (import)
  imagemagick
)

case $group in
  run) packages=("${run[@]}") ;;
  test) packages=("${run[@]}" "${test[@]}") ;;
  all) packages=("${run[@]}" "${test[@]}" "${all[@]}") ;;
  *)
    echo "install-deps: no group \"$group\"; usage: $0 [run|test|all]" >&2
    exit 2
    ;;
esac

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
