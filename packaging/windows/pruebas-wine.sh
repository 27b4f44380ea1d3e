#!/bin/bash
# The Windows test programs under Wine, after the Linux ones (./test calls this): builds Qt for
# Windows when the cache has none, cross-builds Quertix, its tests, the zip and the installer
# (packaging/windows/build), and runs every test program under wine through ctest (the build's
# emulator is probar-wine.sh), on the offscreen platform with DejaVu for its fonts. Then the real
# window on the windows platform under Xvfb: start, Generate, save, merge, close
# (prueba/humo-ventana.sh).
set -euo pipefail
AQUI="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
RAIZ="$(cd "$AQUI/../.." && pwd)"

"$AQUI/build"
export QUERTIX_QT_WINDOWS="$("$AQUI/qt-mingw.sh" | tail -1)"

# Every test program must pass under Wine. The house rules (capas_de_la_casa,
# formato_del_codigo) are the sources', checked by the Linux runs.
pendientes=(capas_de_la_casa formato_del_codigo)
excluir="^($(IFS='|'; echo "${pendientes[*]}"))\$"
echo "== Pruebas de Windows bajo Wine (sin: ${pendientes[*]})"
cd "$RAIZ/build-windows"
ctest --output-on-failure -j "$(nproc)" --timeout 300 -E "$excluir"
cd "$RAIZ"

echo "== La ventana real bajo Wine, en la plataforma windows sobre Xvfb"
"$AQUI/prueba/humo-ventana.sh" "$RAIZ/build-windows/paquete/Quertix/quertix.exe" "$RAIZ/build-windows/humo"
