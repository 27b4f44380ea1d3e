#include "files/Recuperacion.h"

#include "files/EscrituraSegura.h"
#include "platform/ApartarDanado.h"
#include "platform/Descriptor.h"
#include "platform/ReemplazoAtomico.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace quertix {

using namespace archivos;

namespace {

constexpr QByteArrayView kCabecera = "Quertix: código sin guardar, versión 1\n";
constexpr QByteArrayView kNombres = "nombres: ";
constexpr QLatin1StringView kPrefijo("sin-guardar-");
constexpr QLatin1StringView kExtension(".recuperacion");
constexpr QLatin1StringView kExtensionCerrojo(".cerrojo");
constexpr QLatin1StringView kExtensionNueva(".nuevo");

QString base(const QString& ruta) {
    return ruta.left(ruta.size() - kExtension.size());
}

// The folder, made private to the user when it has to be created: the pane may hold code the
// user has not shown anyone.
int crearCarpeta(const QString& carpeta) {
    const QByteArray n = nativo(carpeta);
    struct stat datos {};
    if (datosDe(n, datos) == 0)
        return S_ISDIR(datos.st_mode) ? 0 : ENOTDIR;
    const qsizetype barra = carpeta.lastIndexOf(QLatin1Char('/'));
    if (barra > 0) {
        if (const int e = crearCarpeta(carpeta.left(barra)))
            return e;
    }
    const int e = crearCarpetaPrivada(n);
    return e == EEXIST ? 0 : e;
}

} // namespace

QString CarpetaRespaldos() {
    return CarpetaRecuperacion() + QStringLiteral("/respaldos");
}

QString CarpetaRecuperacion() {
    return carpetaDeEstado();
}

QByteArray SerializarRecuperacion(const CopiaRecuperacion& copia) {
    QByteArray bytes = kCabecera.toByteArray();
    bytes += kNombres.toByteArray() + QByteArray::number(copia.nombres.size()) + '\n';
    for (const QString& n : copia.nombres)
        bytes += n.toUtf8() + '\n';
    bytes += '\n';
    bytes += copia.texto.toUtf8();
    return bytes;
}

std::optional<CopiaRecuperacion> LeerRecuperacion(const QByteArray& bytes) {
    if (!bytes.startsWith(kCabecera))
        return std::nullopt;
    qsizetype pos = kCabecera.size();
    const auto linea = [&](QByteArray& salida) {
        const qsizetype fin = bytes.indexOf('\n', pos);
        if (fin < 0)
            return false;
        salida = bytes.mid(pos, fin - pos);
        pos = fin + 1;
        return true;
    };
    QByteArray l;
    if (!linea(l) || !l.startsWith(kNombres))
        return std::nullopt;
    bool ok = false;
    const qsizetype cuantos = l.mid(kNombres.size()).toLongLong(&ok);
    // A name takes at least two bytes of the file: a count beyond that is not ours.
    if (!ok || cuantos < 0 || cuantos > bytes.size() / 2)
        return std::nullopt;
    CopiaRecuperacion copia;
    for (qsizetype i = 0; i < cuantos; ++i) {
        if (!linea(l) || l.isEmpty())
            return std::nullopt;
        copia.nombres.append(QString::fromUtf8(l));
    }
    if (!linea(l) || !l.isEmpty())
        return std::nullopt;
    copia.texto = QString::fromUtf8(bytes.mid(pos));
    return copia;
}

