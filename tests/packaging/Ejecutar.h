#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace quertix::prueba {

// What a finished tool said: its exit code (-1 when it could not start or crashed) and its
// standard output and error together, for the failure message.
struct Salida {
    int codigo = -1;
    QString texto;
};

// Runs a tool to its end with extra environment variables. No time limit of its own: the test
// runner's timeout covers a tool that hangs.
inline Salida ejecutar(const QString& programa, const QStringList& argumentos, const QProcessEnvironment& extra = {}) {
    QProcess p;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(extra);
    p.setProcessEnvironment(entorno);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos);
    Salida s;
    if (!p.waitForStarted(-1)) {
        s.texto = programa + QStringLiteral(": ") + p.errorString();
        return s;
    }
    p.waitForFinished(-1);
    s.texto = QString::fromLocal8Bit(p.readAll());
    if (p.exitStatus() == QProcess::NormalExit)
        s.codigo = p.exitCode();
    return s;
}

} // namespace quertix::prueba
