#pragma once

#include "app/Contexto.h"

#include <QFileInfo>
#include <QString>

// What the file commands share: the titles of their boxes, the line break of their texts, the
// folder the next dialog opens in, a reason written as a sentence.
namespace quertix::comandos {

inline const QString kTituloQuertix = QStringLiteral("Quertix");
inline const QString kTituloAtencion = QStringLiteral("Atención");
inline const QString kCrLf = QStringLiteral("\r\n");

// The next file dialog opens where the user last chose a file, not back in the program's
// own folder (which, installed, is a system folder nobody saves into).
inline void recordarCarpeta(Contexto& c, const QString& ruta) {
    const QString carpeta = QFileInfo(ruta).absolutePath();
    if (QFileInfo(carpeta).isDir())
        c.cdGuardar.carpetaInicial = carpeta;
}

} // namespace quertix::comandos