namespace {

// Whether the run that wrote a recovery file has ended: nobody holds the lock beside it (or
// it is gone). A lock that cannot even be looked at counts as held: the file is left alone.
bool delQueTermino(const QString& ruta) {
    const QByteArray cerrojo = nativo(base(ruta) + kExtensionCerrojo);
    struct stat datos {};
    if (datosDeEntrada(cerrojo, datos) != 0)
        return errno == ENOENT;
    return !cerrojoTomado(cerrojo);
}

std::optional<QByteArray> leerArchivo(const QString& ruta) {
    const QByteArray n = nativo(ruta);
    const int fd = abrirParaLeerSinSeguir(n);
    if (fd < 0)
        return std::nullopt;
    struct stat datos {};
    if (::fstat(fd, &datos) != 0 || !S_ISREG(datos.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    QByteArray bytes;
    const int e = descriptor::leerTodo(fd, bytes, datos.st_size);
    ::close(fd);
    if (e)
        return std::nullopt;
    return bytes;
}

} // namespace

std::optional<RecuperacionHallada> BuscarRecuperacion(const QString& carpeta) {
    if (carpeta.isEmpty())
        return std::nullopt;
    QList<QByteArray> nombres;
    if (!nombresEnCarpeta(nativo(carpeta), nombres))
        return std::nullopt;
    struct Candidata {
        QString ruta;
        qint64 momento;
        bool anticuada;
    };
    std::vector<Candidata> candidatas;
    for (const QByteArray& nativa : nombres) {
        const QString nombre = deNativo(nativa);
        if (!nombre.startsWith(kPrefijo) || !nombre.endsWith(kExtension))
            continue;
        const QString ruta = carpeta + QLatin1Char('/') + nombre;
        struct stat datos {};
        if (datosDeEntrada(nativo(ruta), datos) != 0 || !S_ISREG(datos.st_mode))
            continue;
        candidatas.push_back({ruta, modificadoEnNanosegundos(datos), (datos.st_mode & S_IWUSR) == 0});
    }
    std::sort(candidatas.begin(), candidatas.end(),
              [](const Candidata& a, const Candidata& b) { return a.momento > b.momento; });
    for (const Candidata& c : candidatas) {
        if (!delQueTermino(c.ruta))
            continue;
        // What the ended run was writing when it stopped is not a whole copy; the last whole
        // one is the recovery file itself.
        (void)archivos::borrar(nativo(base(c.ruta) + kExtensionNueva));
        const auto bytes = leerArchivo(c.ruta);
        const auto copia = bytes ? LeerRecuperacion(*bytes) : std::nullopt;
        if (!copia) {
            ApartarComoDanado(c.ruta);
            continue;
        }
        return RecuperacionHallada{c.ruta, *copia, c.anticuada, QDateTime::fromMSecsSinceEpoch(c.momento / 1000000)};
    }
    return std::nullopt;
}

void DescartarRecuperacion(const QString& ruta) {
    if (ruta.isEmpty())
        return;
    (void)archivos::borrar(nativo(ruta));
    (void)archivos::borrar(nativo(base(ruta) + kExtensionNueva));
    (void)archivos::borrar(nativo(base(ruta) + kExtensionCerrojo));
    (void)sincronizarCarpeta(carpetaDe(nativo(ruta)));
}

namespace {

QString rutaPropia(const QString& carpeta) {
    if (carpeta.isEmpty())
        return QString();
    return carpeta + QLatin1Char('/') + kPrefijo + QString::number(numeroDeProceso()) + QLatin1Char('-') +
           QString::number(QDateTime::currentMSecsSinceEpoch()) + kExtension;
}

} // namespace

GuardianRecuperacion::GuardianRecuperacion(QString carpeta)
    : m_carpeta(std::move(carpeta)), m_ruta(rutaPropia(m_carpeta)),
      m_rutaCerrojo(m_ruta.isEmpty() ? QString() : base(m_ruta) + kExtensionCerrojo) {}

GuardianRecuperacion::~GuardianRecuperacion() {
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_fin = true;
    }
    m_aviso.notify_all();
    if (m_hilo.joinable())
        m_hilo.join();
    if (m_cerrojo >= 0) {
        // With no recovery file left the lock has nothing to tell; with one, its absence says
        // that this run has ended.
        (void)archivos::borrar(nativo(m_rutaCerrojo));
        ::close(m_cerrojo);
    }
}

void GuardianRecuperacion::guardar(CopiaRecuperacion copia) {
    pedir({false, std::move(copia)});
}

void GuardianRecuperacion::quitar() {
    pedir({true, {}});
}

void GuardianRecuperacion::pedir(Pedido pedido) {
    if (m_carpeta.isEmpty())
        return;
    {
        std::lock_guard<std::mutex> l(m_mutex);
        if (m_sellado || m_fin)
            return;
        // Nothing to take away when nothing was ever written.
        if (pedido.quitar && !m_hayArchivo && !m_ocupado && !m_pendiente)
            return;
        m_pendiente = std::move(pedido);
        // Started at the first request: a run that never generates anything has no thread.
        if (!m_hilo.joinable())
            m_hilo = std::thread([this] { trabajar(); });
    }
    m_aviso.notify_all();
}

bool GuardianRecuperacion::esperar() {
    std::unique_lock<std::mutex> l(m_mutex);
    m_aviso.wait(l, [this] { return !m_pendiente && !m_ocupado; });
    return m_ultimoBien;
}

void GuardianRecuperacion::sellar() {
    std::lock_guard<std::mutex> l(m_mutex);
    m_sellado = true;
}

bool GuardianRecuperacion::sellado() const {
    std::lock_guard<std::mutex> l(m_mutex);
    return m_sellado;
}

void GuardianRecuperacion::trabajar() {
    std::unique_lock<std::mutex> l(m_mutex);
    for (;;) {
        m_aviso.wait(l, [this] { return m_pendiente || m_fin; });
        if (!m_pendiente)
            return;
        Pedido pedido = std::move(*m_pendiente);
        m_pendiente.reset();
        m_ocupado = true;
        l.unlock();
        const int error = pedido.quitar ? borrar() : escribir(pedido.copia);
        if (error && !pedido.quitar)
            marcarAnticuada();
        // Told once, until a write works again, and before anyone waiting hears it is done;
        // outside the lock, since the window may ask for something meanwhile.
        l.lock();
        const bool avisar = error && m_ultimoBien && m_alFallar;
        l.unlock();
        if (avisar)
            m_alFallar(QStringLiteral("No se puede guardar la copia del código sin guardar en %1: %2.")
                           .arg(m_carpeta, motivoDeError(error)));
        l.lock();
        m_ocupado = false;
        m_ultimoBien = error == 0;
        m_hayArchivo = !pedido.quitar || error;
        m_aviso.notify_all();
    }
}

int GuardianRecuperacion::tomarCerrojo() {
    if (m_cerrojo >= 0)
        return 0;
    if (const int e = crearCarpeta(m_carpeta))
        return e;
    const int fd = abrirConCerrojo(nativo(m_rutaCerrojo));
    if (fd < 0)
        return errno;
    m_cerrojo = fd;
    return 0;
}

int GuardianRecuperacion::escribir(const CopiaRecuperacion& copia) {
    // The lock first: from the moment the file exists, a start elsewhere sees that its run is
    // alive.
    if (const int e = tomarCerrojo())
        return e;
    const QByteArray bytes = SerializarRecuperacion(copia);
    // The one replace protocol, with a name of its own beside the copy (".nuevo", only ever
    // written here, so nothing to mark) and the copy kept to its owner alone.
    PedidoReemplazo pedido;
    pedido.destino = nativo(m_ruta);
    pedido.seguirEnlaces = false;
    pedido.temporal = Temporal::Propio;
    pedido.rutaTemporal = nativo(base(m_ruta) + kExtensionNueva);
    pedido.comprobar = false;
    pedido.conservarPropietario = false;
    pedido.permisos = 0600;
    pedido.barrerRestos = false;
    pedido.costuras = false;
    pedido.volcar = [&](int fd) { return escribirTodo(fd, bytes.constData(), bytes.size()); };
    const ResultadoReemplazo r = reemplazar(pedido);
    if (!r.hecho())
        return r.error;
    const int fd = abrirParaLeerSinSeguir(pedido.destino);
    if (fd >= 0) {
        m_escrito = identidadDe(fd);
        ::close(fd);
    }
    return 0;
}

// The copy on the disk is the last one that worked, and the pane has moved on: its owner's
// write bit goes, which takes no room on a full disk and no right on the folder, and tells
// the next start. A write that works later puts a new file in its place, writable again.
void GuardianRecuperacion::marcarAnticuada() {
    if (!m_escrito)
        return;
    const int fd = abrirParaLeerSinSeguir(nativo(m_ruta));
    if (fd < 0)
        return;
    struct stat datos {};
    // Only the file that write left: one the failed write still renamed into place is the
    // newest copy, not an older one.
    if (::fstat(fd, &datos) == 0 && S_ISREG(datos.st_mode) && identidadDe(fd) == m_escrito)
        dejarSoloLectura(fd);
    ::close(fd);
}

int GuardianRecuperacion::borrar() {
    const QByteArray ruta = nativo(m_ruta);
    int e = archivos::borrar(ruta);
    if (e == ENOENT)
        e = 0;
    (void)archivos::borrar(nativo(base(m_ruta) + kExtensionNueva));
    (void)sincronizarCarpeta(nativo(m_carpeta));
    return e;
}

} // namespace quertix
