#include "platform/AlmacenConfiguracion.h"

#include "platform/ApartarDanado.h"
#include "platform/Descriptor.h"
#include "platform/MotivosSistema.h"
#include "platform/ReemplazoAtomico.h"
#include "platform/TextoIni.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <QRegularExpression>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <optional>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quertix {

using namespace ini;

namespace {

bool SoloLectura(mode_t modo) {
    // The permission bits themselves: run as root, every access check would pass.
    return (modo & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

IdentidadArchivo DeDatos(const struct stat& datos) {
    IdentidadArchivo id;
    id.existe = true;
    id.dispositivo = datos.st_dev;
    id.nodo = datos.st_ino;
    id.tamano = datos.st_size;
    id.modificado = datos.st_mtim;
    id.modo = datos.st_mode;
    id.propietario = datos.st_uid;
    return id;
}

bool NadaAhi(int error) {
    return error == ENOENT || error == ENOTDIR;
}

// What a path is, without opening anything: the link itself when it is a symbolic link, and
// the file it leads to through every link, at `destino`.
struct Ruta {
    IdentidadArchivo enlace;
    IdentidadArchivo archivo;
    QByteArray destino;
    bool operator==(const Ruta& otra) const { return enlace == otra.enlace && archivo == otra.archivo; }
};

// 0, or the errno when that cannot be known; a path that leads nowhere (a folder of it missing,
// a link to nothing, links in a loop) has nothing there.
int Examinar(const QByteArray& ruta, Ruta& r) {
    r = Ruta{};
    r.destino = ruta;
    struct stat datos {};
    if (::lstat(ruta.constData(), &datos) != 0)
        return NadaAhi(errno) ? 0 : errno;
    if (!S_ISLNK(datos.st_mode)) {
        r.archivo = DeDatos(datos);
        return 0;
    }
    r.enlace = DeDatos(datos);
    // The same reading of the links as the replace protocol's. A chain too long to follow, or
    // a loop, ends on a link: it leads to nothing.
    r.destino = archivos::destinoFinal(ruta);
    if (::lstat(r.destino.constData(), &datos) != 0)
        return NadaAhi(errno) || errno == ELOOP ? 0 : errno;
    if (!S_ISLNK(datos.st_mode))
        r.archivo = DeDatos(datos);
    return 0;
}

// A link is followed only to a regular file the user owns: writing through any other would
// rewrite a file that is not the user's settings (someone else's, a device), or make one
// wherever the link points.
bool EnlaceAdmitido(const Ruta& r) {
    return !r.enlace.existe || (r.archivo.existe && S_ISREG(r.archivo.modo) && r.archivo.propietario == ::geteuid());
}

struct ContenidoArchivo {
    int error = 0;
    IdentidadArchivo identidad; // of the file the bytes are from
    bool demasiadoGrande = false;
    QByteArray bytes;
};

// The file's bytes, when it is a regular file within the limit; a larger one is not read.
ContenidoArchivo LeerArchivo(const QByteArray& ruta) {
    ContenidoArchivo c;
    // The path was looked at first; should a FIFO take the file's place since, O_NONBLOCK keeps
    // the open from waiting for a writer, and a link put there is not followed.
    const int fd = ::open(ruta.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        c.error = errno;
        return c;
    }
    struct stat datos {};
    if (::fstat(fd, &datos) != 0) {
        c.error = errno;
    } else {
        c.identidad = DeDatos(datos);
        if (!S_ISREG(datos.st_mode)) {
            // Not read: the caller sees the kind in the identity.
        } else if (datos.st_size > AlmacenQSettings::kTamanoMaximo) {
            c.demasiadoGrande = true;
        } else {
            // A file that grew since fstat is read on, up to one byte past the limit, which tells
            // it too large.
            c.error = descriptor::leerTodo(fd, c.bytes, datos.st_size, AlmacenQSettings::kTamanoMaximo + 1);
            if (c.bytes.size() > AlmacenQSettings::kTamanoMaximo) {
                c.demasiadoGrande = true;
                c.bytes.clear();
            }
        }
    }
    ::close(fd);
    return c;
}

// The path as the user knows it: the home folder as "~".
QString ParaMostrar(const QString& ruta) {
    const QString casa = QDir::homePath();
    if (casa.size() > 1 && ruta.startsWith(casa + QLatin1Char('/')))
        return QLatin1Char('~') + ruta.mid(casa.size());
    return ruta;
}

QString AvisoNoSePuedeGuardar(const QString& ruta, mode_t modo) {
    return QStringLiteral("La configuración no se puede guardar en %1: %2.")
        .arg(ParaMostrar(ruta), motivoNoRegular(modo));
}

QString AvisoNoSeGuardo(const QString& ruta, const QString& motivo) {
    return QStringLiteral("La configuración no se pudo guardar en %1: %2.").arg(ParaMostrar(ruta), motivo);
}

// Why a link is not followed, to end "un enlace a <where>, ...".
QString MotivoEnlace(const IdentidadArchivo& archivo) {
    if (!archivo.existe)
        return QStringLiteral("que no lleva a ningún archivo");
    if (!S_ISREG(archivo.modo))
        return QStringLiteral("que no es un archivo común");
    return QStringLiteral("un archivo que no es suyo");
}

QString AvisoNoSePudoApartar(const QString& ruta, int error) {
    return QStringLiteral("La configuración guardada en %1 está dañada y no se pudo apartar (%2): no se escribirá "
                          "sobre ella.")
        .arg(ParaMostrar(ruta), motivoDeError(error));
}

} // namespace

namespace {

// The application's name as a file name: it must not lead out of its folder.
QString NombreArchivo(const QString& aplicacion) {
    QString nombre = aplicacion;
    nombre.replace(QLatin1Char('/'), QLatin1Char('_'));
    if (nombre.isEmpty() || nombre == QLatin1String(".") || nombre == QLatin1String(".."))
        nombre = QStringLiteral("quertix");
    return nombre;
}

// The folder and those above it that are missing, private to the user: the notices name the
// user's files.
bool CrearCarpetaPrivada(const QString& carpeta) {
    const QByteArray n = QFile::encodeName(carpeta);
    struct stat datos {};
    if (::stat(n.constData(), &datos) == 0)
        return S_ISDIR(datos.st_mode);
    const qsizetype barra = carpeta.lastIndexOf(QLatin1Char('/'));
    if (barra > 0 && !CrearCarpetaPrivada(carpeta.left(barra)))
        return false;
    return ::mkdir(n.constData(), 0700) == 0 || errno == EEXIST;
}

constexpr qint64 kTamanoMaximoAviso = 64 * 1024;

} // namespace

AlmacenQSettings::AlmacenQSettings() {
    // Two stores of one process (two windows) each keep their own notices.
    static std::atomic<int> cuenta{0};
    m_nombreAvisos = QString::number(::getpid()) + QLatin1Char('-') + QString::number(++cuenta);
}

QString AlmacenQSettings::rutaArchivo(const QString& aplicacion) {
    const QString carpeta = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return carpeta + QLatin1String("/Quertix/") + NombreArchivo(aplicacion) + QLatin1String(".ini");
}

QString AlmacenQSettings::carpetaAvisos() {
    // Not beside the settings: when their folder is what cannot be written, the notice that
    // says so must still be kept.
    const QString estado = qEnvironmentVariable("XDG_STATE_HOME");
    const QString base = !estado.isEmpty() && QDir::isAbsolutePath(estado) ? QDir::cleanPath(estado)
                                                                           : QDir::homePath() + "/.local/state";
    return base + QLatin1String("/quertix/avisos");
}

AlmacenQSettings::Instantanea* AlmacenQSettings::vigente(const QString& ruta, bool conCerrojo) {
    const QByteArray nativa = QFile::encodeName(ruta);
    Ruta actual;
    if (Examinar(nativa, actual) != 0)
        return nullptr;
    const auto guardada = m_instantaneas.find(ruta);
    if (guardada != m_instantaneas.end() && guardada->second.identidad == actual.archivo &&
        guardada->second.enlace == actual.enlace) {
        guardada->second.destino = actual.destino;
        // Found at a read that could not set it aside; the write holds the lock and can.
        if (guardada->second.defecto != Defecto::Ninguno && conCerrojo)
            apartar(ruta, guardada->second, true);
        return &guardada->second;
    }
    Instantanea nueva;
    nueva.identidad = actual.archivo;
    nueva.enlace = actual.enlace;
    nueva.destino = actual.destino;
    if (!EnlaceAdmitido(actual)) {
        nueva.defecto = Defecto::Enlace;
    } else if (actual.archivo.existe && S_ISREG(actual.archivo.modo)) {
        const ContenidoArchivo contenido = LeerArchivo(actual.destino);
        if (contenido.error != 0)
            return nullptr;
        nueva.identidad = contenido.identidad;
        const bool propio = S_ISREG(contenido.identidad.modo) && contenido.identidad.propietario == ::geteuid();
        if (actual.enlace.existe && !propio) {
            // What the link leads to changed between the look and the opening.
            nueva.defecto = Defecto::Enlace;
        } else if (contenido.demasiadoGrande) {
            nueva.defecto = Defecto::DemasiadoGrande;
        } else if (S_ISREG(contenido.identidad.modo)) {
            const std::optional<LecturaIni> lectura = LeerIni(contenido.bytes);
            if (!lectura)
                return nullptr;
            if (lectura->esConfiguracion)
                nueva.valores = lectura->valores;
            else
                nueva.defecto = Defecto::NoEsConfiguracion;
        }
    }
    if (!nueva.enlace.existe && nueva.identidad.existe && !S_ISREG(nueva.identidad.modo))
        avisar(AvisoNoSePuedeGuardar(ruta, nueva.identidad.modo));
    if (nueva.defecto != Defecto::Ninguno)
        apartar(ruta, nueva, conCerrojo);
    Instantanea& guardar = m_instantaneas[ruta];
    guardar = std::move(nueva);
    return &guardar;
}

void AlmacenQSettings::apartar(const QString& ruta, Instantanea& instantanea, bool conCerrojo) {
    // A file with every write bit off was made so on purpose: it stays as it is, and it is
    // never written over either. A link is moved itself, and what it leads to stays as it is.
    if (instantanea.defecto != Defecto::Enlace && SoloLectura(instantanea.identidad.modo))
        return;
    std::optional<QLockFile> cerrojo;
    if (!conCerrojo) {
        cerrojo.emplace(ruta + QLatin1String(".lock"));
        // A writer at work may be replacing this very file: it is left to the next write.
        if (!cerrojo->tryLock(0))
            return;
    }
    // Only the file that was judged, should another have taken its place meanwhile.
    const QByteArray nativa = QFile::encodeName(ruta);
    Ruta ahora;
    if (Examinar(nativa, ahora) != 0 || !(ahora.archivo == instantanea.identidad) ||
        !(ahora.enlace == instantanea.enlace))
        return;
    const Apartado apartado = ApartarComoDanado(ruta);
    if (apartado.error != 0) {
        avisar(AvisoNoSePudoApartar(ruta, apartado.error));
        return;
    }
    const QString nombre = QFileInfo(apartado.destino).fileName();
    switch (instantanea.defecto) {
    case Defecto::DemasiadoGrande:
        avisar(QStringLiteral("La configuración guardada ocupaba más de 1 MB: se apartó como %1 y se empezará "
                              "una nueva.")
                   .arg(nombre));
        break;
    case Defecto::Enlace:
        avisar(
            QStringLiteral("La configuración guardada era un enlace a %2, %3: se apartó como %1 y se empezará "
                           "una nueva.")
                .arg(nombre, ParaMostrar(QFile::decodeName(instantanea.destino)), MotivoEnlace(instantanea.identidad)));
        break;
    default:
        avisar(QStringLiteral("La configuración guardada estaba dañada: se apartó como %1 y se empezará una nueva.")
                   .arg(nombre));
        break;
    }
    // Nothing at the path now: whatever is put there next is a file of its own, and is read.
    instantanea = Instantanea{};
}

void AlmacenQSettings::avisar(const QString& aviso) {
    if (m_avisosDados.contains(aviso))
        return;
    m_avisosDados.insert(aviso);
    m_avisos.append(aviso);
}

bool AlmacenQSettings::fallar(const QString& aviso) {
    m_fallo = aviso;
    return false;
}

QString AlmacenQSettings::tomarAviso() {
    const QString avisos = m_avisos.join(QLatin1Char(' '));
    m_avisos.clear();
    return avisos;
}

void AlmacenQSettings::recogerAvisos(const QString& aplicacion) {
    if (m_avisosRecogidos.contains(aplicacion))
        return;
    m_avisosRecogidos.insert(aplicacion);
    const QString carpeta = carpetaAvisos();
    const QRegularExpression suyo(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(NombreArchivo(aplicacion)) + QLatin1String("-\\d+-\\d+\\.aviso")));
    const QString propio = NombreArchivo(aplicacion) + QLatin1Char('-') + m_nombreAvisos + QLatin1String(".aviso");
    // The oldest first, as they were left.
    const QStringList nombres = QDir(carpeta).entryList(QDir::Files, QDir::Time | QDir::Reversed);
    for (const QString& nombre : nombres) {
        if (!suyo.match(nombre).hasMatch() || (nombre == propio && m_avisoDejado))
            continue;
        const QByteArray ruta = QFile::encodeName(carpeta + QLatin1Char('/') + nombre);
        const ContenidoArchivo contenido = LeerArchivo(ruta);
        if (contenido.error == 0 && S_ISREG(contenido.identidad.modo) && !contenido.demasiadoGrande &&
            contenido.bytes.size() <= kTamanoMaximoAviso) {
            const QString texto = QString::fromUtf8(contenido.bytes).trimmed();
            if (!texto.isEmpty())
                avisar(texto);
        }
        // Told once: the start after this one does not say it again.
        ::unlink(ruta.constData());
    }
}

void AlmacenQSettings::avisarAlArrancar(const QString& aplicacion, const QString& avisos) {
    const QString carpeta = carpetaAvisos();
    const QByteArray ruta = QFile::encodeName(carpeta + QLatin1Char('/') + NombreArchivo(aplicacion) +
                                              QLatin1Char('-') + m_nombreAvisos + QLatin1String(".aviso"));
    if (avisos.trimmed().isEmpty()) {
        if (m_avisoDejado)
            ::unlink(ruta.constData());
        m_avisoDejado = false;
        return;
    }
    if (!CrearCarpetaPrivada(carpeta))
        return;
    const QByteArray texto = avisos.toUtf8().left(kTamanoMaximoAviso - 1) + '\n';
    archivos::PedidoReemplazo pedido;
    pedido.destino = ruta;
    pedido.seguirEnlaces = false;
    pedido.comprobar = false;
    pedido.costuras = false;
    pedido.conservarPropietario = false;
    pedido.permisos = 0600;
    pedido.volcar = [&](int fd) { return archivos::escribirTodo(fd, texto.constData(), texto.size()); };
    if (archivos::reemplazar(pedido).hecho())
        m_avisoDejado = true;
}

QString AlmacenQSettings::leer(const QString& aplicacion, const QString& seccion, const QString& clave) {
    // What earlier runs could not say goes before what this reading finds.
    recogerAvisos(aplicacion);
    // Reading takes no lock, so it never waits for a writer.
    const Instantanea* instantanea = vigente(rutaArchivo(aplicacion), false);
    return instantanea ? ComoTexto(instantanea->valores.value(Clave(seccion, clave))) : QString();
}

bool AlmacenQSettings::escribir(const QString& aplicacion, const QString& seccion, const QString& clave,
                                const QString& valor) {
    return escribirVarios(aplicacion, {{seccion, clave, valor}});
}

bool AlmacenQSettings::escribirVarios(const QString& aplicacion, const std::vector<ValorConfiguracion>& valores) {
    m_fallo.clear();
    const QString ruta = rutaArchivo(aplicacion);
    const QByteArray nativa = QFile::encodeName(ruta);
    Ruta actual;
    if (const int e = Examinar(nativa, actual))
        return fallar(AvisoNoSeGuardo(ruta, motivoDeError(e)));
    // A link that is not followed is set aside below, under the lock, whatever it leads to.
    if (EnlaceAdmitido(actual) && actual.archivo.existe) {
        if (!S_ISREG(actual.archivo.modo)) {
            const QString aviso = AvisoNoSePuedeGuardar(ruta, actual.archivo.modo);
            avisar(aviso);
            return fallar(aviso);
        }
        if (SoloLectura(actual.archivo.modo))
            return fallar(AvisoNoSeGuardo(ruta, QStringLiteral("el archivo es de solo lectura")));
    }
    const QString carpeta = QFileInfo(ruta).absolutePath();
    if (!QDir().mkpath(carpeta))
        return fallar(
            AvisoNoSeGuardo(ruta, QStringLiteral("no se pudo crear la carpeta %1").arg(ParaMostrar(carpeta))));
    // The lock QSettings takes for a write, once for the whole batch. QSettings would wait for
    // it without limit, and up to half a minute for a lock left by another machine on a shared
    // home folder. The window is closing: better to skip the settings than to hang. A lock left
    // by a process of this machine that has ended is cleared here at once.
    QLockFile cerrojo(ruta + QLatin1String(".lock"));
    if (!cerrojo.tryLock(0))
        return fallar(AvisoNoSeGuardo(ruta, cerrojo.error() == QLockFile::LockFailedError
                                                ? QStringLiteral("otro programa estaba escribiendo el archivo")
                                                : QStringLiteral("no se pudo bloquear el archivo")));
    const Instantanea* base = vigente(ruta, true);
    // Unreadable now, something other than a file, or not settings and still there: writing
    // over it would lose what it holds.
    if (!base)
        return fallar(AvisoNoSeGuardo(ruta, QStringLiteral("no se pudo leer el archivo")));
    if (base->defecto != Defecto::Ninguno)
        return fallar(AvisoNoSeGuardo(ruta, base->defecto == Defecto::Enlace
                                                ? QStringLiteral("el enlace no se pudo apartar")
                                                : QStringLiteral("el archivo está dañado y no se pudo apartar")));
    if (base->identidad.existe && !S_ISREG(base->identidad.modo))
        return fallar(AvisoNoSePuedeGuardar(ruta, base->identidad.modo));
    if (base->identidad.existe && SoloLectura(base->identidad.modo))
        return fallar(AvisoNoSeGuardo(ruta, QStringLiteral("el archivo es de solo lectura")));
    QMap<QString, QVariant> nuevos = base->valores;
    bool cambia = false;
    for (const ValorConfiguracion& v : valores) {
        const QString clave = Clave(v.seccion, v.clave);
        const auto hay = nuevos.constFind(clave);
        // What another run stored since stays; what the file holds already is not written again.
        if (hay != nuevos.cend() &&
            (v.soloSiFalta || (hay->typeId() == QMetaType::QString && hay->toString() == v.valor)))
            continue;
        nuevos.insert(clave, v.valor);
        cambia = true;
    }
    if (!cambia)
        return true;
    const std::optional<QByteArray> texto = TextoIni(nuevos);
    if (!texto)
        return fallar(AvisoNoSeGuardo(ruta, QStringLiteral("no se pudo preparar su texto")));
    // A file past the limit would be taken for junk by the next read.
    if (texto->size() > kTamanoMaximo)
        return fallar(AvisoNoSeGuardo(ruta, QStringLiteral("ocuparía más de 1 MB")));
    // Through the one replace protocol: the old file or the new one, never a part, and both the
    // file and its name on the disk before the settings count as kept. Checked above already,
    // the file a link leads to included: that very file is replaced, and a link put in its
    // place since is replaced itself, not followed.
    archivos::PedidoReemplazo pedido;
    pedido.destino = base->destino.isEmpty() ? nativa : base->destino;
    pedido.seguirEnlaces = false;
    pedido.comprobar = false;
    pedido.costuras = false;
    pedido.volcar = [&](int fd) { return archivos::escribirTodo(fd, texto->constData(), texto->size()); };
    const archivos::ResultadoReemplazo hecho = archivos::reemplazar(pedido);
    if (!hecho.hecho())
        return fallar(AvisoNoSeGuardo(ruta, hecho.motivo.isEmpty() ? motivoDeError(hecho.error) : hecho.motivo));
    // What the file holds now is known: the next read need not parse it.
    Instantanea escrita;
    escrita.valores = std::move(nuevos);
    Ruta ahora;
    if (Examinar(nativa, ahora) == 0 && EnlaceAdmitido(ahora)) {
        escrita.identidad = ahora.archivo;
        escrita.enlace = ahora.enlace;
        escrita.destino = ahora.destino;
        m_instantaneas[ruta] = std::move(escrita);
    } else {
        m_instantaneas.erase(ruta);
    }
    return true;
}

} // namespace quertix
