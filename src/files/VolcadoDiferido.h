#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

namespace quertix {

// Forcing a replaced file's bytes to the disk, after it is already in place, on a thread of
// its own, so the user does not wait for the disk.
//
// Every write of this folder builds the new file beside the target and renames it over the
// target, so a crash of the program leaves the old file or the new one, never a mix. What a
// power cut may do to a file whose bytes are still on their way to the disk depends on the
// file system; ext4 and btrfs write them before the rename itself is on disk. Flushing
// right after the rename keeps that time short on every file system. A flush that fails
// (the disk refused the data) is told to the user afterwards, through AvisoVolcado.

// Hands over the new file's descriptor (now owned here) and the folder whose entry changed.
// `fallo` is an error already known for the flush (from the fault seam), or 0. `anterior`,
// when not -1, is a descriptor that still holds the replaced file: its last close is when
// the system frees that file's blocks, which for a file of many megabytes takes longer than
// writing a new one, so it is closed here too, after the flush.
void EncargarVolcado(int fd, const QByteArray& carpeta, const QString& ruta, int fallo = 0, int anterior = -1);

// Waits until every flush handed over so far is done. The program calls it before it ends,
// so that a file saved just before closing is on the disk when the process goes.
void EsperarVolcados();

// Where a late failure is announced, in the thread of the user interface.
class AvisoVolcado : public QObject {
    Q_OBJECT
public:
    // Created on first use; it must be first used in the user interface's thread.
    static AvisoVolcado* instancia();

signals:
    // The file at `ruta` was replaced, but the disk did not take its bytes: `motivo` says why.
    void fallo(const QString& ruta, const QString& motivo);

private:
    AvisoVolcado() = default;
};

} // namespace quertix
