#include "support/vb/Maquina.h"

#include "core/CodigoPagina.h"
#include "support/vb/Lenguaje.h"

#include <cmath>

namespace quertix::pruebas::vb {

// What a value becomes where another type is wanted, and where a variable keeps it.

QString Maquina::describir(const Fallo& f) const {
    if (f.linea == 0)
        return QStringLiteral("fuera del código: ") + f.motivo;
    return QStringLiteral("línea %1: %2: %3").arg(f.linea).arg(f.motivo, textos.value(f.linea));
}

qint64 Maquina::aEntero(const Valor& v, qint64 menor, qint64 mayor) const {
    qint64 n = 0;
    switch (v.tipo) {
    case Tipo::Vacio:
        break;
    case Tipo::Real:
        if (!std::isfinite(v.r) || std::fabs(v.r) > 4e18)
            errorVB(6, QStringLiteral("un número demasiado grande"));
        n = qint64(std::nearbyint(v.r)); // half to even, as the language rounds
        break;
    case Tipo::Cadena: {
        bool ok = false;
        n = QString::fromLatin1(v.s).trimmed().toLongLong(&ok);
        if (!ok)
            errorVB(13, QStringLiteral("el texto «%1» no es un número entero").arg(cp1252::decodificar(v.s)));
        break;
    }
    default:
        n = v.n;
    }
    if (n < menor || n > mayor)
        errorVB(6, QString::number(n));
    return n;
}

QByteArray Maquina::aCadena(const Valor& v, const char* uso) const {
    switch (v.tipo) {
    case Tipo::Cadena:
        return v.s;
    case Tipo::Vacio:
        return {};
    case Tipo::Entero:
    case Tipo::Largo:
        return QByteArray::number(v.n);
    default:
        // True and 1.5 are written in the system's language: "Verdadero", "1,5".
        fallar(QStringLiteral("%1 de un valor que se escribe según el idioma del sistema").arg(QLatin1String(uso)));
    }
}

bool Maquina::aBooleano(const Valor& v) const {
    if (v.tipo == Tipo::Cadena)
        fallar(QStringLiteral("un texto usado como condición"));
    return v.tipo == Tipo::Real ? v.r != 0 : v.n != 0;
}

Valor Maquina::convertir(const Valor& v, Declarado t) const {
    switch (t) {
    case Declarado::Integer:
        return Numero(aEntero(v, -32768, 32767), Tipo::Entero);
    case Declarado::Byte:
        return Numero(aEntero(v, 0, 255), Tipo::Entero);
    case Declarado::Long:
        return Numero(aEntero(v), Tipo::Largo);
    case Declarado::Boolean:
        return Booleano(aBooleano(v));
    case Declarado::String:
        return Cadena(aCadena(v, "una asignación a String"));
    case Declarado::Single:
    case Declarado::Double: {
        if (v.tipo == Tipo::Cadena)
            fallar(QStringLiteral("un texto asignado a un número con decimales"));
        const double r = v.tipo == Tipo::Real ? v.r : double(v.n);
        return {Tipo::Real, 0, t == Declarado::Single ? double(float(r)) : r, {}, {}};
    }
    case Declarado::Variant:
        break;
    }
    return v;
}

std::pair<Declarado, Valor>& Maquina::variable(Marco& marco, Procedimiento& proc, const QString& nombre) {
    if (auto it = marco.find(nombre); it != marco.end())
        return *it;
    if (auto it = proc.valoresEstaticos.find(nombre); it != proc.valoresEstaticos.end())
        return *it;
    return modulo[nombre]; // the reader made sure it is declared
}

// The array a variable holds, with `i` checked against its bounds.
Matriz& Maquina::elementos(Marco& m, Procedimiento& p, const QString& nombre, qint64 i) {
    Matriz& a = *variable(m, p, nombre).second.matriz;
    if (i < a.desde || i > a.hasta)
        errorVB(9, QStringLiteral("%1(%2)").arg(nombre).arg(i));
    return a;
}

Valor Maquina::inicial(const Procedimiento& p, const QString& nombre, Declarado t) const {
    const auto it = p.limites.constFind(nombre);
    if (it == p.limites.constEnd())
        return PorOmision(t);
    Valor v;
    v.tipo = Tipo::Matriz;
    v.matriz = std::make_shared<Matriz>(Matriz{t, it->first, it->second, {}});
    return v;
}

// CStr writes a whole number as its digits. A number with decimals comes out in the system's
// language: only a literal is written here, whose digits are known, with the separator the
// form's system has; a computed one could need digits the model cannot promise.
Valor Maquina::cstr(const Valor& v, bool literal) const {
    switch (v.tipo) {
    case Tipo::Entero:
    case Tipo::Largo:
        return Cadena(QByteArray::number(v.n));
    case Tipo::Cadena:
    case Tipo::Vacio:
        return Cadena(v.s);
    case Tipo::Real: {
        const QString digitos = QString::number(v.r, 'g', 15);
        const double a = std::fabs(v.r);
        const auto separador = cp1252::codificar(QString(formulario.separadorDecimal));
        if (!literal || a < 0.1 || a >= 1e9 || digitos.contains(QLatin1Char('e')) || !separador ||
            separador->size() != 1)
            fallar(QStringLiteral("CStr de un número con decimales que el modelo no sabe escribir"));
        return Cadena(digitos.toLatin1().replace('.', *separador));
    }
    default:
        fallar(QStringLiteral("CStr de un valor que se escribe según el idioma del sistema"));
    }
}

} // namespace quertix::pruebas::vb
