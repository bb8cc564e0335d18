#!/usr/bin/env bash
# End to end: the Windows program under Wine on a virtual screen, driven
# with the keyboard and mouse as a user drives it. divpoint.exe lies in a
# folder whose name holds Japanese characters and a blank, beside the host's
# JWC_TEMP.TXT in code page 932.
#   1. Distance 30 and Enter: the rewritten JWC_TEMP.TXT is byte for byte
#      what the Linux program writes for the same input; the settings file
#      holds the default position and the distance.
#   2. A settings file places the dialog; a typed distance, then Escape:
#      JWC_TEMP.TXT is untouched, the settings file holds the position and
#      the typed text (UTF-8 with byte-order mark, CR LF).
#   3. The dialog dragged by its title bar and closed with Alt+F4: the
#      settings file holds the new position; JWC_TEMP.TXT is untouched.
#   4. Nothing picked: OK leaves the dialog open (its status line says why);
#      Tab, Tab and Enter press キャンセル, the third control in tab order.
#   5. A settings file places the dialog far off the screen (monitors
#      changed since): it opens on the screen, and Escape writes the place
#      where it stood.
#   6. Chains of arcs (tests/windows/chains/): elliptic arcs at several
#      tilts and flattenings, negative ones included, walked from either end
#      of their chains, a circle and a closed ellipse cut at point 1; each at
#      several distances typed into the dialog. Every rewritten JWC_TEMP.TXT
#      is byte for byte what the Linux program writes for the same input.
# Needs build-windows/divpoint.exe and the Linux program build/divpoint
# (built when missing). DIVPOINT_SCREENSHOT names a file for a picture of
# the dialog from run 1. Runs itself under xvfb-run when there is no display.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

if [[ -z ${DISPLAY:-} ]]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

exe=$root/build-windows/divpoint.exe
linux=${DIVPOINT_LINUX:-$root/build/divpoint}
[[ -f $exe ]] || { echo "e2e: $exe is missing: run ./scripts/build-windows" >&2; exit 1; }
source "$here/e2e-support.sh"
need_linux_program "$linux" divpoint
host_file="$work/JWC_TEMP.host"
# The host writes its file in code page 932 with CR LF line ends.
iconv -f UTF-8 -t CP932 "$here/host-input.txt" | sed 's/$/\r/' >"$host_file"

# A tool folder as the host sets it up: the program beside the host's file
# (host-input.txt unless another is named).
new_folder() {  # name [host file]
  local dir="$work/$1"
  mkdir -p "$dir"
  cp "$exe" "$dir/divpoint.exe"
  cp "${2:-$host_file}" "$dir/JWC_TEMP.TXT"
  echo "$dir"
}

start_dialog() {  # folder
  start_program "$1" divpoint.exe
}

settings_are() {  # what, folder, left, top, text
  local expected="$work/expected.dat"
  printf '%s%s\r\n%s\r\n%s\r\n' "$bom" "$3" "$4" "$5" >"$expected"
  same_file "$1" "$expected" "$2/divpoint.dat"
}

# The reference: the Linux program with the same input and distance, in a
# folder of its own; its rewritten file must differ from the input.
linux_reference() {  # folder, host file, distance
  mkdir -p "$1"
  cp "$2" "$1/JWC_TEMP.TXT"
  cp "$linux" "$1/divpoint"
  (cd "$1" && printf '%s\n' "$3" | ./divpoint >/dev/null)
  if cmp -s "$2" "$1/JWC_TEMP.TXT"; then
    fail "the Linux program wrote nothing for $2 at $3: no reference"
  fi
}
ref="$work/linux"
linux_reference "$ref" "$host_file" 30

echo "== 1: distance 30, Enter"
dir=$(new_folder "外部 変形 1")
if start_dialog "$dir"; then
  title=$(xdotool getwindowname "$wid")
  [[ $title == "Zelk - 分割点２" ]] && pass "title" || fail "title is '$title'"
  read -r x y < <(position)
  [[ "$x $y" == "50 50" ]] && pass "first start at 50, 50" || fail "first start at $x, $y"
  # The stored distance is selected: typing replaces it.
  xdotool type --delay 50 30
  sleep 0.3
  if [[ -n ${DIVPOINT_SCREENSHOT:-} ]]; then import -window "$wid" "$DIVPOINT_SCREENSHOT"; fi
  xdotool key Return
  wait_exit "Enter"
  same_file "JWC_TEMP.TXT is what the Linux program writes" "$ref/JWC_TEMP.TXT" "$dir/JWC_TEMP.TXT"
  settings_are "settings file after OK" "$dir" 50 50 30
