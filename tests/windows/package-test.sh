#!/usr/bin/env bash
# The Windows release package as a user receives it. Unpacks
# dist/divpoint-VERSION-windows.zip (written by ./scripts/package) and checks
#   1. its entries: one folder divpoint-VERSION/ holding exactly the programs
#      of the build's list (build-windows/package-programs.txt),
#      README-ja.txt, LICENSE.txt and examples/NAME/JWC_TEMP.TXT for each
#      example of the repository;
#   2. their contents: the programs as built, the guide as ./scripts/guide-text
#      writes it (code page 932, CR LF), the licence with CR LF, the examples
#      byte for byte;
#   3. that packing again gives the same archive, byte for byte;
#   4. each program under Wine, copied from the unpacked folder into a folder
#      whose name holds Japanese characters and a blank, beside an example's
#      JWC_TEMP.TXT: its dialog opens, Escape ends it with exit code 0,
#      JWC_TEMP.TXT is untouched and its settings file NAME.dat is written
#      beside it; divpoint.exe also divides the example at distance 30 as the
#      Linux program does.
# Needs the Linux program build/divpoint (built when missing). Runs itself
# under xvfb-run when there is no display.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

if [[ -z ${DISPLAY:-} ]]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

build=$root/build-windows
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt" 2>/dev/null || true)
archive=$root/dist/divpoint-$version-windows.zip
if [[ -z $version || ! -f $archive ]]; then
  echo "package-test: no package for the build in $build: run ./scripts/package" >&2
  exit 1
fi
source "$here/e2e-support.sh"
linux=${DIVPOINT_LINUX:-$root/build/divpoint}
need_linux_program "$linux" divpoint

top=divpoint-$version
mapfile -t programs < <(xargs -n1 basename <"$build/package-programs.txt")
echo "== 1: the entries of $(basename "$archive") ($(stat -c %s "$archive") bytes)"
python3 - "$archive" "$work/unpacked" >"$work/entries" <<'PY'
import sys
import zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    bad = z.testzip()
    if bad is not None:
        sys.exit(f"package-test: damaged entry {bad}")
    for info in z.infolist():
        print(info.filename)
    z.extractall(sys.argv[2])
PY
{
  for p in "${programs[@]}"; do echo "$top/$p"; done
  echo "$top/README-ja.txt"
  echo "$top/LICENSE.txt"
  for e in "$root"/examples/*/JWC_TEMP.TXT; do
    echo "$top/examples/$(basename "$(dirname "$e")")/JWC_TEMP.TXT"
  done
} | LC_ALL=C sort >"$work/expected-entries"
if LC_ALL=C sort -c "$work/entries" 2>/dev/null && cmp -s "$work/expected-entries" "$work/entries"; then
  pass "entries: ${programs[*]}, README-ja.txt, LICENSE.txt, $(ls -d "$root"/examples/*/ | wc -l) examples, sorted"
else
  fail "entries differ from the expected ones (< expected, > archive)"
  diff "$work/expected-entries" "$work/entries" >&2 || true
fi
[[ " ${programs[*]} " == *" divpoint.exe "* ]] && pass "divpoint.exe is listed" || fail "divpoint.exe is not in the program list"

echo "== 2: the contents"
unpacked=$work/unpacked/$top
for p in "${programs[@]}"; do
  same_file "$p is the program built" "$build/$p" "$unpacked/$p"
done
"$root/scripts/guide-text" "$work/guide.txt" 2>/dev/null
same_file "README-ja.txt is the guide as text" "$work/guide.txt" "$unpacked/README-ja.txt"
guide_checks=$(python3 - "$unpacked/README-ja.txt" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
problems = []
try:
    data.decode("cp932")
except UnicodeDecodeError as e:
    problems.append(f"not code page 932 at byte {e.start}")
if data.replace(b"\r\n", b"").count(b"\n") or data.replace(b"\r\n", b"").count(b"\r"):
    problems.append("a line end other than CR LF")
if not data.endswith(b"\r\n"):
    problems.append("no CR LF at the end")
print("; ".join(problems))
PY
)
[[ -z $guide_checks ]] && pass "README-ja.txt: code page 932, CR LF" || fail "README-ja.txt: $guide_checks"
sed 's/$/\r/' "$root/LICENSE" >"$work/LICENSE.txt"
same_file "LICENSE.txt is the licence with CR LF" "$work/LICENSE.txt" "$unpacked/LICENSE.txt"
for e in "$root"/examples/*/JWC_TEMP.TXT; do
  name=$(basename "$(dirname "$e")")
  same_file "example $name" "$e" "$unpacked/examples/$name/JWC_TEMP.TXT"
done

echo "== 3: packing again gives the same archive"
if "$root/scripts/package" "$work/again" >"$work/again.log" 2>&1; then
  same_file "the archive is reproducible" "$archive" "$work/again/$(basename "$archive")"
else
  fail "./scripts/package failed the second time"
  tail -20 "$work/again.log" >&2
fi

echo "== 4: the programs under Wine in a folder with a Japanese name"
example=$unpacked/examples/mixed/JWC_TEMP.TXT

for p in "${programs[@]}"; do
  dir="$work/分割 テスト ${p%.exe}"
  mkdir -p "$dir"
  cp "$unpacked/$p" "$example" "$dir/"
  if start_program "$dir" "$p"; then
    pass "$p: its window \"$(xdotool getwindowname "$wid")\" opened"
    xdotool key Escape
    wait_exit "$p, Escape"
    same_file "$p, Escape: JWC_TEMP.TXT as the host wrote it" "$example" "$dir/JWC_TEMP.TXT"
    [[ -s $dir/${p%.exe}.dat ]] && pass "$p: ${p%.exe}.dat written beside it" \
      || fail "$p: no ${p%.exe}.dat beside it"
  fi
done

# divpoint.exe divides as the Linux program does.
ref=$work/linux
mkdir -p "$ref"
cp "$example" "$linux" "$ref/"
(cd "$ref" && printf '30\n' | ./divpoint >/dev/null)
dir="$work/分割 テスト 距離30"
mkdir -p "$dir"
cp "$unpacked/divpoint.exe" "$example" "$dir/"
if start_program "$dir" divpoint.exe; then
  xdotool type --delay 50 30
  xdotool key Return
  wait_exit "divpoint.exe, distance 30"
  if cmp -s "$example" "$ref/JWC_TEMP.TXT"; then fail "the Linux program wrote nothing: no reference"; fi
  same_file "divpoint.exe writes what the Linux program writes" "$ref/JWC_TEMP.TXT" "$dir/JWC_TEMP.TXT"
fi

if ((failures)); then
  echo "package-test: $failures check(s) failed" >&2
  exit 1
fi
echo "package-test: all checks passed"
