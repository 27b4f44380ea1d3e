#!/bin/bash
# The real window under Wine on the windows platform, on a display of its own (Xvfb), driven by
# keyboard as a user would: start, type a TextBox's name, Generate, save the code as a .txt,
# merge it into a small form of this script's own, close; then start again and see the settings
# in the registry (wine reg query). Screenshots of each step go to the output folder.
#
#   packaging/windows/prueba/humo-ventana.sh PROGRAMA.exe|ACCESO.lnk CARPETA_DE_SALIDA
# Environment: WINEPREFIX (default: the cache's, as probar-wine.sh), QUERTIX_QT_WINDOWS.
set -euo pipefail
AQUI="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$AQUI/../paquetes.sh"
programa="$1"
salida="$(mkdir -p "$2" && cd "$2" && pwd)"
cache="${QUERTIX_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quertix}"
export WINEPREFIX="${WINEPREFIX:-$cache/wine}" WINEARCH=win64 WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
unset WINEQT_QPA_PLATFORM
quertix_windows_instalar_paquetes

if [ "${QUERTIX_HUMO_DENTRO:-0}" != 1 ]; then
    # Once more inside a display of its own; Wine's desktop process outlives the program.
    exec env QUERTIX_HUMO_DENTRO=1 xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '"$@"; s=$?; wineserver -w; exit $s' _ "$0" "$@"
fi

[ -f "$WINEPREFIX/system.reg" ] || { wineboot -i >/dev/null 2>&1; wineserver -w; }
# Wine has no Arial nor MS Sans Serif, which the window asks for and Windows has: it is given
# Debian's fonts drawn to the same widths (Liberation Sans for Arial), so the pictures show the
# layout a Windows machine shows. A prefix's own replacements are left as they are.
for par in "Arial=Liberation Sans" "MS Sans Serif=DejaVu Sans"; do
    if ! wine reg query 'HKCU\Software\Wine\Fonts\Replacements' /v "${par%%=*}" >/dev/null 2>&1; then
        wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "${par%%=*}" /t REG_SZ /d "${par#*=}" /f >/dev/null 2>&1 || true
    fi
done
usuario=$(wine cmd /c echo %USERNAME% 2>/dev/null | tr -d '\r')
# A folder of its own on C: (Wine makes Documents a link to the Unix home).
docs_w="C:\\quertix-humo"
docs="$WINEPREFIX/drive_c/quertix-humo"
mkdir -p "$docs"
rm -f "$docs/humo-edad.txt"
# The form: one TextBox, CR LF as Visual Basic writes them.
printf '%s\r\n' 'VERSION 5.00' 'Begin VB.Form frmHumo' '   Caption         =   "Humo"' '   ClientHeight    =   3000' \
    '   ClientWidth     =   4000' '   Begin VB.TextBox txtEdad' '      Height          =   285' '      Left            =   120' \
    '      TabIndex        =   0' '      Top             =   120' '      Width           =   1215' '   End' 'End' \
    'Attribute VB_Name = "frmHumo"' >"$docs/frmHumo.frm"
wine reg delete 'HKCU\Software\VB and VBA Program Settings\quertix' /f >/dev/null 2>&1 || true

foto() { sleep 1; import -window root "$salida/$1.png"; echo "humo: $1" >&2; }
falla() { echo "humo: FALLA: $*" >&2; foto falla; wineserver -k || true; exit 1; }
ventana() {
    for _ in $(seq 60); do
        w=$(xdotool search --name "$1" 2>/dev/null | head -1) && [ -n "$w" ] && { echo "$w"; return 0; }
        sleep 1
    done
    return 1
}
teclas() { xdotool key --delay 120 "$@"; }
escribir() { xdotool type --delay 60 "$1"; }

arrancar() {
    case "$programa" in
    *.lnk) wine start /unix "$programa" >"$salida/quertix-$1.log" 2>&1 & ;;
    *) wine "$programa" >"$salida/quertix-$1.log" 2>&1 & ;;
    esac
    principal=$(ventana 'Quertix') || falla "la ventana no apareció"
    xdotool windowactivate --sync "$principal" 2>/dev/null || true
    sleep 3
}

arrancar 1
foto 1-arranque
# The name field has the focus at start.
escribir txtEdad
teclas alt+g
sleep 2
# No class chosen: the program asks whether a TextBox that accepts nothing is what is wanted.
foto 2-pregunta
teclas Return
foto 2-generado

teclas ctrl+g
sleep 3
foto 3-dialogo-txt
teclas ctrl+a
escribir "$docs_w\\humo-edad.txt"
teclas Return
sleep 3
foto 3-guardado
[ -s "$docs/humo-edad.txt" ] || falla "no se guardó el .txt"
grep -q 'txtEdad_KeyPress' "$docs/humo-edad.txt" || falla "el .txt no tiene el manejador"

teclas ctrl+shift+g
sleep 2
# First the program says what the merge does to the form, and asks.
foto 4-pregunta-frm
teclas Return
sleep 3
foto 4-dialogo-frm
teclas ctrl+a
escribir "$docs_w\\frmHumo.frm"
teclas Return
sleep 3
foto 5-fusion
# A message says the code was added; Enter takes it away.
teclas Return
sleep 1
grep -q 'Private Sub txtEdad_KeyPress' "$docs/frmHumo.frm" || falla "el formulario no recibió el manejador"

teclas ctrl+s
sleep 3
foto 6-cerrando
teclas Return || true
for _ in $(seq 20); do xdotool search --name 'Quertix' >/dev/null 2>&1 || break; sleep 1; done
wine reg query 'HKCU\Software\VB and VBA Program Settings\quertix' /s >"$salida/registro.txt" 2>&1 || falla "no hay ajustes en el registro"
grep -q 'txtResultado' "$salida/registro.txt" || falla "el registro no tiene la sección txtResultado"

arrancar 2
foto 7-de-nuevo
teclas ctrl+s
sleep 3
teclas Return || true
sleep 2
wineserver -k 2>/dev/null || true
echo "humo: todo bien; fotos y registro en $salida" >&2
