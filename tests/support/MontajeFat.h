#pragma once

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace quertix::pruebas {

// A small FAT volume mounted through FUSE in a folder of the test's own, as a USB stick is:
// no extended attributes, no hard links, no nameless files, no permission bits (fchmod answers
// ENOSYS). `listo()` is false, with the reason in `porque`, where this machine cannot mount
// one (no fusefat, no /dev/fuse, no right to mount); the test is skipped then.
class MontajeFat {
public:
    MontajeFat() {
        const QString fusefat = QStandardPaths::findExecutable(QStringLiteral("fusefat"));
        const QString mkfs = QStandardPaths::findExecutable(QStringLiteral("mkfs.vfat"), {"/usr/sbin", "/sbin"});
        if (fusefat.isEmpty() || mkfs.isEmpty()) {
            porque = QStringLiteral("faltan fusefat o mkfs.vfat");
            return;
        }
        const QString imagen = m_dir.filePath(QStringLiteral("fat.img"));
        m_punto = m_dir.filePath(QStringLiteral("montaje"));
        QDir().mkpath(m_punto);
        QFile f(imagen);
        if (!f.open(QIODevice::WriteOnly) || !f.resize(qint64(256) << 20)) {
            porque = QStringLiteral("no se pudo crear la imagen");
            return;
        }
        f.close();
        if (QProcess::execute(mkfs, {QStringLiteral("-F"), QStringLiteral("32"), imagen}) != 0) {
            porque = QStringLiteral("mkfs.vfat falló");
            return;
        }
        if (QProcess::execute(fusefat, {QStringLiteral("-o"), QStringLiteral("rw+"), imagen, m_punto}) != 0) {
            porque = QStringLiteral("fusefat no pudo montar la imagen");
            return;
        }
        m_montado = true;
    }
    ~MontajeFat() {
        if (!m_montado)
            return;
        for (const char* programa : {"fusermount3", "fusermount"})
            if (QProcess::execute(QString::fromLatin1(programa), {QStringLiteral("-u"), m_punto}) == 0)
                return;
    }
    MontajeFat(const MontajeFat&) = delete;
    MontajeFat& operator=(const MontajeFat&) = delete;

    bool listo() const { return m_montado; }
    QString punto() const { return m_punto; }
    QString porque;

private:
    QTemporaryDir m_dir;
    QString m_punto;
    bool m_montado = false;
};

} // namespace quertix::pruebas
