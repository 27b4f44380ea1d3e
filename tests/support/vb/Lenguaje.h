#pragma once

#include "support/vb/Valores.h"

#include <QHash>
#include <QString>

#include <optional>
#include <utility>

namespace quertix::pruebas::vb {

// The names the language gives a meaning to.

const QHash<QString, Valor>& Constantes();
// Function name -> fewest and most arguments.
const QHash<QString, std::pair<int, int>>& Funciones();
bool Reservada(const QString& clave);
std::optional<Declarado> TipoDeclarado(const QString& clave);

} // namespace quertix::pruebas::vb
