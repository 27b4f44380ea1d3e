// Thousands of random option combinations, clicked on the option panel the way a user can
// (only enabled controls), with random typed characters: quotes, controls, accented letters,
// the code page's own extras and characters it cannot hold. For each, the set is built as
// Generate builds it, and the literal and the handler are checked against what the visible
// choices name. The seed is fixed, so a failure repeats.

#include "Propiedades.h"

#include "app/Arranque.h"
#include "core/ClasesFijas.h"
#include "core/PanelOpciones.h"

#include <QRandomGenerator>
#include <QTest>

using namespace quertix;
using namespace quertix::pruebas;

namespace {

using Casilla = PanelOpciones::Casilla;
using Opcion = PanelOpciones::Opcion;

// What a user may type or paste into the manual box.
const QString& Paleta() {
    static const QString p = QString::fromUtf16(
        u"abcXYZ019 \"\"\"'&,.;:()[]{}<>+-*/\\%#$^_@!?|~`"
        u"\t\r\n\x01\x1F\x7F"
        u"\u00E1\u00E9\u00ED\u00F3\u00FA\u00FC\u00F1\u00C1\u00C9\u00D1\u00E7\u00BF\u00A1\u00BA\u00AA\u00A0\u00FF"
        u"\u20AC\u201A\u0192\u201E\u2026\u2020\u0160\u0152\u017D\u2018\u2019\u201C\u201D\u2022\u2013\u2014"
        u"\u02DC\u2122\u0161\u0153\u017E\u0178"
        u"\u0080\u0081\u0085\u008D\u008F\u0090\u009D\u009F"
        u"\u0100\u0394\u4E2D\u2028\u2029\uFFFD\uFEFF\xD83D\xDE00\xD800");
    return p;
}

QString Azar(QRandomGenerator& g, const QString& alfabeto, int largo) {
    QString r;
    for (int i = 0; i < largo; ++i)
        r += alfabeto.at(g.bounded(int(alfabeto.size())));
    return r;
}

QString Identificador(QRandomGenerator& g) {
    static const QString primeras = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    static const QString resto = primeras + QStringLiteral("0123456789_");
    return Azar(g, primeras, 1) + Azar(g, resto, g.bounded(0, 33));
}

// The characters the panel's visible choices name: in automatic mode the preset picked since
// the last reset or switch to manual mode; in manual mode the ticked classes, the letters by
// their case and accent and space boxes, and the typed characters.
QString Nombrados(const PanelOpciones& p, const QString& preset) {
    if (!p.modoManual())
        return preset;
    QString r;
    if (p.chkLetras.valor) {
        QString clase;
        if (p.optMay.valor)
            clase = p.chkTilde.valor ? fijas::letrasTildeMay() : fijas::letrasMay();
        else if (p.optMin.valor)
            clase = p.chkTilde.valor ? fijas::letrasTildeMin() : fijas::letrasMin();
        else
            clase = p.chkTilde.valor ? fijas::letrasTildeMayMin() : fijas::letrasMayMin();
        r += p.chkEspacios.valor ? clase : clase.trimmed();
    }
    if (p.chkNumeros.valor)
        r += fijas::numeros();
    if (p.chkOperadores.valor)
        r += fijas::operadores();
    if (p.chkLiterales.valor)
        r += fijas::signos();
    return r + p.txtManual.texto;
}

QString PresetDe(const QString& nombre) {
    if (nombre == fijas::nombreLiteral())
        return fijas::tipoLiteral();
    if (nombre == fijas::nombreLiteralSimbolos())
        return fijas::tipoLiteralSimbolos();
    if (nombre == fijas::nombreEnteros())
        return fijas::tipoEnteros();
    if (nombre == fijas::nombreDecimales())
        return fijas::tipoDecimales();
    if (nombre == fijas::nombreEmail())
        return fijas::tipoEmail();
    return fijas::tipoPassword();
}

// One click of the user on an enabled control, chosen at random.
void Clic(QRandomGenerator& g, PanelOpciones& p, QString& preset) {
    for (;;) {
        switch (g.bounded(12)) {
        case 0: {
            const bool manual = g.bounded(2);
            if (manual && !p.modoManual())
                preset.clear();
            p.elegirOpcion(manual ? Opcion::Manual : Opcion::Auto);
            return;
        }
        case 1:
            if (!p.cmbTipos.habilitado || p.cmbTipos.elementos.isEmpty())
                break;
            {
                const int i = g.bounded(int(p.cmbTipos.elementos.size()));
                p.elegirTipo(i);
                preset = PresetDe(p.cmbTipos.elementos.at(i));
            }
            return;
        case 2:
            if (!p.txtManual.habilitado)
                break;
            // The box holds at most 100 characters.
            p.cambiarManual(Azar(g, Paleta(), g.bounded(0, 101)));
            return;
        case 3:
        case 4: {
            const Opcion o[] = {Opcion::MayMin, Opcion::May, Opcion::Min};
            const Opcion elegida = o[g.bounded(3)];
            const ControlBinario& c = elegida == Opcion::MayMin ? p.optMayMin
                                      : elegida == Opcion::May  ? p.optMay
                                                                : p.optMin;
            if (!c.habilitado)
                break;
            p.elegirOpcion(elegida);
            return;
        }
        default: {
            const std::pair<Casilla, const ControlBinario*> casillas[] = {
                {Casilla::Letras, &p.chkLetras},         {Casilla::Tilde, &p.chkTilde},
                {Casilla::Espacios, &p.chkEspacios},     {Casilla::Numeros, &p.chkNumeros},
                {Casilla::Operadores, &p.chkOperadores}, {Casilla::Literales, &p.chkLiterales},
                {Casilla::CopyPaste, &p.chkCopyPaste},   {Casilla::Mensaje, &p.chkMensaje}};
            const auto& [elegida, control] = casillas[g.bounded(8)];
            const ControlBinario& actual = *control;
            if (!actual.habilitado)
                break;
            p.clicCasilla(elegida, !actual.valor);
            return;
        }
        }
    }
}

} // namespace

