/*
 * Reads a form from a path, an open device or code in memory, and answers with the
 * LecturaFormulario the grammar filled. Each way in wraps its bytes in a Fuente and hands it with
 * an Analizador to leerLineas, then calls indexar once the lists are complete, so that lookups by
 * name can use a hash. Faults are not thrown but left in the result, so the caller has to look at
 * ok.
 */
#include "forms/LectorFormulario.h"

#include "forms/FuenteBytes.h"
#include "forms/GramaticaFormulario.h"
#include "platform/ArchivosSistema.h"
#include "platform/MotivosSistema.h"

#include <QBuffer>
#include <QFile>
#include <QIODevice>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace quertix {

using namespace lectura;

namespace {

// The file as the reader's source, each piece told to the caller, who may stop the reading.
class FuenteConAvance : public Fuente {
public:
    FuenteConAvance(int fd, qint64 total, const std::function<bool(qint64, qint64)>& avance)
        : m_fuente(fd), m_total(total), m_avance(avance) {}
    qint64 leer(char* destino, qint64 cuantos) override {
        const qint64 n = m_fuente.leer(destino, cuantos);
        if (n > 0) {
            m_hecho += n;
            // A file that grows while it is read raises the total: 120 bytes read of an expected
            // 100 are told as 120 of 120. A no is answered with -1, as a failed read would be, and
            // cancelada is what lets motivo tell them apart.
            if (!m_avance(m_hecho, qMax(m_total, m_hecho))) {
                cancelada = true;
                return -1;
            }
        }
        return n;
    }
    QString motivo() const override { return cancelada ? QStringLiteral("se canceló la lectura") : m_fuente.motivo(); }
    bool cancelada = false;

private:
    FuenteDescriptor m_fuente;
    qint64 m_total;
    qint64 m_hecho = 0;
    const std::function<bool(qint64, qint64)>& m_avance;
};

} // namespace

LecturaFormulario LeerFormulario(const QString& ruta) {
    bool cancelada = false;
    return LeerFormulario(ruta, {}, cancelada);
}

LecturaFormulario LeerFormulario(const QString& ruta, const std::function<bool(qint64, qint64)>& avance,
                                 bool& cancelada) {
    cancelada = false;
    LecturaFormulario r;
    Analizador a(r, ruta);
    if (ruta.isEmpty()) {
        a.errorDeLectura(QStringLiteral("no se indicó ningún archivo"));
        return r;
    }
    const QByteArray nativa = archivos::nativo(ruta);
    // Looked at before it is opened: opening a FIFO would wait for a writer, a device could
    // give bytes without end.
    struct stat datos {};
    if (archivos::datosDe(nativa, datos) != 0) {
        a.errorDeLectura(motivoDeLectura(errno));
        return r;
    }
    if (!S_ISREG(datos.st_mode)) {
        a.errorDeLectura(motivoNoRegular(datos.st_mode));
        return r;
    }
    const int fd = archivos::abrirParaLeer(nativa);
    if (fd < 0) {
        a.errorDeLectura(motivoDeLectura(errno));
        return r;
    }
    // The path may have been given to something else in between.
    if (::fstat(fd, &datos) != 0 || !S_ISREG(datos.st_mode)) {
        // Saved before other calls can change it. It only matters when fstat failed: datos is then
        // taken to hold the regular file of the first look still, so S_ISREG picks errno as the
        // reason; otherwise the kind of file is the reason.
        const int e = errno;
        a.errorDeLectura(S_ISREG(datos.st_mode) ? motivoDeLectura(e) : motivoNoRegular(datos.st_mode));
        ::close(fd);
        return r;
    }
    if (avance) {
        FuenteConAvance fuente(fd, datos.st_size, avance);
        leerLineas(fuente, a);
        cancelada = fuente.cancelada;
    } else {
        FuenteDescriptor fuente(fd);
        leerLineas(fuente, a);
    }
    ::close(fd);
    r.indexar();
    return r;
}

LecturaFormulario LeerCodigo(const QString& codigo) {
    // As UTF-8, which the reader tells from Windows-1252 line by line.
    return LeerCodigo(codigo.toUtf8());
}

LecturaFormulario LeerCodigo(const QByteArray& codigo) {
    LecturaFormulario r;
    Analizador a(r, QString());
    a.empezarEnElCodigo();
    // QBuffer takes a pointer to a byte array that is not const, hence this copy, which shares the
    // data until one side writes. It must outlive origen.
    QByteArray bytes = codigo;
    QBuffer origen(&bytes);
    origen.open(QIODevice::ReadOnly);
    FuenteDispositivo fuente(origen);
    leerLineas(fuente, a);
    r.indexar();
    return r;
}

LecturaFormulario LeerFormulario(QIODevice& origen) {
    LecturaFormulario r;
    auto* archivo = qobject_cast<QFile*>(&origen);
    Analizador a(r, archivo ? archivo->fileName() : QString());
    if (!origen.isReadable()) {
        a.errorDeLectura(QStringLiteral("no está abierto para leer"));
        return r;
    }
    FuenteDispositivo fuente(origen);
    leerLineas(fuente, a);
    r.indexar();
    return r;
}

QStringList ProcedimientosDelCodigo(const QString& codigo) {
    QStringList nombres;
    // The loop binds to a member of the temporary reading, which keeps the whole of it alive until
    // the loop ends.
    for (const ProcedimientoFormulario& p : LeerCodigo(codigo).procedimientos)
        nombres.append(p.nombre);
    return nombres;
}

} // namespace quertix
