#!/usr/bin/env bash
# with-desktop.sh COMMAND [ARGS...]
#
# Runs COMMAND on a desktop of its own, as a screen reader's user has it: a
# private X server (Xvfb, 1280 × 1024 at 96 dpi), a private D-Bus session bus
# and the AT-SPI accessibility bus on it. Several runs at once do not meet:
# Xvfb picks a free display itself (-displayfd) and the buses are private.
# Everything started here is stopped when COMMAND ends; its status is ours.
set -euo pipefail

scratch=$(mktemp -d)
pids=()
cleanup() {  # the last started first, so that none loses what it stands on
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill -- "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]#-}" 2>/dev/null || true
  done
  rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 143' TERM INT  # so that a timeout's signal still cleans up

# Nothing of the user's own session: its own home, runtime folder and buses.
export HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime" XDG_CONFIG_HOME="$scratch/home/.config"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS

# -noreset: else the server resets whenever its last client leaves, and a
# client that connects meanwhile is turned away.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset 3>"$scratch/display" \
  2>"$scratch/xvfb.log" &
pids+=($!)
for _ in $(seq 600); do  # Xvfb writes the number once it accepts clients
  [ -s "$scratch/display" ] && break
  kill -0 "${pids[0]}" 2>/dev/null || { cat "$scratch/xvfb.log" >&2; exit 1; }
  sleep 0.1
done
export DISPLAY=":$(head -n 1 "$scratch/display")"
# The Latin and the Russian layouts, as a Russian user's keyboard has them:
# xdotool then types a Cyrillic letter by switching to the Russian group for
# the key. Without it, xdotool maps a spare key to the letter and undoes that
# after the key, and a busy program that reads the mapping late sees the key
# as no letter at all.
setxkbmap -layout us,ru

eval "$(dbus-launch --sh-syntax)"
pids+=("$DBUS_SESSION_BUS_PID")
# In a process group of its own, which is ended whole: the launcher, ended
# alone, may leave the accessibility bus it started running.
setsid /usr/libexec/at-spi-bus-launcher --launch-immediately &
pids+=("-$!")

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

status=0
"$@" || status=$?
exit "$status"
