/*
 * Converts the pane's settings to and from text without consulting the system language. Writers
 * accept values the readers refuse: a size or colour is checked against what the program admits
 * only when it is read back. The readers give nothing on bad input instead of a default, so the
 * caller keeps control of what happens then. Nothing here holds state, so the functions can be
 * called in any order.
 */
#include "core/TextoConfiguracion.h"

#include "core/ColorVB.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace quertix {
namespace {

// ASCII digits only: QChar's own digit test also accepts those of other scripts.
bool EsCifra(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

QString TextoBandera(bool valor) {
    return valor ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
}

bool LeerBandera(const QString& texto) {
    return texto == QLatin1String("Verdadero");
}

// The finite test also turns away NaN and the infinities; both limits are themselves admitted.
bool TamanoAdmitido(double puntos) {
    return std::isfinite(puntos) && puntos >= kTamanoMinimo && puntos <= kTamanoMaximo;
}

QString TextoTamano(double puntos) {
    // Far beyond any font size, and still exact in ten-thousandths.
    if (!std::isfinite(puntos) || std::abs(puntos) > 1e14)
        return QString();
    // Whole ten-thousandths make the rest integer arithmetic: 8.25 becomes 82500. The bound above
    // keeps the product within 1e18, which a qint64 holds.
    const qint64 diezmilesimas = qRound64(puntos * 10000.0);
    // The sign is written apart because the whole part can be zero: -0.5 gives 5000 here, then
    // "-", "0" and ",5".
    const quint64 absoluto = static_cast<quint64>(diezmilesimas < 0 ? -diezmilesimas : diezmilesimas);
    QString texto = diezmilesimas < 0 ? QStringLiteral("-") : QString();
    texto += QString::number(absoluto / 10000);
    const quint64 fraccion = absoluto % 10000;
    if (fraccion != 0) {
        // Padded to four digits before the zeros are cut: 1.05 leaves 500, which becomes "0500"
        // and then "05". Unpadded it would read as 1,5.
        QString decimales = QStringLiteral("%1").arg(fraccion, 4, 10, QLatin1Char('0'));
        while (decimales.endsWith(QLatin1Char('0')))
            decimales.chop(1);
        texto += QLatin1Char(',') + decimales;
    }
    return texto;
}

std::optional<double> LeerTamano(const QString& texto) {
    const QString t = texto.trimmed();
    // Digits with at most one separator, and at least one digit: no sign, exponent or
    // grouping, which a size never needs and which would make "1.000,5" mean anything.
    QString normal;
    normal.reserve(t.size());
    bool separador = false;
    bool cifra = false;
    for (const QChar c : t) {
        if (EsCifra(c)) {
            cifra = true;
            normal += c;
        } else if ((c == QLatin1Char(',') || c == QLatin1Char('.')) && !separador) {
            // A second separator of either kind falls through to the refusal below, so "1.000,5"
            // gives nothing.
            separador = true;
            normal += QLatin1Char('.');
        } else {
            return std::nullopt;
        }
    }
    if (!cifra)
        return std::nullopt;
    bool ok = false;
    // The C locale matches the full stop put in above, whatever the system uses.
    const double valor = QLocale::c().toDouble(normal, &ok);
    if (!ok)
        return std::nullopt;
    // The size is kept to four decimal places, as it is written.
    const double redondeado = std::round(valor * 10000.0) / 10000.0;
    // The range is tested after rounding, so the value returned is the one checked: 0.99996 rounds
    // to 1 and is admitted.
    if (!TamanoAdmitido(redondeado))
        return std::nullopt;
    return redondeado;
}

QString TextoColor(ColorVB color) {
    return QString::number(color.valor());
}

std::optional<ColorVB> LeerColor(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // A minus is allowed only in first place with something after it; a plus sign, inner spaces
    // and a lone "-" are refused.
    for (qsizetype i = 0; i < t.size(); ++i)
        if (!EsCifra(t[i]) && !(i == 0 && t[i] == QLatin1Char('-') && t.size() > 1))
            return std::nullopt;
    bool ok = false;
    const qlonglong valor = t.toLongLong(&ok);
    // Checked while still 64 bits wide: 2147483648 parses here but would not survive the narrowing
    // below.
    if (!ok || valor < std::numeric_limits<qint32>::min() || valor > std::numeric_limits<qint32>::max())
        return std::nullopt;
    const ColorVB color(static_cast<qint32>(valor));
    if (!ColorConocido(color))
        return std::nullopt;
    return color;
}

// The length is counted in UTF-16 units, and a name of exactly the maximum passes.
bool NombreFuenteAdmitido(const QString& nombre) {
    if (nombre.isEmpty() || nombre.size() > kLargoMaximoNombreFuente)
        return false;
    for (const QChar c : nombre)
        if (c.category() == QChar::Other_Control)
            return false;
    return true;
}

} // namespace quertix
