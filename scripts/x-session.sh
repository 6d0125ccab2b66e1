# Sourced by scripts that need an X server of their own:
#   x_session_start [openbox] [tint2]   starts Xvfb (1280x800) and, when
#                                       named, the window manager and the
#                                       task bar; sets DISPLAY
#   x_session_stop                      stops what x_session_start started
# The display number is X_SESSION_DISPLAY (":93") when set, otherwise the
# first free one Xvfb finds. Returns non-zero when no X server can start.

x_session_pids=()

x_session_start() {
  command -v Xvfb >/dev/null || return 1
  local dir fifo number
  dir="$(mktemp -d)"
  if [ -n "${X_SESSION_DISPLAY:-}" ]; then
    number="${X_SESSION_DISPLAY#:}"
    Xvfb ":$number" -screen 0 1280x800x24 -nolisten tcp >"$dir/xvfb.log" 2>&1 &
    x_session_pids+=($!)
  else
    fifo="$dir/display"
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$fifo" >"$dir/xvfb.log" 2>&1 &
    x_session_pids+=($!)
    read -r -t 10 number <"$fifo" || number=""
  fi
  [ -n "$number" ] || { cat "$dir/xvfb.log" >&2; return 1; }
  export DISPLAY=":$number"
  # The server is up once a client can ask it something.
  local i
  for i in $(seq 100); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.05
  done
  xdpyinfo >/dev/null 2>&1 || { cat "$dir/xvfb.log" >&2; return 1; }
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || continue
    "$tool" >"$dir/$tool.log" 2>&1 &
    x_session_pids+=($!)
  done
  if [[ " $* " == *" openbox "* ]]; then
    # The manager is ready once it has announced itself on the root window.
    for i in $(seq 100); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
      sleep 0.05
    done
  fi
  return 0
}

x_session_stop() {
  local pid
  # The last started first: the task bar and manager before their server.
  for ((i = ${#x_session_pids[@]} - 1; i >= 0; i--)); do
    pid="${x_session_pids[$i]}"
    kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  x_session_pids=()
}

# x_focus WINDOW: activates the window and waits (up to 5 s) until the
# window manager has given it the focus: a key sent before then reaches no
# window and is lost.
x_focus() {
  local i
  xdotool windowactivate --sync "$1" 2>/dev/null || true
  for i in $(seq 100); do
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] && return 0
    sleep 0.05
  done
  echo "x_focus: window $1 never got the focus (active: $(xdotool getactivewindow 2>&1))" >&2
  return 0
}
