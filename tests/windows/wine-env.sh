# Sourced by the Windows test scripts: the environment in which Wine runs the
# Windows programs, and the one-time set-up of its prefix.
#   WINEPREFIX  the prefix, kept in the build tree and reused (set by caller,
#               default build-windows/wineprefix beside this checkout)
# The Japanese locale makes Wine's ANSI code page 932, as on the host's
# systems; Wine falls back to 1252 silently when the locale is not generated.
_divpoint_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$_divpoint_root/build-windows/wineprefix}
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="   # no Mono or Gecko install prompts
export LANG=ja_JP.UTF-8
export LC_ALL=ja_JP.UTF-8
DIVPOINT_WINE=/usr/lib/wine/wine64
DIVPOINT_WINESERVER=/usr/lib/wine/wineserver

# Creates the prefix when it is missing (about 15 s). Several test programs
# may start at once: a lock lets one build it while the others wait.
divpoint_wine_prefix() {
  [[ -f $WINEPREFIX/.divpoint-ready ]] && return 0
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    [[ -f $WINEPREFIX/.divpoint-ready ]] && exit 0
    rm -rf "$WINEPREFIX"
    "$DIVPOINT_WINE" wineboot --init >/dev/null 2>&1
    "$DIVPOINT_WINESERVER" -w
    # Without a window manager (Xvfb) Wine must draw the frames itself, or
    # the dialog has no title bar and never gets the keyboard focus.
    "$DIVPOINT_WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    # The caption buttons are drawn with Marlett.
    cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
    "$DIVPOINT_WINESERVER" -w
    touch "$WINEPREFIX/.divpoint-ready"
  ) 9>"$WINEPREFIX.lock"
}