class TstPropiedadConjunto : public QObject {
    Q_OBJECT
private slots:
    void literalYManejadorDeCombinacionesAlAzar();
};

void TstPropiedadConjunto::literalYManejadorDeCombinacionesAlAzar() {
    QRandomGenerator g(0x5157'4552u);
    EstadoPrincipal e;
    GuardarClasesFijas(e);
    PanelOpciones p(e);
    p.seleccionarOpcion(Opcion::Auto); // as start-up leaves it
    QString preset;

    int soloLectura = 0, conCaracteresFuera = 0, manuales = 0;
    for (int combinacion = 0; combinacion < 4000; ++combinacion) {
        const int clics = g.bounded(1, 12);
        for (int i = 0; i < clics; ++i)
            Clic(g, p, preset);

        QCOMPARE(bool(e.bNoCopiarPegar), p.chkCopyPaste.valor);
        QCOMPARE(bool(e.bMensaje), p.chkMensaje.valor);
        const QString nombrados = Nombrados(p, preset);
        const ConjuntoAceptado conjunto = ConjuntoAceptado::DelEstado(e, p.modoManual());
        OpcionesManejador o;
        o.nombre = Identificador(g);
        o.enter = g.bounded(2) ? Identificador(g) + QStringLiteral("x") : QString();
        o.bloqueo = e.bNoCopiarPegar;
        o.mensaje = e.bMensaje;
        const QString fallo = ComprobarConjuntoYManejador(nombrados, conjunto, o);
        QVERIFY2(fallo.isEmpty(), qPrintable(QStringLiteral("combinación %1 (%2 en modo %3): %4")
                                                 .arg(combinacion)
                                                 .arg(Codigos(nombrados))
                                                 .arg(p.modoManual() ? "manual" : "automático")
                                                 .arg(fallo)));

        soloLectura += conjunto.vacio();
        conCaracteresFuera += SoloWindows1252(nombrados) != nombrados;
        manuales += p.modoManual();
        // Generate resets the panel; the next combination starts from there.
        p.LimpiarOpciones({});
        preset.clear();
    }
    // The random clicks must reach every kind of case, or the checks above prove little.
    QVERIFY(soloLectura > 100);
    QVERIFY(conCaracteresFuera > 100);
    QVERIFY(manuales > 1000 && manuales < 3000);
}

QTEST_APPLESS_MAIN(TstPropiedadConjunto)
#include "tst_propiedad_conjunto.moc"
