#pragma once

// What must hold for any input of the three pieces of the program that read untrusted text:
// the accepted-set literal with its handler, the registry value decoding and the settings
// reader. Each check answers an empty text when everything holds, or says what broke, so the
// same checks serve the fuzz targets (which abort on a finding) and the test programs (which
// fail with the text). The oracles here are written from the code page and the handler table,
// not from the program's own helpers, so a fault in those helpers shows.

#include "app/Configuracion.h"
#include "core/ConjuntoAceptado.h"
#include "core/GenerarCodigo.h"
#include "platform/Registro.h"
#include "support/Dobles.h"
#include "support/LiteralVB.h"
#include "support/PanelFalso.h"

#include <QRegularExpression>
#include <QStringList>

#include <array>
#include <limits>
#include <optional>

namespace quertix::pruebas {

// ---------------------------------------------------------------------------------------------
// Windows-1252, from its published table: bytes 0x80 to 0x9F, where it is not Latin-1. The five
// bytes the code page leaves undefined stand for the C1 control of the same value.
inline const std::array<char16_t, 32>& TablaAltaWindows1252() {
    static const std::array<char16_t, 32> t = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                               0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                               0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                               0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    return t;
}

inline QChar CaracterWindows1252(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F)
        return QChar(TablaAltaWindows1252()[byte - 0x80]);
    return QChar(byte);
}

inline bool EnWindows1252(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return true;
    for (char16_t t : TablaAltaWindows1252())
        if (t == u)
            return true;
    return false;
}

inline QString SoloWindows1252(const QString& texto) {
    QString r;
    for (QChar c : texto)
        if (EnWindows1252(c))
            r += c;
    return r;
}

// A character shown in a finding: its code, so that controls and invisibles can be told apart.
inline QString Codigos(const QString& texto) {
    QStringList r;
    for (QChar c : texto)
        r << QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    return r.join(QLatin1Char(' '));
}

// ---------------------------------------------------------------------------------------------
// The accepted set and its handler.

struct OpcionesManejador {
    QString nombre = QStringLiteral("txtDato");
    QString enter; // empty: no Enter branch
    bool bloqueo = false;
    bool mensaje = false;
};

// Lines of the handler, by the table of its shapes: filter or read-only, with or without the
// Enter branch and the message, plus six with the right-click lock.
inline int LineasEsperadas(bool soloLectura, bool conEnter, bool mensaje, bool bloqueo) {
    const int base = soloLectura ? (conEnter ? 8 : 4) : (conEnter ? 10 : 6);
    return base + (mensaje ? 1 : 0) + (bloqueo ? 6 : 0);
}

