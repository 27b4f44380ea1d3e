/*
 * Plays the user's actions on the options panel by calling its handlers directly, then checks the
 * controls (value, enabled, list) and what the panel wrote into the shared EstadoPrincipal. Each
 * test builds its own Fixture, so it starts from the state after start-up and nothing passes from
 * one test to the next. Tests of the letter classes must enter manual mode and tick the letters
 * box first, because those controls begin disabled. Expected classes are read from the state's own
 * fixed fields, so the tests check which class is chosen, not its characters.
 */
#include "app/Arranque.h"
#include "core/PanelOpciones.h"

#include <QTest>

using namespace quertix;
using C = PanelOpciones::Casilla;
using O = PanelOpciones::Opcion;

// The panel right after start-up, as the window has it.
struct Fixture {
    // Must stay above p: members are built in declaration order, and p is constructed from e.
    EstadoPrincipal e;
    PanelOpciones p{e};
    Fixture() {
        GanchosArranque g;
        // Automatic mode is selected through this hook, the only one set here; estadoTrasArranque
        // expects optAuto on.
        g.seleccionarAuto = [this] { p.seleccionarOpcion(O::Auto); };
        EjecutarArranque(e, QString(), g);
    }
    // The order matters: the class boxes are disabled in automatic mode, so Manual comes first.
    void manualConLetras() {
        p.elegirOpcion(O::Manual);
        p.clicCasilla(C::Letras, true);
    }
};

class TstPanelOpciones : public QObject {
    Q_OBJECT
private slots:
    void estadoTrasArranque();
    void conjuntoDeLetras_data();
    void conjuntoDeLetras();
    void letrasEncendidasEmpiezanPorAmbosCasos();
    void secuenciaDeEspaciosYTildes();
    void apagarLetrasDejaTildeMarcadaYDeshabilitada();
    void cambiarDeModoConservaLasClases();
    void presets_data();
    void presets();
    void limpiarOpciones();
    void signosAceptanEspacioSinLetrasConEspacio();
};

void TstPanelOpciones::estadoTrasArranque() {
    Fixture f;
    auto& p = f.p;
    QVERIFY(p.optAuto.valor && !p.optManual.valor);
    QCOMPARE(p.cmbTipos.elementos.size(), 6);
    QCOMPARE(p.cmbTipos.elegido, -1);
    QVERIFY(p.cmbTipos.habilitado && p.label4Habilitado);
    for (const ControlBinario* c : {&p.chkNumeros, &p.chkLetras, &p.chkOperadores, &p.chkLiterales}) {
        QVERIFY(!c->valor);
        QVERIFY(!c->habilitado);
    }
    QVERIFY(!p.txtManual.habilitado);
    for (const ControlBinario* c : {&p.optMayMin, &p.optMay, &p.optMin})
        QVERIFY(!c->valor && !c->habilitado);
    // Ticked although disabled, which matches the first set of letters being the accented one with
    // a space.
    QVERIFY(p.chkTilde.valor && !p.chkTilde.habilitado);
    QVERIFY(p.chkEspacios.valor && !p.chkEspacios.habilitado);
    QVERIFY(p.chkCopyPaste.habilitado && !p.chkCopyPaste.valor);
    QVERIFY(p.chkMensaje.habilitado && !p.chkMensaje.valor);
    QVERIFY(f.e.vLetras.texto().isEmpty());
    QVERIFY(f.e.sTipoElegido.isEmpty());
}

void TstPanelOpciones::conjuntoDeLetras_data() {
    QTest::addColumn<int>("caso");
    QTest::addColumn<bool>("tilde");
    QTest::addColumn<bool>("espacios");
    QTest::addColumn<QString>("esperado");
    // No panel is needed here: GuardarClasesFijas alone fills the classes the rows are built from.
    EstadoPrincipal e;
    GuardarClasesFijas(e);
    const struct {
        O caso;
        const char* nombre;
        QString conTilde, sinTilde;
    } casos[] = {{O::MayMin, "MayMin", e.sLetrasTildeMayMin, e.sLetrasMayMin},
                 {O::May, "May", e.sLetrasTildeMay, e.sLetrasMay},
                 {O::Min, "Min", e.sLetrasTildeMin, e.sLetrasMin}};
    for (const auto& c : casos) {
        for (bool tilde : {true, false}) {
            for (bool espacios : {true, false}) {
                const QString clase = tilde ? c.conTilde : c.sinTilde;
                // The space is the last character of each class, so chopped(1) gives the variant
                // without it. The case travels as an int and O(caso) turns it back. Three cases by
                // two boxes make 12 rows, from "MayMin tilde espacios" down to plain "Min".
                QTest::addRow("%s%s%s", c.nombre, tilde ? " tilde" : "", espacios ? " espacios" : "")
                    << int(c.caso) << tilde << espacios << (espacios ? clase : clase.chopped(1));
            }
        }
    }
}

