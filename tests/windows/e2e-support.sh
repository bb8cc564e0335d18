# Sourced by the Windows end-to-end scripts (e2e.sh, e2e-divchain.sh,
# package-test.sh): Wine's environment and prefix, a scratch folder removed at
# the end, pass/fail counting, and the steps every script drives a dialog
# with. The caller sets `here` (its own folder) before sourcing.
source "$here/wine-env.sh"
divpoint_wine_prefix

work=$(mktemp -d)
pid=
wid=
e2e_cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null
  "$DIVPOINT_WINESERVER" -k 2>/dev/null || true
  rm -rf "$work"
}
trap e2e_cleanup EXIT

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

bom=$'\xEF\xBB\xBF'

# The Linux program of a Windows one, built when missing.
need_linux_program() {  # path, CMake target
  [[ -x $1 ]] && return 0
  (cd "$root" && cmake --preset default && cmake --build --preset default --target "$2") >/dev/null
}

# Starts a program as the host does, from another folder: it finds its files
# by its own path. Waits for its window and gives it the keyboard.
start_program() {  # folder, program file name
  (cd "$work" && exec "$DIVPOINT_WINE" "$1/$2") &
  pid=$!
  wid=$(timeout 60 xdotool search --sync --onlyvisible --pid "$pid" | head -1) || true
  if [[ -z $wid ]]; then
    fail "$2: no window appeared"
    kill "$pid" 2>/dev/null || true
    pid=
    return 1
  fi
  xdotool windowfocus --sync "$wid"
  sleep "${E2E_SETTLE:-0.3}"
}

wait_exit() {  # what: the program must end within 30 s, with exit code 0
  local i rc=0
  for ((i = 0; i < 300; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    fail "$1: the program did not end"
    kill "$pid"
  fi
  wait "$pid" || rc=$?
  pid=
  ((rc == 0)) && pass "$1: the program ended" || fail "$1: exit code $rc"
}

position() {  # the window's outer top-left as "x y"
  xdotool getwindowgeometry "$wid" | sed -n 's/^ *Position: \([0-9-]*\),\([0-9-]*\).*/\1 \2/p'
}

# The window lies wholly on the virtual screen.
expect_on_screen() {
  local x y w h sw sh
  read -r x y < <(position)
  read -r w h < <(xdotool getwindowgeometry "$wid" | sed -n 's/^ *Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
  read -r sw sh < <(xdotool getdisplaygeometry)
  if ((x >= 0 && y >= 0 && x + w <= sw && y + h <= sh)); then
    pass "opens on the screen at $x, $y (${w}x$h on ${sw}x$sh)"
  else
    fail "opens at $x, $y (${w}x$h on ${sw}x$sh)"
  fi
}

same_file() {  # what, expected file, actual file
  if cmp -s "$2" "$3"; then pass "$1"; else
    fail "$1"
    cmp -l "$2" "$3" | head -20 >&2 || true
  fi
}
