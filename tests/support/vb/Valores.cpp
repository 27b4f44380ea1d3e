/*
 * Turns an error number into the text a test reads, and a declared type into the value its
 * variable starts with.
 */
#include "support/vb/Valores.h"

namespace quertix::pruebas::vb {

QString ErrorVB(int numero, const QString& detalle) {
    static const QHash<int, QString> textos = {{5, QStringLiteral("argumento o llamada a procedimiento no válida")},
                                               {6, QStringLiteral("desbordamiento")},
                                               {9, QStringLiteral("el subíndice está fuera del intervalo")},
                                               {11, QStringLiteral("división por cero")},
                                               {13, QStringLiteral("no coinciden los tipos")},
                                               {28, QStringLiteral("espacio de pila insuficiente")},
                                               {340, QStringLiteral("el elemento de la matriz de controles no existe")},
                                               {380, QStringLiteral("valor de propiedad no válido")}};
    // The last two texts go in through one arg call, so a "%1" inside `detalle` is kept as it is
    // and not filled in. A number with no entry in the table leaves the parentheses empty.
    return QStringLiteral("error %1 en tiempo de ejecución (%2): %3").arg(numero).arg(textos.value(numero), detalle);
}

Valor PorOmision(Declarado t) {
    switch (t) {
    case Declarado::String:
        return Cadena({});
    case Declarado::Boolean:
        return Booleano(false);
    case Declarado::Long:
        return Numero(0, Tipo::Largo);
    case Declarado::Single:
    case Declarado::Double:
        return {Tipo::Real, 0, 0, {}, {}};
    case Declarado::Variant:
        // A Variant starts as Vacio, the tipo a Valor has by default.
        return {};
    default:
        // Integer and Byte end here: both are held as Entero.
        return Numero(0, Tipo::Entero);
    }
}

} // namespace quertix::pruebas::vb