// `caracteres` are the characters the user's choices name (before the code page is applied);
// `conjunto` is what the program built from them. Checks that the literal is a valid Visual
// Basic expression admitting exactly the representable ones, that every key code is decided
// as the generated handler would, and that the handler has the shape of its table.
inline QString ComprobarConjuntoYManejador(const QString& caracteres, const ConjuntoAceptado& conjunto,
                                           const OpcionesManejador& o) {
    const QString esperados = SoloWindows1252(caracteres);
    const QString literal = conjunto.literal();
    const std::optional<QString> leido = LeerLiteralVB(literal);
    if (!leido)
        return QStringLiteral("el literal no es una expresión válida: ") + literal;
    if (*leido != esperados)
        return QStringLiteral("el literal admite [%1] en lugar de [%2]").arg(Codigos(*leido), Codigos(esperados));
    if (conjunto.vacio() != esperados.isEmpty())
        return QStringLiteral("vacío dice %1 con [%2]").arg(conjunto.vacio()).arg(Codigos(esperados));
    for (int k = 1; k <= 255; ++k) {
        const bool pasa = !esperados.isEmpty() && (k <= 8 || esperados.contains(CaracterWindows1252(uchar(k))));
        if (conjunto.admite(k) != pasa)
            return QStringLiteral("la tecla %1 %2 y no debería").arg(k).arg(pasa ? "se descarta" : "pasa");
    }

    PedidoGeneracion p;
    p.sNombre = o.nombre;
    p.sControlEnter = o.enter;
    p.sAceptados = literal;
    p.bSoloLectura = conjunto.vacio();
    p.bNoCopiarPegar = o.bloqueo;
    p.bMensaje = o.mensaje;
    const QString texto = GenerarCodigo(p);
    const QStringList lineas = texto.split(QLatin1String("\r\n"));
    const int n = LineasEsperadas(p.bSoloLectura, !o.enter.isEmpty(), o.mensaje, o.bloqueo);
    if (lineas.size() != n)
        return QStringLiteral("%1 líneas en lugar de %2:\n%3").arg(lineas.size()).arg(n).arg(texto);
    for (const QString& l : lineas) {
        if (l.isEmpty())
            return QStringLiteral("una línea vacía:\n") + texto;
        for (QChar c : l)
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                return QStringLiteral("un carácter de control dentro de una línea: ") + Codigos(l);
    }
    if (lineas.last() != QLatin1String("End Sub"))
        return QStringLiteral("no termina en End Sub:\n") + texto;
    const QString filtro =
        QLatin1String("If InStr(") + literal + QLatin1String(", Chr(KeyAscii)) = 0 And KeyAscii > 8 Then");
    int filtros = 0;
    for (const QString& l : lineas)
        if (l.trimmed().startsWith(QLatin1String("If InStr(")))
            filtros += l.trimmed() == filtro ? 1 : 100;
    if (filtros != (p.bSoloLectura ? 0 : 1))
        return QStringLiteral("la línea del filtro no es la esperada:\n") + texto;
    return {};
}

// ---------------------------------------------------------------------------------------------
// The registry value decoding: `tipo` and `datos` as read, `previo` what KeyVal held before.
inline QString ComprobarDecodificacion(quint32 tipo, const QByteArray& datos, const QString& previo) {
    QString valor = previo;
    const bool ok = DecodificarValorRegistro(tipo, datos, valor);
    if (datos.size() > kTamanoBufferRegistro) {
        if (ok || !valor.isEmpty())
            return QStringLiteral("un valor de %1 bytes no cabe y se aceptó").arg(datos.size());
        return {};
    }
    if (tipo == kRegSz) {
        const QByteArray texto = datos.endsWith('\0') ? datos.left(datos.size() - 1) : datos;
        QString esperado;
        for (char b : texto)
            esperado += CaracterWindows1252(static_cast<unsigned char>(b));
        if (!ok || valor != esperado)
            return QStringLiteral("cadena [%1] leída como [%2]").arg(Codigos(esperado), Codigos(valor));
        return {};
    }
    if (tipo == kRegDword) {
        if (datos.size() > 4) {
            if (ok || !valor.isEmpty())
                return QStringLiteral("un número de %1 bytes se aceptó").arg(datos.size());
            return {};
        }
        quint64 numero = 0;
        for (qsizetype i = 0; i < datos.size(); ++i)
            numero |= quint64(static_cast<unsigned char>(datos.at(i))) << (8 * i);
        if (!ok || valor != QString::number(numero))
            return QStringLiteral("número %1 leído como [%2]").arg(numero).arg(valor);
        return {};
    }
    if (!ok || valor != previo)
        return QStringLiteral("un valor de tipo %1 cambió KeyVal a [%2]").arg(tipo).arg(valor);
    return {};
}

// ---------------------------------------------------------------------------------------------
// The settings reader.

