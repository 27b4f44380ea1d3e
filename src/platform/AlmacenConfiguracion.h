#pragma once

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <vector>

#include <sys/types.h>
#include <time.h>

namespace quertix {

// What a path leads to (through links): nothing, or a file as the system describes it. Two are
// equal when they are the same file with the same size and modification time.
struct IdentidadArchivo {
    bool existe = false;
    dev_t dispositivo = 0;
    ino_t nodo = 0;
    off_t tamano = 0;
    timespec modificado{};
    mode_t modo = 0;
    bool operator==(const IdentidadArchivo& otra) const;
};

// One value of a batch: where it goes and its text.
struct ValorConfiguracion {
    QString seccion;
    QString clave;
    QString valor;
};

// The per-user settings store: text values by application, section and key. A value that
// was never written reads as the empty text.
class AlmacenConfiguracion {
public:
    virtual ~AlmacenConfiguracion() = default;
    virtual QString leer(const QString& aplicacion, const QString& seccion, const QString& clave) = 0;
    // False when the value could not be stored.
    virtual bool escribir(const QString& aplicacion, const QString& seccion, const QString& clave,
                          const QString& valor) = 0;
    // Several values of one application, as the close stores them. A store that can write them
    // all in one pass does so; this one hands each to escribir in turn, in their order, tries
    // every one even after one fails or throws, and is false when any could not be stored.
    virtual bool escribirVarios(const QString& aplicacion, const std::vector<ValorConfiguracion>& valores);
    // What the store has found that the user should hear of (a file set aside, a path it can
    // never write), each thing only the first time; empty when there is nothing new.
    virtual QString tomarAviso() { return QString(); }
};

// An INI file per application in the user's configuration folder: XDG_CONFIG_HOME (or
// ~/.config) / Quertix / <application>.ini, in the form QSettings writes. The folder is looked
// up on every call, so a change of XDG_CONFIG_HOME takes effect at once. Any text, of any
// length and with any characters, reads back exactly as it was written, as long as the whole
// file stays within kTamanoMaximo (a write that would pass it fails).
//
// The file is read once and its values kept while it stays the same file, unchanged (device,
// inode, size and modification time); a batch is one write of the whole file under one lock.
// Writing never waits: a file that is read-only, a path that is not a regular file, a folder
// that cannot be created or a file that another program is writing at that moment make
// escribir return false at once. Whatever sits at the path is looked at before it is opened,
// so a FIFO or a device there is never opened.
//
// A file that is not settings (QSettings finds lines it cannot read, as in binary junk) or is
// larger than kTamanoMaximo (which is not even read) gives no values: it is renamed beside
// itself, untouched, as <name>.danado-<yyyyMMdd-HHmmss>[-n], never over an existing file, and
// the next write starts a new file. It is found by the first read, or by the write when it was
// put there afterwards; until it is set aside, nothing is written over it.
class AlmacenQSettings : public AlmacenConfiguracion {
public:
    static constexpr qint64 kTamanoMaximo = 1024 * 1024;

    QString leer(const QString& aplicacion, const QString& seccion, const QString& clave) override;
    bool escribir(const QString& aplicacion, const QString& seccion, const QString& clave,
                  const QString& valor) override;
    bool escribirVarios(const QString& aplicacion, const std::vector<ValorConfiguracion>& valores) override;
    QString tomarAviso() override;

    // The file an application's settings live in.
    static QString rutaArchivo(const QString& aplicacion);

private:
    enum class Defecto { Ninguno, NoEsConfiguracion, DemasiadoGrande };
    struct Instantanea {
        IdentidadArchivo identidad;
        QMap<QString, QVariant> valores; // by "section/key", as QSettings read them
        // A file that is not settings still at the path (it could not be set aside): it is
        // neither read nor written over.
        Defecto defecto = Defecto::Ninguno;
    };

    // The values of the file at the path, read again only when it changed; null when it cannot
    // be read now. A file that is not settings is set aside here; conCerrojo says that the
    // caller holds the store's lock, which setting it aside needs.
    Instantanea* vigente(const QString& ruta, bool conCerrojo);
    void apartar(const QString& ruta, Instantanea& instantanea, bool conCerrojo);
    void avisar(const QString& aviso);

    std::map<QString, Instantanea> m_instantaneas; // by file
    QStringList m_avisos;                          // not handed out yet
    QSet<QString> m_avisosDados;
};

// The name the running program keeps its settings under: its file name without extension.
QString NombreAplicacion();

} // namespace quertix
