#!/usr/bin/env bash
# The Windows programs are linked statically: they may import only DLLs that
# every Windows installation has. Lists each program's imports and fails on
# any other DLL.
# Usage: check-imports.sh program.exe...
set -euo pipefail
allowed='^(kernel32|user32|gdi32|imm32|comctl32|msvcrt|advapi32|shell32|ole32|comdlg32|ws2_32|bcrypt)\.dll$'
status=0
for exe in "$@"; do
  dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p')
  echo "$(basename "$exe"): $(echo $dlls)"
  while read -r dll; do
    if ! [[ ${dll,,} =~ $allowed ]]; then
      echo "  imports $dll, which Windows does not provide" >&2
      status=1
    fi
  done <<<"$dlls"
done
exit $status
