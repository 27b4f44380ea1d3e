# Debian packages the Windows build needs, and how to install the missing ones.
# Sourced, not run (by qt-mingw.sh, probar-wine.sh and whatever builds the Windows package).

QUERTIX_PAQUETES_WINDOWS=(
    # the cross compilers, with the POSIX thread model (std::thread, std::mutex)
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
    # to build Qt: the source package comes through apt-get source, unpacked by dpkg-source
    dpkg-dev cmake ninja-build perl xz-utils
    # the host Qt whose tools (moc, uic, rcc...) the cross build uses
    qt6-base-dev qt6-base-dev-tools
    # to run and package the result
    wine wine64 nsis
    # fonts for the offscreen platform, which on Windows reads them from one folder: DejaVu, and
    # Liberation, drawn to the widths of Arial, Courier New and Times New Roman
    fonts-dejavu-core fonts-liberation
    # the windows platform needs a display; the smoke run of the window types into it and
    # takes its pictures (prueba/humo-ventana.sh)
    xvfb xauth xdotool imagemagick
)

# Runs a command as root: directly when we are root, through sudo otherwise.
quertix_windows_como_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        echo "Hace falta ser root (o tener sudo) para ejecutar: $*" >&2
        return 1
    fi
}

quertix_windows_instalado() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

# Installs whatever of the list is missing; does nothing (and needs no network) when all are there.
quertix_windows_instalar_paquetes() {
    local faltan=() p
    for p in "${QUERTIX_PAQUETES_WINDOWS[@]}"; do
        quertix_windows_instalado "$p" || faltan+=("$p")
    done
    [ ${#faltan[@]} -eq 0 ] && return 0
    echo "Instalando paquetes: ${faltan[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    quertix_windows_como_root apt-get update -q >&2
    quertix_windows_como_root apt-get install -y -q --no-install-recommends "${faltan[@]}" >&2
}
