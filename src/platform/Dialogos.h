#pragma once

#include "core/ColorVB.h"

#include <QString>

#include <optional>

namespace quertix {

enum class Icono { Ninguno, Informacion, Exclamacion, Critico, Pregunta };
enum class Botones { Aceptar, SiNo, SiNoCancelar };
enum class Respuesta { Aceptar, Si, No, Cancelar };

// A modal message box, described completely so that tests can compare every part of it.
struct Mensaje {
    QString texto;
    Icono icono = Icono::Ninguno;
    Botones botones = Botones::Aceptar;
    Respuesta predeterminado = Respuesta::Aceptar;
    QString titulo;

    bool operator==(const Mensaje& o) const {
        return texto == o.texto && icono == o.icono && botones == o.botones && predeterminado == o.predeterminado &&
               titulo == o.titulo;
    }
};

// What the font dialog is handed and hands back.
struct FuenteDialogo {
    QString nombre;
    bool negrita = false;
    bool cursiva = false;
    double tamano = 9.0;
};

// Everything modal that the main window asks of its user. The program uses the Qt
// implementation; tests use a double that answers from a script and records every call.
class Dialogos {
public:
    virtual ~Dialogos() = default;

    virtual Respuesta mensaje(const Mensaje& m) = 0;

    // filtro has the form "Description| pattern". Nothing when the user cancelled or the
    // dialog could not be shown.
    virtual std::optional<QString> guardarArchivo(const QString& filtro, const QString& carpetaInicial) = 0;
    virtual std::optional<QString> abrirArchivo(const QString& filtro, const QString& carpetaInicial) = 0;
    // The same, with a file of that folder (its path) already chosen, so that Enter takes it. A
    // dialog that cannot choose one beforehand starts in the folder, as the one above.
    virtual std::optional<QString> abrirArchivo(const QString& filtro, const QString& carpetaInicial,
                                                const QString& archivoElegido) {
        Q_UNUSED(archivoElegido);
        return abrirArchivo(filtro, carpetaInicial);
    }

    // banderas are the values the common dialogs define (4: no custom colours; 2: the font
    // dialog without effects). Nothing when cancelled.
    virtual std::optional<ColorVB> elegirColor(ColorVB colorEntregado, int banderas) = 0;
    virtual std::optional<FuenteDialogo> elegirFuente(const FuenteDialogo& entregada, int banderas) = 0;
};

} // namespace quertix
