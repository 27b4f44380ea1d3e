#!/usr/bin/env sh
# The house runs one way: each folder of src/ includes only itself and the folders below it, as
# ARCHITECTURE.md lays them out. Prints every include that breaks the rule, with its file and
# line, and fails when there is one. Run from anywhere; takes the src/ folder as its argument.
set -eu
SRC="${1:-$(dirname "$0")/../src}"
cd "$SRC"

# folder: the includes it may have, as prefixes of the path in quotes
permitidos() {
    case "$1" in
    core) echo "core/" ;;
    platform) echo "platform/ core/" ;;
    forms) echo "forms/ platform/ core/" ;;
    files) echo "files/ forms/ platform/ core/" ;;
    terminal) echo "terminal/ files/ forms/ platform/ core/" ;;
    app) echo "app/ files/ forms/ platform/ core/" ;;
    sonido) echo "sonido/ platform/ core/" ;;
    ventana) echo "ventana/ ui/ app/ files/ forms/ platform/ core/" ;;
    *) echo "" ;;
    esac
}

fallos=0
for carpeta in core platform forms files terminal app sonido ventana; do
    [ -d "$carpeta" ] || continue
    reglas="$(permitidos "$carpeta")"
    # Every quoted include of a folder of ours ("x/..."), with its place.
    grep -rn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z]*/' "$carpeta" | while IFS= read -r linea; do
        ruta="$(printf '%s\n' "$linea" | sed 's/.*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/')"
        ok=0
        for r in $reglas; do
            case "$ruta" in "$r"*) ok=1 ;; esac
        done
        if [ "$ok" -eq 0 ]; then
            echo "capas: $linea  ($carpeta/ no puede incluir $ruta)"
        fi
    done
done | tee /dev/stderr | grep -q . && fallos=1
exit "$fallos"
