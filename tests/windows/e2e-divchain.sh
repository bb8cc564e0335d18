#!/usr/bin/env bash
# End to end: divchain's Windows program under Wine on a virtual screen,
# driven with the keyboard as a user drives it. divchain.exe lies in a folder
# whose name holds Japanese characters and a blank, beside the host's
# JWC_TEMP.TXT in code page 932: a chain of lines, a circular and an elliptic
# arc that stops short at a gap, and a line off the chain.
#   1. Options set by keyboard only (mnemonics, typing, arrows), then Enter:
#      the rewritten JWC_TEMP.TXT is byte for byte what the Linux program
#      writes with the same options, and so is the point list.
#   2. Started again in the same folder, Enter at once: the settings file
#      kept every option (the output is the same again) and the position.
#   3. A typed value, then Escape; then the close box by Alt+F4; then Tab to
#      キャンセル and Enter: JWC_TEMP.TXT is as the host wrote it each time.
#   4. A value OK refuses: the dialog stays open; Escape closes it.
#   5. A long output (five million points) with Escape held: abandoned, the
#      host's file says "hq" only and no point list is left.
#   6. A settings file places the dialog far off the screen (monitors
#      changed since): it opens on the screen, and Escape writes the place
#      where it stood.
#   7. A centre line (the example centreline): round stations from a start
#      station, chainage labels across with their decimals, offsets typed
#      with blanks, set by keyboard: the output and the point list are byte
#      for byte the Linux program's with the same options.
#   8. Every chain of a selection (対象: すべての連続線): fence lines meeting
#      at a branch, a plot's sides drawn clockwise, a circle and a line on its
#      own, each divided on its own: the output and the point list are byte
#      for byte the Linux program's with --chains all.
# Needs build-windows/divchain.exe and the Linux program build/divchain
# (built when missing). DIVCHAIN_SCREENSHOT names a file for a picture of the
# dialog from run 1, DIVCHAIN_CHAINS_SCREENSHOT one from run 8. Runs itself under xvfb-run when there is no display.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

if [[ -z ${DISPLAY:-} ]]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

exe=$root/build-windows/divchain.exe
linux=${DIVCHAIN_LINUX:-$root/build/divchain}
[[ -f $exe ]] || { echo "e2e: $exe is missing: run ./scripts/build-windows" >&2; exit 1; }
source "$here/e2e-support.sh"
need_linux_program "$linux" divchain

host_file="$work/JWC_TEMP.host"
# The host writes its file in code page 932 with CR LF line ends.
iconv -f UTF-8 -t CP932 <<'EOF' | sed 's/$/\r/' >"$host_file"
file=C:\図面\連続線 テスト
hk0
hs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1
hp1 0 0
lg0
ly0
lc2
lt1
lw1
0 0 60 0
60 0 60 40
ci 60 60 20 270 360 1 0
ci 110 60 30 180 270 0.5 0
110 45 160 45
160 45.5 200 80
-20 -30 40 -30
EOF

# A tool folder as the host sets it up: the program beside the host's file.
new_folder() {  # name
  local dir="$work/$1"
  mkdir -p "$dir"
  cp "$exe" "$dir/divchain.exe"
  cp "$host_file" "$dir/JWC_TEMP.TXT"
  echo "$dir"
}

start_dialog() {  # folder
  E2E_SETTLE=0.5 start_program "$1" divchain.exe
}

keys() { xdotool key --delay 80 "$@"; sleep 0.2; }

# The options of run 1, as the Linux program takes them. The dialog's
# remainder (始めに残す) is kept but has no effect by count; the command line
# refuses it there.
options=(--count 7 --start-point --end-point --tick 8
         --label number --csv points.csv --tolerance 0.001)

# The reference: the Linux program with the same input and options.
ref="$work/linux"
mkdir -p "$ref"
cp "$host_file" "$ref/JWC_TEMP.TXT"
cp "$linux" "$ref/divchain"
(cd "$ref" && ./divchain "${options[@]}" 2>/dev/null) || fail "the Linux program failed"
if cmp -s "$host_file" "$ref/JWC_TEMP.TXT"; then
  fail "the Linux program wrote nothing: no reference"
fi

