# Set-up shared by ./run and ./test: the Debian packages the project needs, in one list.
# Sourced, not run.

QUERTIX_PAQUETES=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libqt6multimedia6 gstreamer1.0-plugins-base
    qt6-translations-l10n libqt6svg6
    libgl-dev
    fonts-liberation
    adwaita-icon-theme
    desktop-file-utils appstream dpkg-dev file lintian
    clang libclang-rt-14-dev clang-format
    fusefat fuse3 dosfstools acl
)

# Runs a command as root: directly when we are root, through sudo otherwise.
quertix_como_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        echo "Hace falta ser root (o tener sudo) para instalar: $*" >&2
        return 1
    fi
}

# Installs whatever of the list is missing; does nothing when all are there.
quertix_instalar_paquetes() {
    local faltan=()
    local p
    for p in "${QUERTIX_PAQUETES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
            faltan+=("$p")
        fi
    done
    [ ${#faltan[@]} -eq 0 ] && return 0
    echo "Instalando paquetes: ${faltan[*]}"
    export DEBIAN_FRONTEND=noninteractive
    quertix_como_root apt-get update -q
    quertix_como_root apt-get install -y -q --no-install-recommends "${faltan[@]}"
}

# Configures and builds one build folder.
quertix_compilar() {
    local carpeta="$1"
    shift
    cmake -S "$QUERTIX_RAIZ" -B "$carpeta" -G Ninja "$@"
    cmake --build "$carpeta"
}
