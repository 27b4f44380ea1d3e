#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QtGlobal>

#include <memory>

namespace quertix::pruebas::vb {

// Values. Strings are kept as the bytes of the code page, so that Chr, Asc, InStr and Len
// count and compare exactly what the Western Visual Basic does.

struct Fallo {
    int linea;
    QString motivo;
};

enum class Tipo { Vacio, Booleano, Entero, Largo, Real, Cadena, Matriz };
enum class Declarado { Integer, Long, Byte, Boolean, String, Single, Double, Variant };

struct Matriz;
struct Valor {
    Tipo tipo = Tipo::Vacio;
    qint64 n = 0; // Booleano (-1 or 0), Entero, Largo
    double r = 0;
    QByteArray s;
    // A fixed-size array: the variable holds it, only its elements are ever read or written.
    std::shared_ptr<Matriz> matriz;
};

// The elements never written keep the type's initial value; only the others are stored, so
// that an array of 32768 strings costs nothing until it is used.
struct Matriz {
    Declarado tipo;
    qint64 desde, hasta;
    QHash<qint64, Valor> valores;
};

inline Valor Booleano(bool b) {
    return {Tipo::Booleano, b ? -1 : 0, 0, {}, {}};
}
inline Valor Numero(qint64 n, Tipo t) {
    return {t, n, 0, {}, {}};
}
inline Valor Cadena(const QByteArray& s) {
    return {Tipo::Cadena, 0, 0, s, {}};
}
inline bool EsNumerico(const Valor& v) {
    return v.tipo != Tipo::Cadena;
}

// Error numbers and texts as the run-time reports them.
QString ErrorVB(int numero, const QString& detalle);
// The initial value of a variable of the type.
Valor PorOmision(Declarado t);

} // namespace quertix::pruebas::vb