// Nothing here asks the user anything; a question would be a finding of its own.
class DialogosMudos : public Dialogos {
public:
    bool preguntado = false;
    Respuesta mensaje(const Mensaje&) override {
        preguntado = true;
        return Respuesta::Cancelar;
    }
    std::optional<QString> guardarArchivo(const QString&, const QString&) override { return marcar<QString>(); }
    std::optional<QString> abrirArchivo(const QString&, const QString&) override { return marcar<QString>(); }
    std::optional<ColorVB> elegirColor(ColorVB, int) override { return marcar<ColorVB>(); }
    std::optional<FuenteDialogo> elegirFuente(const FuenteDialogo&, int) override { return marcar<FuenteDialogo>(); }

private:
    template <typename T> std::optional<T> marcar() {
        preguntado = true;
        return std::nullopt;
    }
};

// The pane (its hidden font name box included) of one window, with the look a fresh window has.
struct PanelConfiguracion {
    EstadoPrincipal estado;
    PanelFalso panel;
    DialogosMudos dialogos;
    ReproductorFalso sonido;
    DialogoComun comun;
    Contexto contexto{estado, panel, dialogos, sonido, comun, [] {}};
};

inline const QStringList& ClavesConfiguracion() {
    static const QStringList c = {QStringLiteral("Font"),     QStringLiteral("FontColor"),
                                  QStringLiteral("FontBold"), QStringLiteral("FontItalic"),
                                  QStringLiteral("FontSize"), QStringLiteral("BackColor")};
    return c;
}

inline void Almacenar(AlmacenMemoria& a, const QStringList& valores) {
    for (qsizetype i = 0; i < ClavesConfiguracion().size() && i < valores.size(); ++i)
        if (!valores.at(i).isNull())
            a.valores.insert(QStringLiteral("QuertixFuzz/txtResultado/") + ClavesConfiguracion().at(i), valores.at(i));
}

// The colour values a pane can show: plain 0x00BBGGRR, or a system colour from 0 to 30.
inline bool ColorMostrable(ColorVB c) {
    const quint32 v = static_cast<quint32>(c.valor());
    return (v >> 24) == 0 || (v >= 0x80000000u && v <= 0x8000001Eu);
}