fi

echo "== 2: stored position, typed distance, Escape"
dir=$(new_folder "外部 変形 2")
printf '200\r\n150\r\n25\r\n' >"$dir/divpoint.dat"  # as an older version wrote it: no mark
if start_dialog "$dir"; then
  read -r x y < <(position)
  [[ "$x $y" == "200 150" ]] && pass "opens at the stored 200, 150" || fail "opens at $x, $y"
  xdotool type --delay 50 7
  xdotool key Escape
  wait_exit "Escape"
  same_file "Escape leaves JWC_TEMP.TXT as the host wrote it" "$host_file" "$dir/JWC_TEMP.TXT"
  settings_are "settings file after Escape" "$dir" 200 150 7
fi

echo "== 3: dragged by the title bar, closed with Alt+F4"
if start_dialog "$dir"; then
  # Press on the caption, left of the title text's end, and drag.
  xdotool mousemove --sync 260 160 mousedown 1
  xdotool mousemove --sync 300 200
  xdotool mousemove --sync 360 230 mouseup 1
  sleep 0.5
  read -r x y < <(position)
  [[ "$x $y" == "300 220" ]] && pass "dragged to 300, 220" || fail "dragged to $x, $y"
  xdotool key alt+F4
  wait_exit "Alt+F4"
  same_file "closing leaves JWC_TEMP.TXT as the host wrote it" "$host_file" "$dir/JWC_TEMP.TXT"
  settings_are "settings file after the move" "$dir" "$x" "$y" 7
fi

echo "== 4: OK with nothing picked, then Tab, Tab, Enter"
dir=$(new_folder "外部 変形 4")
printf 'hp1 0 0\r\nlg0\r\n' >"$dir/JWC_TEMP.TXT"
cp "$dir/JWC_TEMP.TXT" "$work/nothing.host"
if start_dialog "$dir"; then
  xdotool key Return
  sleep 1
  if kill -0 "$pid" 2>/dev/null && xdotool search --onlyvisible --name '^Zelk - ' >/dev/null; then
    pass "a failed OK leaves the dialog open"
  else
    fail "the dialog closed after an OK with nothing picked"
  fi
  xdotool windowfocus --sync "$wid" key Tab key Tab key Return
  wait_exit "Tab, Tab, Enter"
  same_file "キャンセル leaves JWC_TEMP.TXT as the host wrote it" "$work/nothing.host" "$dir/JWC_TEMP.TXT"
  settings_are "settings file after a failed OK and Cancel" "$dir" 50 50 10
fi

echo "== 5: a stored position far off the screen"
dir=$(new_folder "外部 変形 5")
printf '%s-30000\r\n40000\r\n10\r\n' "$bom" >"$dir/divpoint.dat"
if start_dialog "$dir"; then
  expect_on_screen
  read -r x y < <(position)
  xdotool key Escape
  wait_exit "Escape"
  same_file "Escape leaves JWC_TEMP.TXT as the host wrote it" "$host_file" "$dir/JWC_TEMP.TXT"
  settings_are "settings file holds the place on the screen" "$dir" "$x" "$y" 10
fi
echo "== 6: chains of arcs, as the Linux program divides them"
for chain in "$here"/chains/*.txt; do
  name=$(basename "$chain" .txt)
  host="$work/$name.host"
  sed 's/$/\r/' "$chain" >"$host"  # ASCII: code page 932 as it stands
  for d in 0.7 3 7.5; do
    linux_reference "$work/linux-$name-$d" "$host" "$d"
    dir=$(new_folder "chain $name $d" "$host")
    if start_dialog "$dir"; then
      xdotool type --delay 50 "$d"
      xdotool key Return
      wait_exit "$name at $d"
      same_file "$name at $d: what the Linux program writes" \
        "$work/linux-$name-$d/JWC_TEMP.TXT" "$dir/JWC_TEMP.TXT"
    fi
  done
done

if ((failures)); then
  echo "e2e: $failures check(s) failed" >&2
  exit 1
fi
echo "e2e: all checks passed"
