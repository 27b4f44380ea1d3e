#pragma once

#include <QString>

namespace quertix {

// Where a file that cannot be used went: it is kept, beside itself, for the user to look at.
struct Apartado {
    int error = 0;   // 0, or the errno of the rename that failed
    QString destino; // the new path, when it worked
};

// Moves the file out of the way as <ruta>.danado-<yyyyMMdd-HHmmss>, with -2, -3... when that
// name is taken: never over an existing file, never deleted.
Apartado ApartarComoDanado(const QString& ruta);

} // namespace quertix
