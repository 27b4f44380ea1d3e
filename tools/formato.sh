#!/usr/bin/env sh
# Every C++ file of the project laid out as .clang-format says, by Debian 12's clang-format
# (version 14, package clang-format): prints each file that drifts and fails when one does.
# With --aplicar it formats them instead. Another version of clang-format may lay a few
# constructs out differently, so the check takes clang-format-14 when it is there.
set -eu
RAIZ="$(cd "$(dirname "$0")/.." && pwd)"
cd "$RAIZ"
FORMATO="$(command -v clang-format-14 || command -v clang-format || true)"
if [ -z "$FORMATO" ]; then
    echo "formato: no hay clang-format (paquete clang-format de Debian)" >&2
    exit 1
fi
archivos() {
    find src tests bench tools -path 'bench/build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -type f -print | sort
}
if [ "${1:-}" = "--aplicar" ]; then
    archivos | xargs "$FORMATO" -i
    exit 0
fi
desviados=0
for f in $(archivos); do
    if ! "$FORMATO" --dry-run --Werror "$f" >/dev/null 2>&1; then
        echo "formato: $f no sigue .clang-format ($("$FORMATO" --version | head -n 1)); tools/formato.sh --aplicar lo arregla"
        desviados=1
    fi
done
exit "$desviados"
