#!/bin/bash
# Runs a cross-built Windows program (a test program, or the real window) under Wine, with everything it
# needs at run time found in place, and returns its exit status.
#
#   packaging/windows/probar-wine.sh programa.exe [argumentos...]
#
# What Wine needs, and how this script gives it (set any of these yourself to override):
#   QUERTIX_QT_WINDOWS  the cross-built Qt prefix; by default what qt-mingw.sh prints (it builds Qt the first
#                       time on a machine, and answers at once afterwards).
#   QUERTIX_CACHE       the cache folder, as for qt-mingw.sh; the Wine prefix lives in it.
#   WINEPREFIX          the Wine "C: drive" and registry; default $QUERTIX_CACHE/wine. Created on first use
#                       (wineboot -i), which takes a while; it is kept for the next runs.
#   WINEARCH=win64      a 64-bit prefix (Debian's wine64 only).
#   WINEDEBUG=-all      Wine's own messages off; set e.g. WINEDEBUG=err+all to see them.
#   WINEDLLOVERRIDES    "mscoree,mshtml=": the prefix is created without asking to download Mono and Gecko.
#   WINEPATH            Windows-side PATH: Qt's bin folder (its DLLs) and mingw's lib folder
#                       (libwinpthread-1.dll). Qt finds its plugins (platforms/, styles/, imageformats/)
#                       from where Qt6Core.dll is, so nothing is copied beside the program.
#   Wine removes every QT_* variable from the Windows environment; a WINE prefix passes one through
#   (WINEQT_QPA_PLATFORM reaches the program as QT_QPA_PLATFORM). So:
#   QUERTIX_PLATAFORMA  the Qt platform: offscreen (default), windows or minimal -> WINEQT_QPA_PLATFORM.
#                       minimal on Windows has no fonts at all; "minimal:enable_fonts" gives it Wine's.
#                       The windows platform needs an X display: without DISPLAY (or with QUERTIX_XVFB=1)
#                       the program runs under xvfb-run (without any display Wine falls back to a driver
#                       that never shows a window: QTest::qWaitForWindowExposed fails after 5 s).
#                       Several runs at once on one WINEPREFIX, each with its own Xvfb, work (tried with
#                       three). Wine 8 lacks two DPI calls: every window prints
#                       "EnableNonClientDpiScaling() failed" (a QCRITICAL line in QTest's output) and
#                       "SetProcessDpiAwarenessContext... failed"; both are harmless.
#   WINEQT_FORCE_STDERR_LOGGING=1  Qt's messages (and QTest's output) go to stderr even with no console.
#   WINEQT_QPA_FONTDIR  offscreen on Windows reads fonts from a folder, not from the system: by default
#                       $QUERTIX_CACHE/fuentes-offscreen, links to Debian's DejaVu and Liberation (the
#                       test programs answer Arial with Liberation Sans there, as fontconfig does).
#                       Without it, Qt looks in <prefix>/lib/fonts, where the prefix is the folder of
#                       the program when Qt's DLLs sit beside it (a qt.conf beside the program with
#                       "[Paths]" "Prefix=." "Libraries=." makes that the program's own fonts/ folder).
#   QUERTIX_ESPERA      seconds before a program that does not end is killed (default 300); exit 124 then.
set -euo pipefail

AQUI="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$AQUI/paquetes.sh"

if [ $# -lt 1 ]; then
    echo "Uso: $0 programa.exe [argumentos...]" >&2
    exit 2
fi
programa="$(realpath "$1")"
shift

quertix_windows_instalar_paquetes
cache="${QUERTIX_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quertix}"
qt="${QUERTIX_QT_WINDOWS:-$("$AQUI/qt-mingw.sh" | tail -1)}"

# A Unix path as Wine's Z: drive sees it (winepath would start Wine only for this).
ruta_windows() { printf 'Z:%s' "${1//\//\\}"; }

export WINEPREFIX="${WINEPREFIX:-$cache/wine}"
export WINEARCH="${WINEARCH:-win64}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
export WINEPATH="${WINEPATH:-$(ruta_windows "$qt/bin");$(ruta_windows /usr/x86_64-w64-mingw32/lib)}"
export WINEQT_QPA_PLATFORM="${QUERTIX_PLATAFORMA:-offscreen}"
export WINEQT_FORCE_STDERR_LOGGING="${WINEQT_FORCE_STDERR_LOGGING:-1}"
if [ -z "${WINEQT_QPA_FONTDIR:-}" ]; then
    # One folder, as offscreen reads no subfolders: links to Debian's DejaVu and Liberation.
    # Made once, whole, and renamed into place: test programs run many at once, and one must
    # never see the folder half made.
    fuentes="$cache/fuentes-offscreen"
    if [ ! -d "$fuentes" ]; then
        nueva="$(mktemp -d "$cache/fuentes-offscreen.XXXXXX")"
        ln -s /usr/share/fonts/truetype/dejavu/*.ttf /usr/share/fonts/truetype/liberation/*.ttf "$nueva/"
        mv -T "$nueva" "$fuentes" 2>/dev/null || rm -rf "$nueva"
    fi
    export WINEQT_QPA_FONTDIR="$(ruta_windows "$fuentes")"
fi

if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "probar-wine: creando el prefijo de Wine en $WINEPREFIX (solo la primera vez)" >&2
    inicio=$SECONDS
    mkdir -p "$WINEPREFIX"
    wineboot -i >&2 2>/dev/null || true
    wineserver -w
    echo "probar-wine: prefijo creado en $((SECONDS - inicio)) s" >&2
fi

orden=(timeout -k 10 "${QUERTIX_ESPERA:-300}" wine "$programa" "$@")
if [ "$WINEQT_QPA_PLATFORM" = windows ] && { [ -z "${DISPLAY:-}" ] || [ "${QUERTIX_XVFB:-0}" = 1 ]; }; then
    # Wine's desktop process outlives the program by a few seconds: the display must wait for it, or Wine
    # complains that its X connection broke.
    orden=(xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '"$@"; s=$?; wineserver -w; exit $s' _ "${orden[@]}")
fi
estado=0
"${orden[@]}" || estado=$?
exit "$estado"
