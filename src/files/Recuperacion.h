#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace quertix {

// What a recovery file keeps of a pane that was not saved: its text and the names already
// generated (which a new Generate must still refuse).
struct CopiaRecuperacion {
    QString texto;
    QStringList nombres;
    bool operator==(const CopiaRecuperacion& o) const { return texto == o.texto && nombres == o.nombres; }
};

// The user's state folder for this program: $XDG_STATE_HOME/quertix when that is an absolute
// path, otherwise ~/.local/state/quertix.
QString CarpetaRecuperacion();
// Where a write in place keeps the old bytes of the file until it is done: beside the
// recovery copy, in the user's own state folder.
QString CarpetaRespaldos();

// The file's bytes: a first line that names the format, the names, an empty line and the text,
// in UTF-8 (the pane may hold any character). Reading answers nothing for bytes that are not
// such a file.
QByteArray SerializarRecuperacion(const CopiaRecuperacion& copia);
std::optional<CopiaRecuperacion> LeerRecuperacion(const QByteArray& bytes);

// A recovery file that a run of the program left when it ended without closing (killed, or its
// session ended), found at the next start.
struct RecuperacionHallada {
    QString ruta;
    CopiaRecuperacion copia;
    // The run went on generating after this copy, and could not write what came later (its
    // state folder full or unwritable): the copy is older than the pane was, as of `momento`.
    bool anticuada = false;
    QDateTime momento; // when the copy was written
};

// The newest recovery file of the folder whose program is no longer running, or nothing. One
// that cannot be read as a recovery file is set aside (renamed with ".danado"), never deleted.
// The recovery files of a program still running (a second window open) are not offered.
std::optional<RecuperacionHallada> BuscarRecuperacion(const QString& carpeta);

// Removes a recovery file that was offered, once restored or declined.
void DescartarRecuperacion(const QString& ruta);

// Keeps this run's recovery file up to date, off the interface's thread. Each run has a file
// of its own in the folder, and holds a lock beside it for as long as it runs, which is how a
// later start tells a file of a run that has ended. The file is written atomically (a new file
// forced to the disk, then renamed), so it is always a whole copy of one moment of the pane.
//
// Asking is cheap and never waits for the disk: only the latest of several requests still
// waiting is done. With an empty folder it does nothing at all.
class GuardianRecuperacion {
public:
    explicit GuardianRecuperacion(QString carpeta);
    // Does what was asked, then stops. The file stays: a run that ends without closing leaves
    // it for the next start.
    ~GuardianRecuperacion();
    GuardianRecuperacion(const GuardianRecuperacion&) = delete;
    GuardianRecuperacion& operator=(const GuardianRecuperacion&) = delete;

    void guardar(CopiaRecuperacion copia);
    void quitar();
    // Waits until everything asked so far is done. True when the file is as last asked.
    bool esperar();
    // From here on, requests change nothing: the program is ending and the file (or its
    // absence) says what the next start must know.
    void sellar();
    bool sellado() const;

    QString carpeta() const { return m_carpeta; }
    QString ruta() const { return m_ruta; }

    // Told, on the worker's thread, when the file cannot be kept, with the reason in the user's
    // words; once, until a write works again. Set before the first request.
    void alFallar(std::function<void(const QString& motivo)> aviso) { m_alFallar = std::move(aviso); }

private:
    struct Pedido {
        bool quitar = false;
        CopiaRecuperacion copia;
    };
    void pedir(Pedido pedido);
    void trabajar();
    // 0 or the errno.
    int escribir(const CopiaRecuperacion& copia);
    int borrar();
    int tomarCerrojo();

    const QString m_carpeta;
    const QString m_ruta;
    const QString m_rutaCerrojo;
    int m_cerrojo = -1; // only the worker touches it
    // The file of the last write that worked (device and inode), also the worker's alone: a
    // write that fails later leaves it in place, and marks it as older than the pane.
    std::optional<std::pair<quint64, quint64>> m_escrito;
    void marcarAnticuada();

    mutable std::mutex m_mutex;
    std::condition_variable m_aviso;
    std::optional<Pedido> m_pendiente;
    bool m_ocupado = false;
    bool m_fin = false;
    bool m_sellado = false;
    bool m_ultimoBien = true;
    bool m_hayArchivo = false;
    std::function<void(const QString&)> m_alFallar;
    std::thread m_hilo;
};

} // namespace quertix
