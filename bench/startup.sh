#!/usr/bin/env bash
# Times the program's start-up to the end of its first paint beside a bare
# window of the same size and flags with one label (bench/StartupWindow.cpp,
# bench/StartupBare.cpp): whole processes with hyperfine, offscreen and under
# Xvfb; instructions with callgrind; peak resident memory with GNU time.
# Usage: bench/startup.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: bench/startup.sh BUILD_DIR}
program=$build/bench/streets_startup
bare=$build/bench/bare_startup
runs=${RUNS:-40}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work/runtime LC_ALL=C.UTF-8
mkdir -m 700 "$XDG_RUNTIME_DIR"

command -v hyperfine >/dev/null || { echo "bench-startup: hyperfine is needed" >&2; exit 1; }

results=()
# A result line: what, program, bare, ratio.
add() { results+=("$(printf '%-28s %10s %10s %8s   %s' "$@")"); }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

# Medians in milliseconds of both programs under the platform $1.
time_both() {
  local csv=$work/times.csv
  QT_QPA_PLATFORM=$1 hyperfine -N --warmup 5 --runs "$runs" --style basic \
    --export-csv "$csv" "$program" "$bare" >&2
  awk -F, 'NR > 1 { printf "%.2f ", $4 * 1000 } END { print "" }' "$csv"
}

read -r p b < <(time_both offscreen)
add "time offscreen (ms)" "$p" "$b" "$(ratio "$p" "$b")" "at most 1.25"
if command -v xvfb-run >/dev/null; then
  read -r p b < <(xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" \
    bash -c "$(declare -f time_both); program=$program bare=$bare runs=$runs work=$work time_both xcb")
  add "time xcb, Xvfb (ms)" "$p" "$b" "$(ratio "$p" "$b")" "at most 1.25"
else
  echo "bench-startup: no xvfb-run, so no times under xcb" >&2
fi

if command -v valgrind >/dev/null; then
  instructions() {
    QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" 2>&1 |
      sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
  }
  p=$(instructions "$program")
  b=$(instructions "$bare")
  add "instructions offscreen (M)" "$(ratio "$p" 1e6)" "$(ratio "$b" 1e6)" "$(ratio "$p" "$b")" \
    "at most 1.4"
else
  echo "bench-startup: no valgrind, so no instruction counts" >&2
fi

# The median of five runs' peak resident set, in MiB.
peak() {
  for _ in 1 2 3 4 5; do
    QT_QPA_PLATFORM=offscreen /usr/bin/time -f %M "$1" 2>&1 >/dev/null | tail -1
  done | sort -n | sed -n 3p | awk '{ printf "%.1f", $1 / 1024 }'
}
if [ -x /usr/bin/time ]; then
  p=$(peak "$program")
  b=$(peak "$bare")
  add "peak RSS offscreen (MiB)" "$p" "$b" "+$(awk -v a="$p" -v b="$b" 'BEGIN { printf "%.1f", a - b }')" \
    "at most +8 MiB"
else
  echo "bench-startup: no /usr/bin/time, so no peak memory" >&2
fi

printf '\n%-28s %10s %10s %8s   %s\n' "start-up to the first paint" program bare ratio target
printf '%s\n' "${results[@]}"