echo "== 1: every option by keyboard, Enter"
dir=$(new_folder "外部 変形 1")
if start_dialog "$dir"; then
  title=$(xdotool getwindowname "$wid")
  [[ $title == "divchain - 連続線分割" ]] && pass "title" || fail "title is '$title'"
  read -r x1 y1 < <(position)
  keys alt+p                                # 分割数
  keys alt+v; xdotool type --delay 50 7     # 値
  keys alt+r Down                           # 残り: 始めに残す
  keys alt+s alt+e                          # 始点, 終点
  keys alt+t; xdotool type --delay 50 8     # 目盛りの長さ
  keys alt+l Down                           # ラベル: 番号
  keys alt+x Tab; xdotool type --delay 30 points.csv
  keys alt+j; xdotool type --delay 50 0.001
  sleep 1  # the summary and the preview
  if [[ -n ${DIVCHAIN_SCREENSHOT:-} ]]; then import -window "$wid" "$DIVCHAIN_SCREENSHOT"; fi
  keys Return
  wait_exit "Enter"
  same_file "JWC_TEMP.TXT is what the Linux program writes" "$ref/JWC_TEMP.TXT" "$dir/JWC_TEMP.TXT"
  same_file "the point list is the Linux program's" "$ref/points.csv" "$dir/points.csv"
fi

echo "== 2: the same folder again, Enter at once"
if [[ -f $dir/divchain.dat ]]; then
  cp "$host_file" "$dir/JWC_TEMP.TXT"
  rm -f "$dir/points.csv"
  if start_dialog "$dir"; then
    read -r x y < <(position)
    [[ "$x $y" == "$x1 $y1" ]] && pass "opens where it was" || fail "opens at $x, $y, not $x1, $y1"
    keys Return
    wait_exit "Enter"
    same_file "every option kept: the same output" "$ref/JWC_TEMP.TXT" "$dir/JWC_TEMP.TXT"
    same_file "every option kept: the same point list" "$ref/points.csv" "$dir/points.csv"
  fi
else
  fail "no settings file after OK"
fi

echo "== 3: Escape, the close box, キャンセル"
dir=$(new_folder "外部 変形 3")
for way in Escape alt+F4 cancel; do
  if start_dialog "$dir"; then
    xdotool type --delay 50 25
    sleep 0.3
    if [[ $way == cancel ]]; then
      # Shift+Tab from the value: キャンセル comes last in the tab order.
      keys shift+Tab shift+Tab Return
    else
      keys "$way"
    fi
    wait_exit "$way"
    same_file "$way leaves JWC_TEMP.TXT as the host wrote it" "$host_file" "$dir/JWC_TEMP.TXT"
  fi
done

echo "== 4: a value OK refuses"
if start_dialog "$dir"; then
  keys BackSpace Return
  sleep 1
  if kill -0 "$pid" 2>/dev/null && xdotool search --onlyvisible --name '^divchain - ' >/dev/null; then
    pass "a refused OK leaves the dialog open"
  else
    fail "the dialog closed after an OK with no value"
  fi
  xdotool windowfocus --sync "$wid"
  keys Escape
  wait_exit "Escape after a refusal"
  same_file "a refused OK leaves JWC_TEMP.TXT as the host wrote it" "$host_file" "$dir/JWC_TEMP.TXT"
fi

echo "== 5: Escape held during a long output"
dir=$(new_folder "外部 変形 5")
printf 'hp1 0 0\r\nlg0\r\n0 0 1000 0\r\n' >"$dir/JWC_TEMP.TXT"
if start_dialog "$dir"; then
  keys alt+p alt+v; xdotool type --delay 50 5000000
  keys alt+x  # the point list on: divchain.csv beside the program
  sleep 0.5
  xdotool key Return
  sleep 0.7
  xdotool keydown Escape
  sleep 1.5
  xdotool keyup Escape
  wait_exit "Escape held"
  printf 'hq\r\n' >"$work/hq"
  same_file "the abandoned output leaves \"hq\" only" "$work/hq" "$dir/JWC_TEMP.TXT"
  [[ ! -e $dir/divchain.csv ]] && pass "no point list after the abandoned output" ||
    fail "a point list was left after the abandoned output"
fi

echo "== 6: a stored position far off the screen"
dir=$(new_folder "外部 変形 6")
printf '\xef\xbb\xbf-30000\r\n40000\r\n' >"$dir/divchain.dat"  # the rest: defaults
if start_dialog "$dir"; then
  expect_on_screen
  read -r x y < <(position)
  keys Escape
  wait_exit "Escape"
  same_file "Escape leaves JWC_TEMP.TXT as the host wrote it" "$host_file" "$dir/JWC_TEMP.TXT"
  # The settings file: UTF-8 with a byte-order mark, the left and top edges
  # first.
  stored=
  [[ -f $dir/divchain.dat ]] &&
    stored=$(sed '1s/^\xef\xbb\xbf//' "$dir/divchain.dat" | tr -d '\r' | sed -n '1,2p' | tr '\n' ' ')
  [[ $stored == "$x $y " ]] && pass "the settings file holds the place on the screen" ||
    fail "the settings file holds '$stored', not '$x $y'"