// A colour stored as a whole signed decimal (spaces around it aside) of a 32-bit value the
// pane can show; anything else is no colour and must be left alone.
inline std::optional<ColorVB> ColorCanonico(const QString& texto) {
    static const QRegularExpression forma(QRegularExpression::anchoredPattern(QStringLiteral("-?[0-9]+")));
    const QString t = texto.trimmed();
    if (!forma.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    if (!ok || v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        return std::nullopt;
    const ColorVB c(static_cast<qint32>(v));
    return ColorMostrable(c) ? std::optional<ColorVB>(c) : std::nullopt;
}

// A size stored as the program writes one (decimal comma, up to four decimals), or with the
// full stop other versions wrote, inside the range the pane takes.
inline std::optional<double> TamanoCanonico(const QString& texto) {
    static const QRegularExpression forma(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{1,4}([,.][0-9]{1,4})?")));
    const QString t = texto.trimmed();
    if (!forma.match(t).hasMatch())
        return std::nullopt;
    QString punto = t;
    punto.replace(QLatin1Char(','), QLatin1Char('.'));
    const double v = punto.toDouble();
    if (v < 1.0 || v > 1000.0)
        return std::nullopt;
    return v;
}

struct Aspecto {
    bool negrita = false;
    bool cursiva = false;
    double tamano = 0;
    qint32 fuente = 0;
    qint32 fondo = 0;
    bool operator==(const Aspecto& o) const {
        return negrita == o.negrita && cursiva == o.cursiva && qFuzzyCompare(tamano, o.tamano) && fuente == o.fuente &&
               fondo == o.fondo;
    }
};
inline Aspecto AspectoDe(PanelConfiguracion& p) {
    const QFont f = p.panel.fuente();
    return {f.bold(), f.italic(), f.pointSizeF(), p.estado.lColorFuente.valor(), p.panel.colorFondo().valor()};
}
inline QString Describir(const Aspecto& a) {
    return QStringLiteral("negrita %1 cursiva %2 tamaño %3 fuente %4 fondo %5")
        .arg(a.negrita)
        .arg(a.cursiva)
        .arg(a.tamano)
        .arg(a.fuente)
        .arg(a.fondo);
}

// `valores` are the six stored texts in the order of ClavesConfiguracion (a null text: never
// stored). Checks that start-up takes every well-formed value, leaves everything else alone,
// always ends with a look the pane can show, and that the look written back on close reads
// back as the same look.
inline QString ComprobarCargaConfiguracion(const QStringList& valores) {
    auto valor = [&](int i) { return i < valores.size() ? valores.at(i) : QString(); };
    AlmacenMemoria almacen;
    Almacenar(almacen, valores);
    PanelConfiguracion p;
    const Aspecto antes = AspectoDe(p);
    const QString familiaAntes = p.panel.fuente().family();
    CargarConfiguracion(p.contexto, almacen, QStringLiteral("QuertixFuzz"));
    if (p.dialogos.preguntado)
        return QStringLiteral("la lectura de la configuración abrió un diálogo");
    const Aspecto despues = AspectoDe(p);

    const QString nombre = p.panel.nombreFuente();
    if (nombre.isEmpty() || nombre.size() > 255)
        return QStringLiteral("nombre de fuente inservible: [%1]").arg(Codigos(nombre));
    for (QChar c : nombre)
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("nombre de fuente con un control: [%1]").arg(Codigos(nombre));
    static const QRegularExpression nombreSimple(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9][A-Za-z0-9 ._-]{0,60}")));
    if (nombreSimple.match(valor(0)).hasMatch() && nombre != valor(0))
        return QStringLiteral("la fuente guardada [%1] no se tomó").arg(valor(0));
    if (valor(0).isEmpty() && nombre != familiaAntes)
        return QStringLiteral("sin fuente guardada, el nombre pasó a [%1]").arg(nombre);

    if (!ColorMostrable(ColorVB(despues.fuente)) || !ColorMostrable(ColorVB(despues.fondo)))
        return QStringLiteral("colores que el panel no puede mostrar: ") + Describir(despues);
    if (const auto c = ColorCanonico(valor(1)); c ? despues.fuente != c->valor() : despues.fuente != antes.fuente)
        return QStringLiteral("FontColor [%1] dio %2").arg(valor(1)).arg(despues.fuente);
    if (const auto c = ColorCanonico(valor(5)); c ? despues.fondo != c->valor() : despues.fondo != antes.fondo)
        return QStringLiteral("BackColor [%1] dio %2").arg(valor(5)).arg(despues.fondo);

    const auto bandera = [](const QString& t, bool previo) {
        return t.isEmpty() ? previo : t == QLatin1String("Verdadero");
    };
    if (despues.negrita != bandera(valor(2), antes.negrita) || despues.cursiva != bandera(valor(3), antes.cursiva))
        return QStringLiteral("banderas [%1] [%2] dieron ").arg(valor(2), valor(3)) + Describir(despues);

    if (!(despues.tamano >= 1.0 && despues.tamano <= 1000.0))
        return QStringLiteral("tamaño fuera de lo que el panel toma: %1").arg(despues.tamano);
    if (const auto t = TamanoCanonico(valor(4)); t && std::abs(despues.tamano - *t) > 1e-9)
        return QStringLiteral("FontSize [%1] dio %2").arg(valor(4)).arg(despues.tamano);
    if (valor(4).trimmed().isEmpty() && !qFuzzyCompare(despues.tamano, antes.tamano))
        return QStringLiteral("sin tamaño guardado, el tamaño pasó a %1").arg(despues.tamano);

    // Closing writes the look; the next start-up must read the same look back, and writing it
    // again must give the same texts.
    AlmacenMemoria escrito;
    if (!GuardarConfiguracion(p.contexto, escrito, QStringLiteral("QuertixFuzz")))
        return QStringLiteral("la configuración no se pudo guardar en memoria");
    PanelConfiguracion otra;
    CargarConfiguracion(otra.contexto, escrito, QStringLiteral("QuertixFuzz"));
    if (!(AspectoDe(otra) == despues))
        return QStringLiteral("releído: %1, guardado: %2").arg(Describir(AspectoDe(otra)), Describir(despues));
    AlmacenMemoria reescrito;
    GuardarConfiguracion(otra.contexto, reescrito, QStringLiteral("QuertixFuzz"));
    for (const QString& clave : ClavesConfiguracion()) {
        const QString k = QStringLiteral("QuertixFuzz/txtResultado/") + clave;
        if (clave != QLatin1String("Font") && escrito.valores.value(k) != reescrito.valores.value(k))
            return QStringLiteral("%1 se escribió [%2] y luego [%3]")
                .arg(clave, escrito.valores.value(k), reescrito.valores.value(k));
    }
    return {};
}

// ---------------------------------------------------------------------------------------------
// How the fuzz targets and the replay of saved inputs read raw bytes, so that a saved input
// means the same to both.

// First byte: bit 0 lock, bit 1 message, bit 2 Enter target; bit 3 set, the rest is UTF-16LE
// code units (any, lone surrogates included), else UTF-8.
inline void EntradaConjunto(const QByteArray& datos, QString& caracteres, OpcionesManejador& o) {
    const unsigned char f = datos.isEmpty() ? 0 : static_cast<unsigned char>(datos.at(0));
    o.bloqueo = f & 1;
    o.mensaje = f & 2;
    o.enter = (f & 4) ? QStringLiteral("cmdSiguiente") : QString();
    const QByteArray resto = datos.mid(1);
    if (f & 8) {
        caracteres = QString(resto.size() / 2, Qt::Uninitialized);
        for (qsizetype i = 0; i + 1 < resto.size(); i += 2)
            caracteres[i / 2] = QChar(
                char16_t(static_cast<unsigned char>(resto.at(i)) | (static_cast<unsigned char>(resto.at(i + 1)) << 8)));
    } else {
        caracteres = QString::fromUtf8(resto);
    }
}

// First byte: below 0x80 picks a common type (string, double word, none, binary, expandable
// string, multi-string, quad word); from 0x80 the next four bytes are the type, little-endian.
// The rest is the value's data.
inline void EntradaRegistro(const QByteArray& datos, quint32& tipo, QByteArray& valor) {
    static const quint32 tipos[] = {kRegSz, kRegDword, 0, 3, 2, 7, 11};
    const unsigned char f = datos.isEmpty() ? 0 : static_cast<unsigned char>(datos.at(0));
    if (f < 0x80 || datos.size() < 5) {
        tipo = tipos[f % 7];
        valor = datos.mid(1);
        return;
    }
    tipo = 0;
    for (int i = 0; i < 4; ++i)
        tipo |= quint32(static_cast<unsigned char>(datos.at(1 + i))) << (8 * i);
    valor = datos.mid(5);
}

// The six stored texts (a missing one was never stored). First byte: bit 0 set, the rest is
// UTF-16LE code units (any, lone surrogates and NUL included) with U+FFFF between the texts;
// else UTF-8 with NUL bytes between them.
inline QStringList EntradaConfiguracion(const QByteArray& datos) {
    const bool utf16 = !datos.isEmpty() && (static_cast<unsigned char>(datos.at(0)) & 1);
    const QByteArray resto = datos.mid(1);
    QStringList valores;
    if (utf16) {
        QString t(resto.size() / 2, Qt::Uninitialized);
        for (qsizetype j = 0; j + 1 < resto.size(); j += 2)
            t[j / 2] = QChar(
                char16_t(static_cast<unsigned char>(resto.at(j)) | (static_cast<unsigned char>(resto.at(j + 1)) << 8)));
        valores = t.split(QChar(0xFFFF));
    } else {
        for (const QByteArray& b : resto.split('\0'))
            valores << QString::fromUtf8(b);
    }
    while (valores.size() > 6)
        valores.removeLast();
    return valores;
}

} // namespace quertix::pruebas