void TstPanelOpciones::conjuntoDeLetras() {
    QFETCH(int, caso);
    QFETCH(bool, tilde);
    QFETCH(bool, espacios);
    QFETCH(QString, esperado);
    // Through the boxes, with the case already selected...
    {
        Fixture f;
        f.manualConLetras();
        f.p.elegirOpcion(O(caso));
        f.p.clicCasilla(C::Tilde, tilde);
        f.p.clicCasilla(C::Espacios, espacios);
        QCOMPARE(f.e.vLetras.texto(), esperado);
    }
    // ...and through the case option, with the boxes already set.
    {
        Fixture f;
        f.manualConLetras();
        f.p.clicCasilla(C::Tilde, tilde);
        f.p.clicCasilla(C::Espacios, espacios);
        if (O(caso) == O::MayMin)
            f.p.elegirOpcion(O::Min); // so that selecting MayMin is a change
        f.p.elegirOpcion(O(caso));
        QCOMPARE(f.e.vLetras.texto(), esperado);
    }
}

// Switching letters off and on forgets the earlier choices: after Min without accents, the result
// must again be both cases, accented, with the space.
void TstPanelOpciones::letrasEncendidasEmpiezanPorAmbosCasos() {
    Fixture f;
    f.manualConLetras();
    f.p.elegirOpcion(O::Min);
    f.p.clicCasilla(C::Tilde, false);
    f.p.clicCasilla(C::Letras, false);
    f.p.clicCasilla(C::Letras, true);
    QCOMPARE(f.e.vLetras.texto(), f.e.sLetrasTildeMayMin);
    QVERIFY(f.p.optMayMin.valor && !f.p.optMin.valor);
    QVERIFY(f.p.optMayMin.habilitado && f.p.chkTilde.habilitado && f.p.chkEspacios.habilitado);
}

// Each step builds on the one before: the unticked accent box has to survive the return of the
// spaces and two changes of case.
void TstPanelOpciones::secuenciaDeEspaciosYTildes() {
    Fixture f;
    f.manualConLetras();
    f.p.elegirOpcion(O::Min);
    f.p.clicCasilla(C::Espacios, false);
    QCOMPARE(f.e.vLetras.texto(), f.e.sLetrasTildeMin.trimmed());
    f.p.clicCasilla(C::Tilde, false);
    QCOMPARE(f.e.vLetras.texto(), f.e.sLetrasMin.trimmed());
    f.p.clicCasilla(C::Espacios, true);
    QCOMPARE(f.e.vLetras.texto(), f.e.sLetrasMin);
    // Unaccented, with spaces, from capitals to both cases.
    f.p.elegirOpcion(O::May);
    f.p.elegirOpcion(O::MayMin);
    QCOMPARE(f.e.vLetras.texto(), f.e.sLetrasMayMin);
}

void TstPanelOpciones::apagarLetrasDejaTildeMarcadaYDeshabilitada() {
    Fixture f;
    f.manualConLetras();
    // Unticked first, so that finding it ticked below proves that switching letters off ticks it
    // again.
    f.p.clicCasilla(C::Tilde, false);
    f.p.clicCasilla(C::Letras, false);
    QVERIFY(f.p.chkTilde.valor && !f.p.chkTilde.habilitado);
    QVERIFY(f.e.vLetras.texto().isEmpty());
    QVERIFY(f.p.optMayMin.valor && !f.p.optMayMin.habilitado); // stays selected, disabled
}

void TstPanelOpciones::cambiarDeModoConservaLasClases() {
    Fixture f;
    f.p.elegirTipo(2);
    QCOMPARE(f.e.sTipoElegido, f.e.sTipoEnteros);
    // Entering manual mode must drop the preset chosen above (index 2, Enteros) and empty the
    // list.
    f.manualConLetras();
    QVERIFY(f.e.sTipoElegido.isEmpty());
    QVERIFY(f.p.cmbTipos.elementos.isEmpty() && !f.p.cmbTipos.habilitado && !f.p.label4Habilitado);
    f.p.clicCasilla(C::Numeros, true);
    // Numbers keep their tick and class in automatic mode and are only disabled, whereas letters
    // are cleared and do not come back on the return to manual.
    f.p.elegirOpcion(O::Auto);
    QVERIFY(f.p.chkNumeros.valor && !f.p.chkNumeros.habilitado);
    QCOMPARE(f.e.vNumeros.texto(), f.e.sNumeros);
    QVERIFY(!f.p.chkLetras.valor && f.e.vLetras.texto().isEmpty());
    QCOMPARE(f.p.cmbTipos.elegido, -1);
    f.p.elegirTipo(4);
    f.p.elegirOpcion(O::Manual);
    QVERIFY(f.p.chkNumeros.valor && f.p.chkNumeros.habilitado);
    QVERIFY(!f.p.chkLetras.valor);
    // Back to automatic mode: the preset already chosen is kept, the list shows none.
    f.p.elegirOpcion(O::Auto);
    f.p.elegirTipo(0);
    f.p.elegirOpcion(O::Manual);
    f.p.elegirOpcion(O::Auto);
    // Preset 0 was cleared on the way through manual mode, and returning to automatic does not
    // bring it back.
    QVERIFY(f.e.sTipoElegido.isEmpty());
}

