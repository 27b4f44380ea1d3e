// The generated handlers, run. The interpreter in support/ reads the Visual Basic text the
// generator writes and plays it on a model of the form's TextBox; what the box ends up holding
// is compared with what the test bench promised for the same keys. The bench and the handler
// both come from the accepted set, so only running the text itself shows that the literal,
// the filter line and the branches around it mean what the bench says they mean.

#include "core/BancoPrueba.h"
#include "core/ClasesFijas.h"
#include "core/CodigoPagina.h"
#include "core/ConjuntoAceptado.h"
#include "core/GenerarCodigo.h"
#include "support/InterpreteVB.h"

#include <QRandomGenerator>
#include <QTest>

using namespace quertix;
using namespace quertix::pruebas;

namespace {

struct Opciones {
    QString caracteres; // as the user named them, before the code page is applied
    QString nombre = QStringLiteral("txtDato");
    QString enter;
    bool mensaje = false;
    bool bloqueo = false;
    std::optional<int> indice; // a member of a control array
    bool respaldo = false;     // "Filtrar también lo pegado"
    bool numero = false;       // "Número bien formado", when the set admits it
    int decimales = 0;
    QChar separador = QLatin1Char('.'); // the decimal separator of the system the form runs on
};

bool ConSeparador(const ConjuntoAceptado& c) {
    return c.caracteres().contains(QLatin1Char('.')) || c.caracteres().contains(QLatin1Char(','));
}

// The number shape the bench judges by, when the Generate command would write it.
std::optional<ReglasNumero> Reglas(const ConjuntoAceptado& c, const Opciones& o) {
    if (!o.numero || !AdmiteNumeroBienFormado(c))
        return std::nullopt;
    return ReglasNumero{o.decimales, o.separador};
}

QString Codigo(const ConjuntoAceptado& c, const Opciones& o) {
    PedidoGeneracion p;
    p.sNombre = o.nombre;
    p.sControlEnter = o.enter;
    p.sAceptados = c.literal();
    p.bSoloLectura = c.vacio();
    p.bNoCopiarPegar = o.bloqueo;
    p.bMensaje = o.mensaje;
    p.bArreglo = o.indice.has_value();
    p.bFiltrarPegado = o.respaldo;
    // As the Generate command fills them in.
    p.bNumeroBienFormado = o.numero && AdmiteNumeroBienFormado(c);
    p.iDecimales = o.decimales;
    p.bConSeparador = ConSeparador(c);
    p.bConSigno = c.caracteres().contains(QLatin1Char('-'));
    return GenerarCodigo(p);
}

FormularioVB Formulario(const Opciones& o) {
    return {o.nombre, o.indice, o.enter.isEmpty() ? QStringList() : QStringList{o.enter}, o.separador};
}

// The keys of a bench sample, one by one: characters, '\b' Backspace, '\r' Enter.
bool Teclear(InterpreteVB& vb, const QString& teclas) {
    for (QChar ch : teclas)
        if (!vb.teclear(cp1252::byteDe(ch)))
            return false;
    return true;
}

QString Codigos(const QString& texto) {
    QStringList r;
    for (QChar c : texto)
        r << QStringLiteral("%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
    return QLatin1Char('[') + r.join(QLatin1Char(' ')) + QLatin1Char(']');
}

QString Describir(const Opciones& o) {
    return QStringLiteral("conjunto %1, nombre %2%3, enter «%4», mensaje %5, bloqueo %6")
               .arg(Codigos(o.caracteres), o.nombre, o.indice ? QStringLiteral("(%1)").arg(*o.indice) : QString(),
                    o.enter)
               .arg(o.mensaje)
               .arg(o.bloqueo) +
           (o.respaldo ? QStringLiteral(", respaldo") : QString()) +
           (o.numero ? QStringLiteral(", número con %1 decimales y «%2» del sistema").arg(o.decimales).arg(o.separador)
                     : QString());
}

// The messages the generated handler shows, exactly as the generator writes them.
QString TextoMensaje(bool soloLectura) {
    return soloLectura ? QStringLiteral("El TextBox no acepta el ingreso de datos")
                       : QString::fromUtf16(u"El caracter digitado no es v\u00E1lido.");
}

// The backstop's messages: characters taken out, or a number shape broken.
QString TextoRespaldo(bool numeroRoto) {
    return numeroRoto ? QString::fromUtf16(u"El texto no es un n\u00FAmero v\u00E1lido.")
                      : QString::fromUtf16(u"Se quitaron los caracteres no v\u00E1lidos.");
}

// What a one-line TextBox keeps of a pasted text.
QString PrimeraLinea(const QString& t) {
    qsizetype i = 0;
    while (i < t.size() && t.at(i) != QLatin1Char('\r') && t.at(i) != QLatin1Char('\n'))
        ++i;
    return t.left(i);
}

// --- random cases

QString Azar(QRandomGenerator& g, const QString& alfabeto, int largo) {
    QString r;
    for (int i = 0; i < largo && !alfabeto.isEmpty(); ++i)
        r += alfabeto.at(g.bounded(int(alfabeto.size())));
    return r;
}

// What a user may type into the manual box: quotes, controls, accented letters, the code
// page's own extras, the bytes it leaves undefined and characters it cannot hold at all.
const QString& PaletaManual() {
    static const QString p = QString::fromUtf16(
        u"abcXYZ019 \"\"\"'&,.;:()[]{}<>+-*/\\%#$^_@!?|~`"
        u"\t\r\n\x01\x03\x08\x0B\x16\x18\x1A\x1B\x1F\x7F"
        u"\u00E1\u00E9\u00ED\u00F3\u00FA\u00FC\u00F1\u00C1\u00C9\u00D1\u00E7\u00BF\u00A1\u00BA\u00AA\u00A0\u00FF"
        u"\u20AC\u201A\u0192\u201E\u2026\u2020\u0160\u0152\u017D\u2018\u2019\u201C\u201D\u2022\u2013\u2122"
        u"\u0081\u008D\u008F\u0090\u009D"
        u"\u0100\u0394\u4E2D\uFFFD");
    return p;
}

QString Identificador(QRandomGenerator& g, const char* prefijo) {
    static const QString resto = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_");
    return QLatin1String(prefijo) + Azar(g, resto, g.bounded(0, 12));
}

Opciones OpcionesAlAzar(QRandomGenerator& g) {
    Opciones o;
    o.numero = g.bounded(3) == 0;
    o.decimales = g.bounded(4);
    o.separador = g.bounded(2) ? QLatin1Char('.') : QLatin1Char(',');
    const QString presets[] = {fijas::tipoLiteral(),   fijas::tipoLiteralSimbolos(), fijas::tipoEnteros(),
                               fijas::tipoDecimales(), fijas::tipoEmail(),           fijas::tipoPassword()};
    // Half of the number cases get a set made for numbers, so that most of them keep the shape;
    // the others draw as any case does and keep it only when the set admits it.
    const QString numericos[] = {fijas::tipoEnteros(), fijas::tipoDecimales(), fijas::numeros() + QLatin1Char('.'),
                                 fijas::numeros() + QLatin1String(".,-"), fijas::numeros() + QLatin1String("-.")};
    const int modo = g.bounded(10);
    if (o.numero && g.bounded(2)) {
        o.caracteres = numericos[g.bounded(int(std::size(numericos)))] + Azar(g, PaletaManual(), g.bounded(0, 4));
    } else if (modo < 6) {
        o.caracteres = presets[modo];
    } else if (modo > 6) { // modo 6: nothing chosen, the read-only handler
        const QString letras[] = {fijas::letrasTildeMayMin(), fijas::letrasTildeMin(), fijas::letrasTildeMay(),
                                  fijas::letrasMayMin(),      fijas::letrasMin(),      fijas::letrasMay()};
        if (g.bounded(2)) {
            const QString& l = letras[g.bounded(6)];
            o.caracteres += g.bounded(2) ? l : l.trimmed();
        }
        if (g.bounded(2))
            o.caracteres += fijas::numeros();
        if (g.bounded(2))
            o.caracteres += fijas::operadores();
        if (g.bounded(2))
            o.caracteres += fijas::signos();
        o.caracteres += Azar(g, PaletaManual(), g.bounded(0, 14));
    }
    o.nombre = Identificador(g, "txt");
    if (g.bounded(2))
        o.enter = Identificador(g, "cmd");
    o.mensaje = g.bounded(2);
    o.bloqueo = g.bounded(2);
    if (g.bounded(4) == 0)
        o.indice = g.bounded(0, 20);
    o.respaldo = g.bounded(2);
    return o;
}

// A key of the code page, as the bench's sample field records it.
QChar TeclaAlAzar(QRandomGenerator& g, const ConjuntoAceptado& c) {
    const int tipo = g.bounded(20);
    if (tipo < 9 && !c.vacio())
        return c.caracteres().at(g.bounded(int(c.caracteres().size())));
    if (tipo < 12)
        return QLatin1Char('\b');
    if (tipo < 13)
        return QLatin1Char('\r');
    if (tipo < 14) {
        // Ctrl+letter codes, those with a meaning for the box (3, 22, 24, 26) included. Ctrl+I
        // is left out: it is Tab, which moves the focus on a form and never reaches KeyPress.
        const int codigos[] = {1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26};
        return QChar(char16_t(codigos[g.bounded(int(std::size(codigos)))]));
    }
    return cp1252::caracterDe(static_cast<unsigned char>(g.bounded(32, 256)));
}

// For the number cases: mostly what a number is made of, both separators and the minus whether
// the set has them or not, and now and then any other key.
QChar TeclaDeNumero(QRandomGenerator& g, const ConjuntoAceptado& c) {
    const int tipo = g.bounded(20);
    if (tipo < 8)
        return QChar(char16_t(u'0' + g.bounded(10)));
    if (tipo < 14)
        return QLatin1String("-.,").at(g.bounded(3));
    return TeclaAlAzar(g, c);
}

QString MuestraTecleada(QRandomGenerator& g, const ConjuntoAceptado& c, bool numero) {
    QString r;
    for (int i = g.bounded(0, 25); i > 0; --i) {
        const QChar t = numero ? TeclaDeNumero(g, c) : TeclaAlAzar(g, c);
        r += t == QLatin1Char('\t') ? QChar(QLatin1Char('x')) : t; // a typed Tab never gets here
    }
    return r;
}

// Text on the clipboard: characters of the set and others, now and then a line break.
QString MuestraPegada(QRandomGenerator& g, const ConjuntoAceptado& c, bool numero) {
    QString r;
    for (int i = g.bounded(1, numero ? 10 : 20); i > 0; --i) {
        const int tipo = g.bounded(20);
        if (numero && tipo < 12 && tipo != 10) {
            r += tipo < 8 ? QChar(char16_t(u'0' + g.bounded(10))) : QLatin1String("-.,").at(g.bounded(3));
        } else if (tipo < 10 && !c.vacio()) {
            const QChar ch = c.caracteres().at(g.bounded(int(c.caracteres().size())));
            r += ch == QLatin1Char('\r') || ch == QLatin1Char('\n') ? QChar(QLatin1Char('y')) : ch;
        } else if (tipo == 10) {
            r += QLatin1String("\r\n");
        } else {
            r += cp1252::caracterDe(static_cast<unsigned char>(g.bounded(32, 256)));
        }
    }
    return r;
}

// The sample has a key the set lets through that makes the box undo, paste or cut.
// With the backstop, every code below 32 passes the filter.
bool PasaElFiltro(const ConjuntoAceptado& c, int k, bool respaldo) {
    return (respaldo && !c.vacio() && k < 32) || c.admite(k);
}

bool EditaConTeclaDeControl(const ConjuntoAceptado& c, const QString& teclas, bool respaldo) {
    for (QChar t : teclas) {
        const int k = cp1252::byteDe(t);
        if ((k == 22 || k == 24 || k == 26) && PasaElFiltro(c, k, respaldo))
            return true;
    }
    return false;
}

quint32 Semilla() {
    bool ok = false;
    const quint32 s = qEnvironmentVariable("QUERTIX_SEMILLA_VB").toUInt(&ok, 0);
    return ok ? s : 0x5642'3621u;
}

} // namespace

// A check of the random cases: the finding is written out only when it fails.
#define COMPROBAR(condicion, hallazgo)                                                                                 \
    do {                                                                                                               \
        if (!(condicion))                                                                                              \
            QFAIL((hallazgo).constData());                                                                             \
    } while (false)

class TstInterpreteVB : public QObject {
    Q_OBJECT
private slots:
    void manejadoresGenerados_data();
    void manejadoresGenerados();
    void rutasDelPortapapeles_data();
    void rutasDelPortapapeles();
    void numeroBienFormado_data();
    void numeroBienFormado();
    void lenguajeDeLosFixtures_data();
    void lenguajeDeLosFixtures();
    void rechazaLoQueNoConoce_data();
    void rechazaLoQueNoConoce();
    void tecleoAlAzarComoElBanco();
    void direccionDeCorreoEntera_data();
    void direccionDeCorreoEntera();
};

void TstInterpreteVB::manejadoresGenerados_data() {
    QTest::addColumn<QString>("caracteres");
    QTest::addColumn<QString>("enter");
    QTest::addColumn<bool>("mensaje");
    QTest::addColumn<bool>("bloqueo");
    QTest::addColumn<int>("indice"); // -1: a plain TextBox
    QTest::addColumn<QString>("teclas");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("mensajes");
    const QString nada;
    QTest::newRow("enteros") << fijas::tipoEnteros() << nada << false << false << -1 << "12a-3.b\b4"
                             << "12-4" << 0;
    QTest::newRow("decimales con mensaje") << fijas::tipoDecimales() << nada << true << false << -1 << "3,14.x"
                                           << "3,14" << 2;
    QTest::newRow("e-mail con enter") << fijas::tipoEmail() << "cmdEnviar" << false << false << -1 << "ana@X.com\r"
                                      << "ana@.com" << 0;
    QTest::newRow("enter del filtro no muestra mensaje")
        << fijas::tipoEnteros() << "cmdEnviar" << true << false << -1 << "1\r2a"
        << "12" << 1;
    QTest::newRow("comilla y control tecleados")
        << QString::fromUtf16(u"a\"\x7F") << nada << false << false << -1 << QString::fromUtf16(u"a\"b\x7F\"")
        << QString::fromUtf16(u"a\"\x7F\"") << 0;
    QTest::newRow("enter del conjunto no inserta") << "ab\r" << nada << false << false << -1 << "a\rb"
                                                   << "ab" << 0;
    QTest::newRow("acentos y euro") << QString::fromUtf16(u"\u00F1\u00E1\u20AC") << nada << true << false << -1
                                    << QString::fromUtf16(u"\u00F1a\u20AC\u00C1") << QString::fromUtf16(u"\u00F1\u20AC")
                                    << 2;
    QTest::newRow("solo lectura con mensaje") << nada << nada << true << false << -1 << "ab\b\r"
                                              << "" << 4;
    QTest::newRow("solo lectura con enter") << nada << "txtSiguiente" << false << false << -1 << "a\rb"
                                            << "" << 0;
    QTest::newRow("bloqueo en un arreglo") << fijas::tipoEnteros() << nada << false << true << 3 << "1x2"
                                           << "12" << 0;
    QTest::newRow("todo junto en un arreglo") << fijas::tipoPassword() << "cmdOk" << true << true << 0 << "Ab_9-\r\bz"
                                              << "Ab_z" << 1;
}

void TstInterpreteVB::manejadoresGenerados() {
    QFETCH(QString, caracteres);
    QFETCH(QString, enter);
    QFETCH(bool, mensaje);
    QFETCH(bool, bloqueo);
    QFETCH(int, indice);
    QFETCH(QString, teclas);
    QFETCH(QString, texto);
    QFETCH(int, mensajes);
    Opciones o;
    o.caracteres = caracteres;
    o.enter = enter;
    o.mensaje = mensaje;
    o.bloqueo = bloqueo;
    if (indice >= 0)
        o.indice = indice;
    const ConjuntoAceptado c(caracteres);
    const QString codigo = Codigo(c, o);
    InterpreteVB vb(codigo, Formulario(o));
    QVERIFY2(vb.valido(), qPrintable(vb.error() + QLatin1Char('\n') + codigo));
    QVERIFY2(Teclear(vb, teclas), qPrintable(vb.error()));
    QCOMPARE(vb.texto(), texto);
    QCOMPARE(vb.texto(), ProbarTeclas(c, teclas).aceptado);
    QCOMPARE(vb.mensajes().size(), mensajes);
    for (const MensajeVB& m : vb.mensajes()) {
        QCOMPARE(m.texto, TextoMensaje(c.vacio()));
        QCOMPARE(m.botones, 48); // vbExclamation
        QCOMPARE(m.titulo, QString::fromUtf16(u"Atenci\u00F3n"));
    }
    QCOMPARE(vb.enfoques().size(), enter.isEmpty() ? 0 : teclas.count(QLatin1Char('\r')));
    if (!enter.isEmpty())
        QCOMPARE(vb.enfoques().last(), enter);
}

// The routes that bring text in without typing it, with today's handler. The KeyPress handler
// sees Ctrl+V as the key 22 and, 22 not being in the set, drops it: the paste is cancelled
// whole. Shift+Insert and the context menu raise no KeyPress at all: what is pasted comes in
// unfiltered, unless the right-click lock is there and the menu was opened with the right button.
void TstInterpreteVB::rutasDelPortapapeles_data() {
    QTest::addColumn<QString>("caracteres");
    QTest::addColumn<bool>("bloqueo");
    QTest::addColumn<QString>("portapapeles");
    QTest::addColumn<QStringList>("pasos"); // "teclas:...", "ctrl+v", "mayus+insert", "clic derecho", "elegir:i,n"
    QTest::addColumn<QString>("texto");
    const QString enteros = fijas::tipoEnteros();
    QTest::newRow("ctrl+v se descarta entero")
        << enteros << false << "12ab" << QStringList{"teclas:9", "ctrl+v"} << "9";
    QTest::newRow("ctrl+v aceptado pega sin filtrar")
        << QString::fromUtf16(u"12\x16") << false << "1a2" << QStringList{"ctrl+v"} << "1a2";
    QTest::newRow("ctrl+v aceptado hasta el salto de linea")
        << QString::fromUtf16(u"ab\x16") << false << "ab\r\ncd" << QStringList{"ctrl+v"} << "ab";
    QTest::newRow("mayus+insert sin filtrar") << enteros << false << "12ab" << QStringList{"mayus+insert"} << "12ab";
    QTest::newRow("mayus+insert en el cursor")
        << enteros << false << "ab" << QStringList{"teclas:123", "elegir:1,1", "mayus+insert"} << "1ab3";
    QTest::newRow("solo lectura toma mayus+insert") << "" << false << "hola" << QStringList{"mayus+insert"} << "hola";
    QTest::newRow("menu sin bloqueo pega")
        << enteros << false << "x1" << QStringList{"clic derecho", "mayus+insert"} << "x1";
    QTest::newRow("menu con bloqueo no pega")
        << enteros << true << "x1" << QStringList{"teclas:5", "clic derecho", "mayus+insert"} << "5";
    QTest::newRow("la siguiente tecla desbloquea")
        << enteros << true << "x" << QStringList{"clic derecho", "teclas:1", "mayus+insert"} << "1x";
    QTest::newRow("ctrl+x aceptado corta la seleccion")
        << QString::fromUtf16(u"abc\x18") << false << ""
        << QStringList{"teclas:abc", "elegir:0,2", "teclas:\x18", "elegir:1,0", "mayus+insert"} << "cab";
    QTest::newRow("ctrl+z aceptado deshace lo tecleado")
        << QString::fromUtf16(u"ab\x1A") << false << "" << QStringList{"teclas:ab", "teclas:\x1A"} << "";
}

void TstInterpreteVB::rutasDelPortapapeles() {
    QFETCH(QString, caracteres);
    QFETCH(bool, bloqueo);
    QFETCH(QString, portapapeles);
    QFETCH(QStringList, pasos);
    QFETCH(QString, texto);
    Opciones o;
    o.bloqueo = bloqueo;
    const ConjuntoAceptado c(caracteres);
    InterpreteVB vb(Codigo(c, o), Formulario(o));
    QVERIFY2(vb.fijarPortapapeles(portapapeles), qPrintable(vb.error()));
    for (const QString& paso : pasos) {
        bool ok = true;
        if (paso.startsWith(QLatin1String("teclas:")))
            ok = Teclear(vb, paso.mid(7));
        else if (paso == QLatin1String("ctrl+v"))
            ok = vb.teclear(22);
        else if (paso == QLatin1String("mayus+insert"))
            ok = vb.pegar(vb.portapapeles());
        else if (paso == QLatin1String("clic derecho"))
            ok = vb.pulsarRaton(2);
        else if (paso.startsWith(QLatin1String("elegir:")))
            vb.seleccionar(paso.mid(7).section(QLatin1Char(','), 0, 0).toInt(),
                           paso.mid(7).section(QLatin1Char(','), 1, 1).toInt());
        else
            QFAIL(qPrintable(QStringLiteral("paso desconocido: ") + paso));
        QVERIFY2(ok, qPrintable(vb.error()));
    }
    QCOMPARE(vb.texto(), texto);
    QVERIFY(vb.mensajes().isEmpty());
}

// "Número bien formado", typed at the end of the box or pasted by Shift+Insert into an empty
// one with the backstop, on a system whose separator is the one given. The bench must say the
// same as the handler.
void TstInterpreteVB::numeroBienFormado_data() {
    QTest::addColumn<QString>("caracteres");
    QTest::addColumn<QChar>("separador");
    QTest::addColumn<int>("decimales");
    QTest::addColumn<bool>("respaldo");
    QTest::addColumn<QString>("teclas"); // typed, when not empty
    QTest::addColumn<QString>("pegado"); // by Shift+Insert, when not empty
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("mensajes");
    const QString decimales = fijas::tipoDecimales(); // the comma and the minus
    const QChar coma = QLatin1Char(','), punto = QLatin1Char('.');
    const QString tecla = QString::fromUtf16(u"El caracter digitado no es v\u00E1lido.");
    QTest::newRow("un solo separador") << decimales << coma << 0 << false << "1,2,3"
                                       << ""
                                       << "1,23" << QStringList{tecla};
    QTest::newRow("un solo signo") << decimales << coma << 0 << false << "--5"
                                   << ""
                                   << "-5" << QStringList{tecla};
    QTest::newRow("el signo solo al principio") << decimales << coma << 0 << true << "5-"
                                                << ""
                                                << "5" << QStringList{tecla};
    QTest::newRow("negativo con decimales") << decimales << coma << 0 << true << "-12,5"
                                            << ""
                                            << "-12,5" << QStringList();
    QTest::newRow("la coma tecleada es el punto del sistema") << decimales << punto << 0 << false << "3,25"
                                                              << ""
                                                              << "3.25" << QStringList();
    QTest::newRow("hasta dos decimales") << decimales << coma << 2 << false << "1,2345"
                                         << ""
                                         << "1,23" << QStringList{tecla, tecla};
    QTest::newRow("pegar dos separadores deja el ultimo numero") << decimales << coma << 0 << true << ""
                                                                 << "1,2,3"
                                                                 << "" << QStringList{TextoRespaldo(true)};
    QTest::newRow("pegar un numero bien formado") << decimales << coma << 0 << true << ""
                                                  << "-12,5"
                                                  << "-12,5" << QStringList();
    QTest::newRow("pegar con caracteres ajenos") << decimales << coma << 0 << true << ""
                                                 << "-1a2"
                                                 << "-12" << QStringList{TextoRespaldo(false)};
}

void TstInterpreteVB::numeroBienFormado() {
    QFETCH(QString, caracteres);
    QFETCH(QChar, separador);
    QFETCH(int, decimales);
    QFETCH(bool, respaldo);
    QFETCH(QString, teclas);
    QFETCH(QString, pegado);
    QFETCH(QString, texto);
    QFETCH(QStringList, mensajes);
    Opciones o;
    o.caracteres = caracteres;
    o.mensaje = true;
    o.respaldo = respaldo;
    o.numero = true;
    o.decimales = decimales;
    o.separador = separador;
    const ConjuntoAceptado c(caracteres);
    QVERIFY(AdmiteNumeroBienFormado(c));
    const QString codigo = Codigo(c, o);
    InterpreteVB vb(codigo, Formulario(o));
    QVERIFY2(vb.valido(), qPrintable(vb.error() + QLatin1Char('\n') + codigo));
    const ReglasNumero reglas{decimales, separador};
    if (!teclas.isEmpty()) {
        QVERIFY2(Teclear(vb, teclas), qPrintable(vb.error()));
        QCOMPARE(ProbarRutas(c, teclas, respaldo, &reglas).tecleado, texto);
    } else {
        QVERIFY2(vb.pegar(pegado), qPrintable(vb.error()));
        QCOMPARE(ProbarRutas(c, pegado, respaldo, &reglas).sinTecla, texto);
        QCOMPARE(vb.selStart(), int(texto.size()));
    }
    QCOMPARE(vb.texto(), texto);
    QStringList vistos;
    for (const MensajeVB& m : vb.mensajes())
        vistos << m.texto;
    QCOMPARE(vistos, mensajes);
}

void TstInterpreteVB::direccionDeCorreoEntera_data() {
    QTest::addColumn<bool>("numero");   // "Número bien formado" marked, as a preference left on
    QTest::addColumn<bool>("respaldo"); // "Filtrar también lo pegado"
    QTest::addColumn<bool>("pegada");   // pasted with Shift+Insert instead of typed
    QTest::newRow("tecleada") << false << false << false;
    QTest::newRow("tecleada con numero bien formado marcado") << true << false << false;
    QTest::newRow("tecleada con respaldo") << false << true << false;
    QTest::newRow("pegada con respaldo y numero bien formado") << true << true << true;
}

// A real address goes into an "E-Mail" TextBox whole: its digits, the hyphen of its domain, a
// "+" tag, every full stop, whichever other options are left on.
void TstInterpreteVB::direccionDeCorreoEntera() {
    QFETCH(bool, numero);
    QFETCH(bool, respaldo);
    QFETCH(bool, pegada);
    const QString direccion = QStringLiteral("juan.perez2+ofertas@mail-x.com.ar");
    Opciones o;
    o.caracteres = fijas::tipoEmail();
    o.mensaje = true;
    o.numero = numero;
    o.respaldo = respaldo;
    const ConjuntoAceptado c(o.caracteres);
    const QString codigo = Codigo(c, o);
    InterpreteVB vb(codigo, Formulario(o));
    QVERIFY2(vb.valido(), qPrintable(vb.error() + QLatin1Char('\n') + codigo));
    QVERIFY2(pegada ? vb.pegar(direccion) : Teclear(vb, direccion), qPrintable(vb.error()));
    QCOMPARE(vb.texto(), direccion);
    QVERIFY(vb.mensajes().isEmpty());
    // The bench promises the same, by the route taken.
    const std::optional<ReglasNumero> reglas = Reglas(c, o);
    const RutasPrueba r = ProbarRutas(c, direccion, respaldo, reglas ? &*reglas : nullptr);
    QCOMPARE(pegada ? r.sinTecla : r.tecleado, direccion);
    // Capitals are still refused.
    QVERIFY(Teclear(vb, QStringLiteral("X")));
    QCOMPARE(vb.texto(), direccion);
}

// Our own handlers, for what the generator does not write yet but the model must get right:
// Change and its re-entrant runs, the caret after Text is set, the statements and functions
// of the subset.
void TstInterpreteVB::lenguajeDeLosFixtures_data() {
    QTest::addColumn<QString>("modulo");
    QTest::addColumn<QString>("teclas");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("mensajes");
    QTest::addColumn<int>("cambios");
    auto modulo = [](const QStringList& lineas) { return lineas.join(QLatin1String("\r\n")); };
    // Text set by the code puts the caret at the start: the next key goes in before what is there.
    QTest::newRow("change reentrante recorta y deja el cursor al principio")
        << modulo({"Private Sub txtA_Change()", "    If Len(txtA.Text) > 3 Then", "        txtA.Text = Left$(txtA, 3)",
                   "    End If", "End Sub"})
        << "abcde"
        << "eab" << QStringList() << 7;
    QTest::newRow("static, select case y el KeyAscii que vuelve")
        << modulo({"Option Explicit", "Private Sub txtA_KeyPress(KeyAscii As Integer)", "    Static n As Integer",
                   "    Dim c As String", "    n = n + 1", "    c = Chr$(KeyAscii)", "    Select Case c",
                   "        Case \"0\" To \"9\"", "        Case \"a\", \"b\"", "            KeyAscii = KeyAscii - 32",
                   "        Case Is >= \"x\"", "            MsgBox \"tecla \" & n, vbInformation",
                   "            KeyAscii = 0", "        Case Else", "            KeyAscii = 0", "    End Select",
                   "End Sub"})
        << "1ax9c"
        << "1A9" << QStringList{"tecla 3"} << 3;
    QTest::newRow("for, do, instr desde una posicion y mid")
        << modulo({"Private Sub txtA_KeyPress(KeyAscii As Integer)", "    Dim i As Integer, s As String",
                   "    For i = 1 To 3", "        s = s & Chr(KeyAscii)", "    Next i", "    Do While Len(s) > 1",
                   "        s = Mid$(s, 2)", "    Loop",
                   "    If InStr(2, \"xyzzy\", s) = 3 And Right$(\"abc\", 1) = \"c\" Then KeyAscii = Asc(\"Z\")",
                   "End Sub"})
        << "zqx"
        << "Zqx" << QStringList() << 3;
    QTest::newRow("continuacion, comentarios y palabras en minusculas")
        << modulo({"' a comment", "private sub txtA_KeyPress(keyascii as integer) ' trailing",
                   "    if InStr(\"ab\" & _", "        \"c\", chr(KEYASCII)) = 0 then KeyAscii = 0 ' drop",
                   "    Rem the end", "End Sub"})
        << "axc'"
        << "ac" << QStringList() << 2;
    QTest::newRow("not, or y backspace que el manejador cambia")
        << modulo({"Private Sub txtA_KeyPress(KeyAscii As Integer)",
                   "    If Not (KeyAscii >= 48 And KeyAscii <= 57) And Not KeyAscii = 8 Then", "        KeyAscii = 0",
                   "    ElseIf KeyAscii = 57 Or KeyAscii = 56 Then", "        KeyAscii = 8", "    End If", "End Sub"})
        << "12a3\b9"
        << "1" << QStringList() << 5;
    // The separator comes from CStr in the system's language; here the default one, the point.
    QTest::newRow("matriz estatica por codigo de tecla y cstr con decimales")
        << modulo({"Private Sub txtA_KeyPress(KeyAscii As Integer)", "    Static veces(0 To 255) As Integer",
                   "    veces(KeyAscii) = veces(KeyAscii) + 1",
                   "    If veces(KeyAscii) > 1 Then KeyAscii = Asc(Mid$(CStr(2.5), 2, 1))", "End Sub"})
        << "abab"
        << "ab.." << QStringList() << 4;
}

void TstInterpreteVB::lenguajeDeLosFixtures() {
    QFETCH(QString, modulo);
    QFETCH(QString, teclas);
    QFETCH(QString, texto);
    QFETCH(QStringList, mensajes);
    QFETCH(int, cambios);
    InterpreteVB vb(modulo, {QStringLiteral("txtA"), std::nullopt, {}});
    QVERIFY2(vb.valido(), qPrintable(vb.error()));
    QVERIFY2(Teclear(vb, teclas), qPrintable(vb.error()));
    QCOMPARE(vb.texto(), texto);
    QStringList vistos;
    for (const MensajeVB& m : vb.mensajes())
        vistos << m.texto;
    QCOMPARE(vistos, mensajes);
    QCOMPARE(vb.cambios(), cambios);
}

void TstInterpreteVB::rechazaLoQueNoConoce_data() {
    QTest::addColumn<QString>("cuerpo"); // lines of txtA_KeyPress, or a whole module when it has "Sub"
    QTest::addColumn<int>("indice");
    QTest::addColumn<QString>("error"); // how the report begins
    QTest::newRow("on error") << "On Error Resume Next" << -1 << "línea 2: una sentencia que el modelo no conoce";
    QTest::newRow("dos sentencias en una linea") << "KeyAscii = 0: Beep" << -1 << "línea 2: un signo";
    QTest::newRow("una funcion que no conoce") << "KeyAscii = Asc(UCase(Chr(KeyAscii)))" << -1
                                               << "línea 2: una función o matriz que el modelo no conoce: UCase";
    QTest::newRow("una propiedad que no conoce")
        << "txtA.Enabled = False" << -1 << "línea 2: una propiedad que el modelo no conoce";
    QTest::newRow("un control que el formulario no tiene")
        << "txtOtro.SetFocus" << -1 << "línea 2: un objeto que el formulario no tiene: txtOtro";
    QTest::newRow("un arreglo sin indice") << "txtA.Locked = True" << 1 << "línea 2: un miembro de una matriz";
    QTest::newRow("un cierre de mas") << "End If" << -1 << "línea 2: el cierre de un bloque";
    QTest::newRow("un texto que la pagina de codigos no tiene")
        << QString::fromUtf16(u"MsgBox \"\u03A9\"") << -1 << "línea 2: una cadena con un carácter";
    QTest::newRow("sin option explicit no hay variables sin declarar")
        << "Option Explicit\r\nPrivate Sub txtA_KeyPress(KeyAscii As Integer)\r\n    n = 1\r\nEnd Sub" << -1
        << "línea 3: variable no definida: n";
    QTest::newRow("un evento que no se dispara")
        << "Private Sub txtA_KeyDown(KeyCode As Integer, Shift As Integer)\r\nEnd Sub" << -1
        << "línea 1: un evento que el modelo no dispara";
    QTest::newRow("una firma que no es la del evento")
        << "Private Sub txtA_KeyPress(KeyAscii As Long)\r\nEnd Sub" << -1 << "línea 1: la declaración no coincide";
    QTest::newRow("una funcion del modulo")
        << "Private Function Uno() As Integer\r\nEnd Function" << -1 << "línea 1: algo que el modelo no lee";
    QTest::newRow("un bloque sin cerrar")
        << "Private Sub txtA_KeyPress(KeyAscii As Integer)\r\n    If True Then" << -1 << "línea 2: falta End If";
    // Refused while running: the line that ran, with the run-time error's number.
    QTest::newRow("chr fuera de la pagina de codigos")
        << "KeyAscii = Asc(Chr(KeyAscii + 200))" << -1 << "línea 2: error 5 en tiempo de ejecución";
    QTest::newRow("and evalua los dos lados") << "If KeyAscii > 200 And Chr(KeyAscii + 200) = \"\" Then KeyAscii = 0"
                                              << -1 << "línea 2: error 5 en tiempo de ejecución";
    QTest::newRow("desbordamiento de integer")
        << "KeyAscii = KeyAscii * 1000" << -1 << "línea 2: error 6 en tiempo de ejecución";
    QTest::newRow("otro miembro del arreglo")
        << "txtA(5).Locked = True" << 2 << "línea 2: error 340 en tiempo de ejecución";
    QTest::newRow("change sin fin") << "Private Sub txtA_Change()\r\n    txtA.Text = txtA.Text & \"x\"\r\nEnd Sub" << -1
                                    << "línea 2: error 28 en tiempo de ejecución";
    QTest::newRow("una matriz sin limite inferior")
        << "Dim a(3) As String" << -1 << "línea 2: una matriz sin su límite inferior";
    QTest::newRow("una matriz sin su indice")
        << "Dim a(0 To 3) As String\r\n    a = \"x\"" << -1 << "línea 3: una matriz sin su índice: a";
    QTest::newRow("una matriz en el modulo")
        << "Dim a(0 To 3) As String\r\nPrivate Sub txtA_KeyPress(KeyAscii As Integer)\r\nEnd Sub" << -1
        << "línea 1: una matriz, que el modelo no conoce";
    QTest::newRow("subindice fuera del intervalo")
        << "Static a(0 To 3) As String\r\n    a(KeyAscii) = \"x\"" << -1 << "línea 3: error 9 en tiempo de ejecución";
    QTest::newRow("cstr de un numero calculado")
        << "KeyAscii = Asc(CStr(KeyAscii / 2))" << -1
        << "línea 2: CStr de un número con decimales que el modelo no sabe escribir";
    QTest::newRow("cstr de un booleano") << "KeyAscii = Len(CStr(True))" << -1
                                         << "línea 2: CStr de un valor que se escribe según el idioma";
    QTest::newRow("un keyascii que no es de una tecla")
        << "KeyAscii = 300" << -1 << "fuera del código: KeyPress devolvió KeyAscii = 300";
}

void TstInterpreteVB::rechazaLoQueNoConoce() {
    QFETCH(QString, cuerpo);
    QFETCH(int, indice);
    QFETCH(QString, error);
    const QString modulo = cuerpo.contains(QLatin1String("Sub ")) || cuerpo.contains(QLatin1String("Function "))
                               ? cuerpo
                               : QStringLiteral("Private Sub txtA_KeyPress(%1KeyAscii As Integer)\r\n    %2\r\nEnd Sub")
                                     .arg(indice >= 0 ? QStringLiteral("Index As Integer, ") : QString(), cuerpo);
    InterpreteVB vb(modulo, {QStringLiteral("txtA"), indice >= 0 ? std::optional<int>(indice) : std::nullopt, {}});
    if (vb.valido()) {
        QVERIFY2(!vb.teclear('a'), qPrintable(QStringLiteral("aceptado:\n") + modulo));
        // The program has stopped, as the real one would: nothing more runs.
        const QString antes = vb.texto();
        QVERIFY(!vb.teclear('b'));
        QVERIFY(!vb.pegar(QStringLiteral("c")));
        QCOMPARE(vb.texto(), antes);
    }
    QVERIFY2(vb.error().startsWith(error), qPrintable(vb.error()));
}

// The property: for random option sets and random keys, the TextBox running the generated
// text holds exactly what the bench shows. The paste routes are played on the same handlers and
// checked against what Visual Basic does with them; the bench's own prediction for them is
// reported beside, so that any difference is in the log.
void TstInterpreteVB::tecleoAlAzarComoElBanco() {
    const quint32 semilla = Semilla();
    QRandomGenerator g(semilla);
    const int casos = 3000;
    int conTeclaDeControl = 0;
    int conNumero = 0;
    QByteArray deshacer;
    for (int caso = 0; caso < casos; ++caso) {
        const Opciones o = OpcionesAlAzar(g);
        const ConjuntoAceptado c(o.caracteres);
        const QString codigo = Codigo(c, o);
        const std::optional<ReglasNumero> reglas = Reglas(c, o);
        const ReglasNumero* numero = reglas ? &*reglas : nullptr;
        conNumero += numero != nullptr;
        const QString teclas = MuestraTecleada(g, c, numero);
        const QString pegado = MuestraPegada(g, c, numero);
        auto fallo = [&](const QString& ruta, const QString& muestra, const QString& caja, const QString& esperado,
                         const QString& error) {
            return (QStringLiteral("semilla 0x%1, caso %2, %3\n%4\nmuestra %5\ncaja %6, esperado %7\n%8\n%9")
                        .arg(semilla, 0, 16)
                        .arg(caso)
                        .arg(ruta, Describir(o), Codigos(muestra), Codigos(caja), Codigos(esperado), error,
                             QString(codigo).replace(QLatin1String("\r\n"), QLatin1String("\n"))))
                .toUtf8();
        };

        InterpreteVB vb(codigo, Formulario(o));
        const bool tecleado = vb.valido() && Teclear(vb, teclas);
        COMPROBAR(tecleado, fallo(QStringLiteral("tecleado"), teclas, vb.texto(), {}, vb.error()));
        const RutasPrueba enBanco = ProbarRutas(c, teclas, o.respaldo, numero);
        const ResultadoPrueba banco{enBanco.tecleado, {}};
        // The bench says when its typed result is no promise: exactly for the keys that edit.
        COMPROBAR(enBanco.tecleadoSinSimular == EditaConTeclaDeControl(c, teclas, o.respaldo),
                  fallo(QStringLiteral("aviso de teclas sin simular"), teclas, vb.texto(), banco.aceptado, {}));
        if (vb.texto() != banco.aceptado && enBanco.tecleadoSinSimular) {
            if (deshacer.isEmpty())
                deshacer = fallo(QStringLiteral("tecleado"), teclas, vb.texto(), banco.aceptado, {});
            ++conTeclaDeControl;
        } else {
            COMPROBAR(vb.texto() == banco.aceptado,
                      fallo(QStringLiteral("tecleado"), teclas, vb.texto(), banco.aceptado, vb.error()));
        }
        // Each dropped key shows the message once; Enter with a target moves the focus instead.
        // With the number shape, a key the set takes but the shape refuses is dropped as well:
        // the bench's box does not grow with it. Where an accepted Ctrl+Z, Ctrl+V or Ctrl+X has
        // edited the box, the bench's box is no longer the handler's, and neither is the shape.
        int descartadas = 0;
        QString tecleadas;
        QString antes;
        for (QChar t : teclas) {
            const int k = cp1252::byteDe(t);
            tecleadas += t;
            const QString ahora = numero ? ProbarRutas(c, tecleadas, o.respaldo, numero).tecleado : QString();
            if (!(k == 13 && !o.enter.isEmpty())) {
                const bool separador = numero && ConSeparador(c) && (k == ',' || k == '.');
                const bool pasa = separador || PasaElFiltro(c, k, o.respaldo);
                descartadas += !pasa || (numero && k > 31 && ahora == antes);
            }
            antes = ahora;
        }
        if (!numero || !EditaConTeclaDeControl(c, teclas, o.respaldo))
            COMPROBAR(vb.mensajes().size() == (o.mensaje ? descartadas : 0),
                      fallo(QStringLiteral("mensajes: %1, esperados %2").arg(vb.mensajes().size()).arg(descartadas),
                            teclas, vb.texto(), {}, {}));
        for (const MensajeVB& m : vb.mensajes())
            COMPROBAR(m.texto == TextoMensaje(c.vacio()), fallo(QStringLiteral("mensaje"), teclas, m.texto, {}, {}));
        COMPROBAR(vb.enfoques().size() == (o.enter.isEmpty() ? 0 : teclas.count(QLatin1Char('\r'))),
                  fallo(QStringLiteral("foco"), teclas, vb.enfoques().join(QLatin1Char(',')), o.enter, {}));

        // The paste routes, as the bench shows them route by route.
        const RutasPrueba rutas = ProbarRutas(c, pegado, o.respaldo, numero);
        // Ctrl+V: the handler sees the key 22; it pastes only when the filter lets 22 through.
        InterpreteVB v(codigo, Formulario(o));
        QVERIFY(v.fijarPortapapeles(pegado) && v.teclear(22));
        COMPROBAR(v.texto() == rutas.ctrlV, fallo(QStringLiteral("ctrl+v"), pegado, v.texto(), rutas.ctrlV, v.error()));
        // Shift+Insert: no KeyPress; the backstop, when there is one, cleans the text and leaves
        // the caret after what it kept.
        InterpreteVB i(codigo, Formulario(o));
        QVERIFY(i.pegar(pegado));
        COMPROBAR(i.texto() == rutas.sinTecla,
                  fallo(QStringLiteral("mayus+insert"), pegado, i.texto(), rutas.sinTecla, i.error()));
        COMPROBAR(i.selStart() == rutas.sinTecla.size(),
                  fallo(QStringLiteral("cursor tras mayus+insert: %1").arg(i.selStart()), pegado, i.texto(),
                        rutas.sinTecla, {}));
        // The message, once for a paste that lost characters, never for one that did not. With
        // the number shape, a paste that breaks it brings back the last well-formed text, here
        // the empty box, with a message of its own: one message either way.
        if (o.respaldo && !c.vacio()) {
            const bool perdio = rutas.sinTecla.size() < PrimeraLinea(cp1252::soloRepresentables(pegado)).size();
            COMPROBAR(
                i.mensajes().size() == (o.mensaje && perdio ? 1 : 0),
                fallo(QStringLiteral("mensajes al pegar: %1").arg(i.mensajes().size()), pegado, i.texto(), {}, {}));
            for (const MensajeVB& m : i.mensajes())
                COMPROBAR(m.texto == TextoRespaldo(false) || (numero && m.texto == TextoRespaldo(true)),
                          fallo(QStringLiteral("mensaje al pegar"), pegado, m.texto, {}, {}));
        }
        // The context menu: the right button goes down first, and the lock, when asked for, shuts the box.
        InterpreteVB m(codigo, Formulario(o));
        QVERIFY(m.pulsarRaton(2) && m.pegar(pegado));
        const QString menu = o.bloqueo ? QString() : rutas.sinTecla;
        COMPROBAR(m.texto() == menu, fallo(QStringLiteral("menú"), pegado, m.texto(), menu, m.error()));
    }
    // The typed route differs only where the bench says it does not simulate the keys: a
    // Ctrl+Z, Ctrl+V or Ctrl+X the filter lets through makes the box undo, paste or cut. Every
    // other difference fails above; these are counted and the first is shown.
    qInfo("%d de %d casos con el número bien formado", conNumero, casos);
    if (conTeclaDeControl > 0)
        qInfo("%d casos en que la caja deshace, pega o corta con una tecla de control aceptada; el primero: %s",
              conTeclaDeControl, deshacer.constData());
}

QTEST_APPLESS_MAIN(TstInterpreteVB)
#include "tst_interprete_vb.moc"
