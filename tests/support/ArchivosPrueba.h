#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QString>
#include <QTest>

namespace quertix::pruebas {

// The bytes of a file as they are on disk; empty when it cannot be opened.
inline QByteArray Contenido(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Puts exactly these bytes in the file, making its folder first; a short write fails the test.
inline void Escribir(const QString& ruta, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Junk that is the same on every run, so a failure can be reproduced.
inline QByteArray AlAzar(int cantidad, quint32 semilla) {
    QByteArray bytes;
    QRandomGenerator generador(semilla);
    for (int i = 0; i < cantidad; ++i)
        bytes.append(static_cast<char>(generador.bounded(256)));
    return bytes;
}

} // namespace quertix::pruebas
