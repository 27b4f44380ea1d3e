#!/bin/bash
# Builds Qt for Windows x86_64 (Core, Gui, Widgets, Test and the windows, offscreen and minimal platform
# plugins) from Debian's own qt6-base source with Debian's mingw-w64, once per machine and Qt version, into
#   ${QUERTIX_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quertix}/qt-<version>-mingw64
# The version is the one of the installed host Qt (qt6-base-dev), whose tools (moc, uic, rcc) the cross
# build runs: both must match. A prefix is complete only when its stamp file (.quertix-completo) is there;
# the build goes to a scratch folder beside it and is renamed into place at the very end, so a killed build
# leaves nothing that looks complete. When the cached prefix is complete, nothing is built.
# The first build takes about 5 minutes on 15 cores and 23 minutes on 2 (45 CPU-minutes, 1 GB of memory);
# the prefix is 97 MB (15 MB as tar.xz).
#
# Usage:  PREFIX=$(packaging/windows/qt-mingw.sh | tail -1)
#   The last line printed on stdout is always the prefix; the progress goes to stderr.
# Environment:
#   QUERTIX_CACHE   folder of the cache (default ${XDG_CACHE_HOME:-$HOME/.cache}/quertix)
#   QUERTIX_JOBS    parallel jobs of the build (default: all cores, nproc)
#   QUERTIX_CONSERVAR_OBRA=1  keeps the source and build folders after a successful build (in
#                   <prefix>.obra, which otherwise keeps only the logs of the last build)
# Needs: root or sudo the first time, to install the Debian packages of paquetes.sh and, when apt has no
# deb-src line for the archive qt6-base-dev comes from, to add one in a file of its own.
#
# Programs are then built against it with the toolchain file the prefix holds:
#   cmake -S app -B build -G Ninja -DCMAKE_TOOLCHAIN_FILE=$PREFIX/mingw-w64-x86_64.cmake \
#         -DCMAKE_PREFIX_PATH=$PREFIX -DCMAKE_BUILD_TYPE=Release
set -euo pipefail

AQUI="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$AQUI/paquetes.sh"

inicio=$SECONDS
aviso() { echo "qt-mingw: $*" >&2; }
transcurrido() {
    local s=$((SECONDS - inicio))
    printf '%dm%02ds' $((s / 60)) $((s % 60))
}

