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
// equal when they are the same file with the same size, modification time, kind, permissions
// and owner.
struct IdentidadArchivo {
    bool existe = false;
    dev_t dispositivo = 0;
    ino_t nodo = 0;
    off_t tamano = 0;
    timespec modificado{};
    mode_t modo = 0;
    unsigned int propietario = 0; // the uid where the system has owners
    bool operator==(const IdentidadArchivo& otra) const;
};

// One value of a batch: where it goes and its text.
struct ValorConfiguracion {
    QString seccion;
    QString clave;
    QString valor;
    // A value the run holds as it found it: it goes only where the store holds nothing under
    // its key, so that what another run stored there since is kept.
    bool soloSiFalta = false;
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
    // all in one pass does so; this one hands each to escribir in turn, in their order (a value
    // soloSiFalta only when leer finds nothing under its key), tries every one even after one
    // fails or throws, and is false when any could not be stored.
    virtual bool escribirVarios(const QString& aplicacion, const std::vector<ValorConfiguracion>& valores);
    // What the store has found that the user should hear of (a file set aside, a path it can
    // never write), each thing only the first time; empty when there is nothing new.
    virtual QString tomarAviso() { return QString(); }
    // Why the last escribir or escribirVarios that returned false stored nothing, as one
    // sentence for the user; empty when the store cannot tell, and after a write that worked.
    virtual QString avisoDeFallo() const { return QString(); }
    // What this run has to tell the user and no longer can, the window being on its way out: it
    // waits for the next start, whose store hands it out with its first tomarAviso after reading
    // the application's settings. Each call replaces what this store left before; an empty text
    // takes it back. A store that keeps nothing between runs ignores it.
    virtual void avisarAlArrancar(const QString& aplicacion, const QString& avisos) {
        (void)aplicacion;
        (void)avisos;
    }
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
//
// A symbolic link at the path is followed only to a regular file of the user's own (the
// effective user's): that file is read and replaced, and the link stays. A link to anything
// else (a file of another user, a device, a folder, nothing at all) is never read nor written
// through: the link itself is set aside as a damaged file is, and the next write starts anew.
//
// A batch writes nothing when every value in it is soloSiFalta and the file holds them all.
// The notices kept for the next start live in the user's state folder (XDG_STATE_HOME, or
// ~/.local/state), quertix/avisos/<application>-<process>-<n>.aviso, one file per store.
class AlmacenQSettings : public AlmacenConfiguracion {
public:
    static constexpr qint64 kTamanoMaximo = 1024 * 1024;

    QString leer(const QString& aplicacion, const QString& seccion, const QString& clave) override;
    bool escribir(const QString& aplicacion, const QString& seccion, const QString& clave,
                  const QString& valor) override;
    bool escribirVarios(const QString& aplicacion, const std::vector<ValorConfiguracion>& valores) override;
    QString tomarAviso() override;
    QString avisoDeFallo() const override { return m_fallo; }
    void avisarAlArrancar(const QString& aplicacion, const QString& avisos) override;

    AlmacenQSettings();

    // The file an application's settings live in.
    static QString rutaArchivo(const QString& aplicacion);
    // The folder of the notices that wait for the next start.
    static QString carpetaAvisos();

private:
    enum class Defecto { Ninguno, NoEsConfiguracion, DemasiadoGrande, Enlace };
    struct Instantanea {
        IdentidadArchivo identidad;      // of the file the path leads to
        IdentidadArchivo enlace;         // of the path itself, when it is a symbolic link
        QByteArray destino;              // the file the path leads to, through every link
        QMap<QString, QVariant> valores; // by "section/key", as QSettings read them
        // A file that is not settings, or a link that is not followed, still at the path (it
        // could not be set aside): it is neither read nor written over.
        Defecto defecto = Defecto::Ninguno;
    };

    // The values of the file at the path, read again only when it changed; null when it cannot
    // be read now. A file that is not settings is set aside here; conCerrojo says that the
    // caller holds the store's lock, which setting it aside needs.
    Instantanea* vigente(const QString& ruta, bool conCerrojo);
    void apartar(const QString& ruta, Instantanea& instantanea, bool conCerrojo);
    void avisar(const QString& aviso);
    bool fallar(const QString& aviso);
    // The notices earlier runs left for this start, once per application.
    void recogerAvisos(const QString& aplicacion);

    std::map<QString, Instantanea> m_instantaneas; // by file
    QStringList m_avisos;                          // not handed out yet
    QSet<QString> m_avisosDados;
    QSet<QString> m_avisosRecogidos; // applications whose waiting notices were taken
    QString m_fallo;
    QString m_nombreAvisos; // this store's file among the waiting notices: <process>-<n>
    bool m_avisoDejado = false;
};

// The name the running program keeps its settings under: its file name without extension.
QString NombreAplicacion();

} // namespace quertix
