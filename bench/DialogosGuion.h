#pragma once

// The bench's stand-in for the user at the dialogs: it says Yes to the form-file warning,
// picks the file it was told to, acknowledges outcome messages and keeps every message, so
// the bench can tell a command that worked from one that only returned.

#include "platform/Dialogos.h"

#include <QList>

namespace banco {

class DialogosGuion : public quertix::Dialogos {
public:
    QString ruta; // what both file dialogs choose
    QList<quertix::Mensaje> mensajes;

    quertix::Respuesta mensaje(const quertix::Mensaje& m) override {
        mensajes.append(m);
        switch (m.botones) {
        case quertix::Botones::SiNo:
            return quertix::Respuesta::Si;
        case quertix::Botones::SiNoCancelar:
            return quertix::Respuesta::No; // the unsaved-changes question: leave without saving
        case quertix::Botones::Aceptar:
            break;
        }
        return quertix::Respuesta::Aceptar;
    }
    std::optional<QString> guardarArchivo(const QString&, const QString&) override { return ruta; }
    std::optional<QString> abrirArchivo(const QString&, const QString&) override { return ruta; }
    std::optional<quertix::ColorVB> elegirColor(quertix::ColorVB, int) override { return std::nullopt; }
    std::optional<quertix::FuenteDialogo> elegirFuente(const quertix::FuenteDialogo&, int) override {
        return std::nullopt;
    }
};

} // namespace banco