# The host Qt fixes the version; without it nothing else can be known.
quertix_windows_instalar_paquetes
version_deb=$(dpkg-query -W -f='${Version}' qt6-base-dev)
version=${version_deb%%+*}
version=${version%%-*}
version=${version#*:}

cache="${QUERTIX_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quertix}"
prefijo="$cache/qt-$version-mingw64"
sello="$prefijo/.quertix-completo"
toolchain_nombre=mingw-w64-x86_64.cmake

# What Qt is configured with. The stamp keeps a checksum of this and of the toolchain file, so a changed
# recipe builds again instead of reusing a prefix made another way.
opciones=(
    -G Ninja
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON
    -DQT_HOST_PATH=/usr
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DQT_BUILD_BENCHMARKS=OFF
    -DQT_BUILD_TOOLS_WHEN_CROSSCOMPILING=OFF
    # only what the program uses: Core, Gui, Widgets and Test
    -DFEATURE_network=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_dbus=OFF
    # OpenGL stays as Qt has it on Windows, "dynamic": nothing links opengl32.dll, which is loaded only if
    # something draws with OpenGL. The windows platform plugin of this Qt does not compile without it.
    -DFEATURE_vulkan=OFF
    # the dfsg source has no src/3rdparty/wintab
    -DFEATURE_tabletevent=OFF
    # Debian has no mingw ICU
    -DFEATURE_icu=OFF
    # the bundled third-party libraries, never the build machine's
    -DFEATURE_system_zlib=OFF
    -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_doubleconversion=OFF
    -DFEATURE_system_freetype=OFF
    -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_png=OFF
    -DFEATURE_system_jpeg=OFF
    -DFEATURE_system_libb2=OFF
    -DFEATURE_system_textmarkdownreader=OFF
    -DFEATURE_zstd=OFF
    -DFEATURE_freetype=ON
    -DFEATURE_harfbuzz=ON
)
receta=$( (printf '%s\n' "${opciones[@]}"; grep -v '^\s*#' "$AQUI/$toolchain_nombre") | sha256sum | cut -c1-16)

completo() {
    if [ -f "$sello" ] && grep -qx "receta=$receta" "$sello"; then
        aviso "Qt $version para Windows ya está en la caché."
        echo "$prefijo"
        exit 0
    fi
}
completo

obra="$prefijo.obra"
mkdir -p "$obra"
# A lock, so that two runs on one machine do not build into the same folders; the second one then finds
# the first one's prefix.
exec 9>"$obra.lock"
if ! flock -n 9; then
    aviso "otra ejecución está construyendo Qt; esperando a que termine..."
    flock 9
fi
completo
if [ -f "$sello" ]; then
    aviso "el Qt de la caché se hizo con otra receta: se construye de nuevo."
fi

# The source: Debian's qt6-base of the host Qt's version, with Debian's patches applied.
fuente="$obra/fuente"
if [ ! -f "$fuente/.quertix-fuente" ]; then
    if ! apt-cache showsrc qt6-base 2>/dev/null | grep -q "^Version: $version_deb\$"; then
        # deb-src for the archive the installed qt6-base-dev came from, in a file of its own
        linea=$(apt-cache policy qt6-base-dev | awk -v v="$version_deb" '
            $1 == "***" && $2 == v { mio = 1; next }
            mio && $2 ~ /^(https?|file):/ { print $2, $3; exit }')
        if [ -z "$linea" ]; then
            aviso "no se sabe de qué archivo de Debian viene qt6-base-dev $version_deb."
            exit 1
        fi
        uri=${linea%% *}
        suite=${linea#* }
        componente=${suite#*/}
        suite=${suite%%/*}
        lista=/etc/apt/sources.list.d/quertix-deb-src.sources
        aviso "añadiendo deb-src $uri $suite $componente en $lista"
        llavero=/usr/share/keyrings/debian-archive-keyring.gpg
        {
            echo "Types: deb-src"
            echo "URIs: $uri"
            echo "Suites: $suite"
            echo "Components: $componente"
            [ -f "$llavero" ] && echo "Signed-By: $llavero"
        } | quertix_windows_como_root tee "$lista" >/dev/null
        quertix_windows_como_root apt-get update -q >&2
    fi
    rm -rf "$obra/descarga" "$fuente"
    mkdir -p "$obra/descarga"
    aviso "descargando el código de qt6-base $version_deb"
    (cd "$obra/descarga" && apt-get source -q --download-only "qt6-base=$version_deb" >&2)
    dpkg-source --no-check --no-copy -x "$obra/descarga"/qt6-base_*.dsc "$fuente.tmp" >&2
    touch "$fuente.tmp/.quertix-fuente"
    mv "$fuente.tmp" "$fuente"
fi

# Qt's qt.toolchain.cmake remembers the toolchain file by its path, so Qt is configured with the copy that
# stays in the prefix. Until the end, the prefix holds nothing but that file (and no stamp).
rm -rf "$prefijo"
mkdir -p "$prefijo"
cp "$AQUI/$toolchain_nombre" "$prefijo/"

compilacion="$obra/compilacion"
preparado="$obra/preparado"
rm -rf "$compilacion" "$preparado"
jobs=${QUERTIX_JOBS:-$(nproc)}
aviso "configurando Qt $version ($(transcurrido))"
cmake -S "$fuente" -B "$compilacion" "${opciones[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$prefijo/$toolchain_nombre" \
    -DCMAKE_INSTALL_PREFIX="$prefijo" >"$obra/configure.log" 2>&1 || {
    tail -40 "$obra/configure.log" >&2
    aviso "falló la configuración; el registro completo está en $obra/configure.log"
    exit 1
}
aviso "compilando con $jobs trabajos ($(transcurrido))"
cmake --build "$compilacion" --parallel "$jobs" >"$obra/build.log" 2>&1 || {
    tail -40 "$obra/build.log" >&2
    aviso "falló la compilación; el registro completo está en $obra/build.log"
    exit 1
}
aviso "instalando ($(transcurrido))"
DESTDIR="$preparado" cmake --install "$compilacion" >"$obra/install.log" 2>&1
listo="$preparado$prefijo"
cp "$AQUI/$toolchain_nombre" "$listo/"
mkdir -p "$listo/LICENSES" && cp "$fuente/LICENSES/"* "$listo/LICENSES/" 2>/dev/null || true
{
    echo "qt=$version_deb"
    echo "receta=$receta"
    echo "fecha=$(date -u +%FT%TZ)"
    echo "tiempo=$(transcurrido)"
    echo "trabajos=$jobs"
} >"$listo/.quertix-completo"

# Into place: the finished prefix replaces the placeholder in two renames.
mv "$prefijo" "$prefijo.viejo"
mv "$listo" "$prefijo"
rm -rf "$prefijo.viejo" "$preparado"
[ "${QUERTIX_CONSERVAR_OBRA:-0}" = 1 ] || rm -rf "$compilacion" "$fuente" "$obra/descarga"

aviso "Qt $version para Windows listo en $(transcurrido): $(du -sh "$prefijo" | cut -f1)"
echo "$prefijo"