fi

echo "== 7: a centre line's stations, chainage and offsets"
centre_options=(--distance 20000 --remainder station --start-station 65000
                --start-point --end-point --tick 2000 --label chainage
                --decimals 1 --label-direction across --offset 5000,-5000
                --csv stakes.csv)
centre_ref="$work/linux-centre"
mkdir -p "$centre_ref"
cp "$root/examples/centreline/JWC_TEMP.TXT" "$centre_ref/"
cp "$linux" "$centre_ref/divchain"
(cd "$centre_ref" && ./divchain "${centre_options[@]}" 2>/dev/null) ||
  fail "the Linux program failed on the centre line"
dir=$(new_folder "外部 変形 7")
cp "$root/examples/centreline/JWC_TEMP.TXT" "$dir/JWC_TEMP.TXT"
if start_dialog "$dir"; then
  keys alt+v; xdotool type --delay 50 20000           # 値
  keys alt+r Down Down Down Down                      # 残り: 測点に合わせる
  keys alt+a; xdotool type --delay 50 65000           # 開始測点
  keys alt+s alt+e                                    # 始点, 終点
  keys alt+t; xdotool type --delay 50 2000            # 目盛りの長さ
  keys alt+l Down Down Down                           # ラベル: 測点番号
  keys alt+k; xdotool type --delay 50 1               # 桁数
  keys alt+w Down                                     # ラベルの向き: 線に直角
  keys alt+f; xdotool type --delay 50 '5000, -5000'   # オフセット
  keys alt+x Tab; xdotool type --delay 30 stakes.csv
  sleep 1  # the summary and the preview
  if [[ -n ${DIVCHAIN_CENTRE_SCREENSHOT:-} ]]; then
    import -window "$wid" "$DIVCHAIN_CENTRE_SCREENSHOT"
  fi
  keys Return
  wait_exit "Enter"
  same_file "a centre line: JWC_TEMP.TXT is the Linux program's" "$centre_ref/JWC_TEMP.TXT" "$dir/JWC_TEMP.TXT"
  same_file "a centre line: the point list is the Linux program's" "$centre_ref/stakes.csv" "$dir/stakes.csv"
fi

echo "== 8: every chain of a selection"
chains_options=(--count 4 --start-point --end-point --label number
                --chains all --csv chains.csv)
chains_ref="$work/linux-chains"
mkdir -p "$chains_ref"
iconv -f UTF-8 -t CP932 <<'EOF' | sed 's/$/\r/' >"$chains_ref/JWC_TEMP.TXT"
file=C:\図面\柵と区画
hk0
hs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1
hp1 0 0
lg0
ly0
lc2
lt1
lw1
10 10 10 50
10 50 70 50
70 50 70 10
70 10 10 10
90 10 150 10
150 10 190 30
150 10 150 60
ci 120 90 12
5 70 5 110
EOF
dir=$(new_folder "外部 変形 8")
cp "$chains_ref/JWC_TEMP.TXT" "$dir/JWC_TEMP.TXT"
cp "$linux" "$chains_ref/divchain"
(cd "$chains_ref" && ./divchain "${chains_options[@]}" 2>/dev/null) ||
  fail "the Linux program failed on the selection"
if start_dialog "$dir"; then
  keys alt+p                                          # 分割数
  keys alt+v; xdotool type --delay 50 4               # 値
  keys alt+s alt+e                                    # 始点, 終点
  keys alt+l Down                                     # ラベル: 番号
  keys alt+o Down                                     # 対象: すべての連続線
  keys alt+x Tab; xdotool type --delay 30 chains.csv
  sleep 1  # the summary and the preview
  if [[ -n ${DIVCHAIN_CHAINS_SCREENSHOT:-} ]]; then
    import -window "$wid" "$DIVCHAIN_CHAINS_SCREENSHOT"
  fi
  keys Return
  wait_exit "Enter"
  same_file "every chain: JWC_TEMP.TXT is the Linux program's" "$chains_ref/JWC_TEMP.TXT" "$dir/JWC_TEMP.TXT"
  same_file "every chain: the point list is the Linux program's" "$chains_ref/chains.csv" "$dir/chains.csv"
fi

if ((failures)); then
  echo "e2e-divchain: $failures check(s) failed" >&2
  exit 1
fi
echo "e2e-divchain: all checks passed"