void TstPanelOpciones::presets_data() {
    QTest::addColumn<int>("indice");
    QTest::addColumn<QString>("nombre");
    // Length in characters of the class the preset puts in sTipoElegido; the content itself is not
    // compared.
    QTest::addColumn<int>("largo");
    QTest::newRow("Literal") << 0 << "Literal" << 67;
    QTest::newRow("Literal con Simbolos") << 1 << QString::fromUtf16(u"Literal con S\u00edmbolos") << 98;
    QTest::newRow("Enteros") << 2 << "Enteros" << 11;
    QTest::newRow("Decimales") << 3 << "Decimales" << 12;
    QTest::newRow("E-Mail") << 4 << "E-Mail" << 41;
    QTest::newRow("Password") << 5 << "Password" << 63;
}

void TstPanelOpciones::presets() {
    QFETCH(int, indice);
    QFETCH(QString, nombre);
    QFETCH(int, largo);
    Fixture f;
    QCOMPARE(f.p.cmbTipos.elementos.at(indice), nombre);
    f.p.elegirTipo(indice);
    QCOMPARE(f.e.sTipoElegido.size(), largo);
    // A text matching no name changes nothing.
    f.p.cmbTipos.elementos[indice] = nombre.toLower() + "x";
    f.p.elegirTipo(indice);
    QCOMPARE(f.e.sTipoElegido.size(), largo);
}

void TstPanelOpciones::limpiarOpciones() {
    Fixture f;
    f.manualConLetras();
    for (C c : {C::Numeros, C::Operadores, C::Literales, C::CopyPaste, C::Mensaje})
        f.p.clicCasilla(c, true);
    // The double quote must reach sManual as typed, neither doubled nor removed.
    f.p.cambiarManual("\"x");
    QVERIFY(f.e.bNoCopiarPegar && f.e.bMensaje);
    QCOMPARE(f.e.sManual, QString("\"x"));
    bool movido = false;
    // The callback must have run by the time the call returns, since movido is checked at once.
    f.p.LimpiarOpciones([&] { movido = true; });
    QVERIFY(movido);
    // Clearing empties the choices but does not leave manual mode.
    QVERIFY(f.p.optManual.valor);
    for (const ControlBinario* c :
         {&f.p.chkLetras, &f.p.chkNumeros, &f.p.chkOperadores, &f.p.chkLiterales, &f.p.chkCopyPaste, &f.p.chkMensaje})
        QVERIFY(!c->valor);
    QVERIFY(!f.e.bNoCopiarPegar && !f.e.bMensaje);
    for (const QString& s : {f.e.vLetras.texto(), f.e.vNumeros.texto(), f.e.vOperadores.texto(), f.e.sSignosElegidos,
                             f.e.sManual, f.e.sTipoElegido, f.p.txtManual.texto})
        QVERIFY(s.isEmpty());
    QVERIFY(!f.p.optMayMin.habilitado);
    QCOMPARE(f.p.cmbTipos.elementos.size(), 6); // refilled, though the list stays disabled
    QCOMPARE(f.p.cmbTipos.elegido, -1);
}

// The spaces box governs the letters only. Literals are ticked after it is off, so their leading
// space cannot be left over from an earlier state.
void TstPanelOpciones::signosAceptanEspacioSinLetrasConEspacio() {
    Fixture f;
    f.manualConLetras();
    f.p.clicCasilla(C::Espacios, false);
    f.p.clicCasilla(C::Literales, true);
    QVERIFY(!f.e.vLetras.texto().contains(' '));
    QVERIFY(f.e.sSignosElegidos.startsWith(' '));
}

// Runs the tests without creating an application object, so the panel has to work with no event
// loop.
QTEST_APPLESS_MAIN(TstPanelOpciones)
#include "tst_panel_opciones.moc"
