/*
 * Plays key presses and pastes against a set of accepted characters and checks what stays in the
 * text box, what is refused and what the user is told. A data slot fills the table for the slot of
 * the same name, which builds a ConjuntoAceptado, hands it to ProbarTeclas or ProbarRutas and
 * compares the result. Number rules travel beside the set as a ReglasNumero, and the notice and
 * advice texts are computed from a finished RutasPrueba. Slots share no state: one that needs the
 * fixed character classes fills a local EstadoPrincipal through GuardarClasesFijas before reading
 * it.
 */
#include "app/Arranque.h"
#include "core/BancoPrueba.h"
#include "core/ConjuntoAceptado.h"
#include "core/GenerarCodigo.h"
#include "support/LiteralVB.h"

#include <QTest>

using namespace quertix;
using namespace quertix::pruebas;

// Qt Test pairs a slot with its rows by name, muestras with muestras_data, so both must be renamed
// together or QFETCH finds no data. The class lives in a .cpp file, which is why the .moc file is
// included at the end.
class TstBancoPrueba : public QObject {
    Q_OBJECT
private slots:
    void muestras_data();
    void muestras();
    void cadaCodigoCoincideConElLiteral_data();
    void cadaCodigoCoincideConElLiteral();
    void rutas_data();
    void rutas();
    void numeroBienFormado_data();
    void numeroBienFormado();
    void numeroPegado();
    void avisoDeNumeroSinForma_data();
    void avisoDeNumeroSinForma();
};

void TstBancoPrueba::muestras_data() {
    QTest::addColumn<bool>("manual");
    QTest::addColumn<QString>("componentes"); // manual: the joined components; automatic: the preset
    QTest::addColumn<QString>("teclas");
    QTest::addColumn<QString>("aceptado");
    QTest::addColumn<QString>("rechazados");
    EstadoPrincipal e;
    // Has to run before the rows are built, because they copy presets such as sTipoEnteros out of
    // the state.
    GuardarClasesFijas(e);
    QTest::newRow("enteros") << false << e.sTipoEnteros << "12a-3.b"
                             << "12-3"
                             << "a.b";
    // Three x keys are refused, yet the list of rejected characters holds x once: it records
    // distinct characters, not key presses.
    QTest::newRow("rechazado una vez") << false << e.sTipoEnteros << "xx1x"
                                       << "1"
                                       << "x";
    // The backspace is played rather than stored: 123 loses its 3 and then takes the 4, giving
    // 124. It is not reported as rejected although the set does not contain it.
    QTest::newRow("retroceso pasa") << false << e.sTipoEnteros << "123\b4"
                                    << "124"
                                    << "";
    // Enter is outside the integer set, so it is listed as rejected. The next row puts it in the
    // set: then it is no longer rejected, but still adds no character to the box.
    QTest::newRow("enter no inserta") << false << e.sTipoEnteros << "1\r2"
                                      << "12"
                                      << "\r";
    QTest::newRow("enter aceptado tampoco inserta") << true << "ab\r"
                                                    << "a\rb"
                                                    << "ab"
                                                    << "";
    QTest::newRow("comilla tecleada") << true << "\"a"
                                      << "a\"b\""
                                      << "a\"\""
                                      << "b";
    QTest::newRow("tabulador pegado") << true << "\tx"
                                      << "x\ty"
                                      << "x\t"
                                      << "y";
    // The preset holds lowercase letters only, so the capital A is dropped and the later a passes.
    QTest::newRow("email sin mayusculas") << false << e.sTipoEmail << "Ana@x.com"
                                          << "na@x.com"
                                          << "A";
    QTest::newRow("email con cifras, guiones y mas") << false << e.sTipoEmail << "juan.perez2+ofertas@mail-x.com.ar"
                                                     << "juan.perez2+ofertas@mail-x.com.ar"
                                                     << "";
    // The letter classes end in a space. Trimming the preset takes it out of the set, so the space
    // between the two letters is refused.
    QTest::newRow("letras sin espacio") << true << e.sLetrasTildeMin.trimmed() << QString::fromUtf16(u"\u00f1 \u00e1")
                                        << QString::fromUtf16(u"\u00f1\u00e1") << " ";
    QTest::newRow("fuera de la pagina de codigos")
        << true << "ab" << QString::fromUtf16(u"a\u4e2db") << "ab" << QString::fromUtf16(u"\u4e2d");
    // An empty preset makes an empty set, which stands for a read-only box. Every character is
    // refused, and the backspace is neither played nor listed, so the keys a, b, backspace, 1
    // report ab1.
    QTest::newRow("solo lectura no guarda nada") << false << ""
                                                 << "ab\b1"
                                                 << ""
                                                 << "ab1";
}

void TstBancoPrueba::muestras() {
    QFETCH(bool, manual);
    QFETCH(QString, componentes);
    QFETCH(QString, teclas);
    QFETCH(QString, aceptado);
    QFETCH(QString, rechazados);
    EstadoPrincipal e;
    GuardarClasesFijas(e);
    // DelEstado receives the same flag, so the text must go into the field that mode reads:
    // sManual for joined components, sTipoElegido for a preset.
    if (manual)
        e.sManual = componentes;
    else
        e.sTipoElegido = componentes;
    const ResultadoPrueba r = ProbarTeclas(ConjuntoAceptado::DelEstado(e, manual), teclas);
    QCOMPARE(r.aceptado, aceptado);
    QCOMPARE(r.rechazados, rechazados);
}

void TstBancoPrueba::cadaCodigoCoincideConElLiteral_data() {
    QTest::addColumn<QString>("caracteres");
    EstadoPrincipal e;
    GuardarClasesFijas(e);
    QTest::newRow("literal con simbolos") << e.sTipoLiteralSimbolos;
    QTest::newRow("password") << e.sTipoPassword;
    // Characters that are awkward in a literal: the quote that delimits it, control codes, and the
    // euro, whose key code is 128 although its Unicode value is U+20AC.
    QTest::newRow("controles y comillas") << QString::fromUtf16(u"\"\t\r\n\x7f\u0081\u20ac\u00ff a");
    QTest::newRow("vacio") << QString();
}

// For every key code the bench's decision equals what the generated test line does with
// the literal read back by the language's own rules.
void TstBancoPrueba::cadaCodigoCoincideConElLiteral() {
    QFETCH(QString, caracteres);
    const ConjuntoAceptado c(caracteres);
    PedidoGeneracion p;
    p.sNombre = "txtX";
    p.sAceptados = c.literal();
    // The read-only flag has to follow the set: with no accepted characters the generated code
    // must carry no filter, which the last check of this test looks for.
    p.bSoloLectura = c.vacio();
    const QString codigo = GenerarCodigo(p);
    const auto leido = LeerLiteralVB(c.literal());
    // QVERIFY leaves the function on failure, so the loop below can dereference the optional.
    QVERIFY(leido);
    for (int k = 1; k <= 255; ++k) {
        // Key codes are Windows-1252 bytes, not Unicode values, so each one is turned into its
        // character before it is looked up in the literal.
        const QChar ch = cp1252::caracterDe(static_cast<unsigned char>(k));
        // Codes 1 to 8 pass whatever the literal holds, as long as the set is not empty. With the
        // set ab, code 8 passes, code 9 is refused and code 97 passes because the literal contains
        // a.
        const bool handler = !c.vacio() && (k <= 8 || leido->contains(ch));
        QCOMPARE(c.admite(k), handler);
        const ResultadoPrueba r = ProbarTeclas(c, QString(ch));
        // Backspace is the one exception: with an empty set admite refuses it, yet the bench does
        // not list it among the rejected characters.
        QCOMPARE(r.rechazados.isEmpty(), handler || k == 8);
    }
    QCOMPARE(codigo.contains("InStr("), !c.vacio());
}

void TstBancoPrueba::rutas_data() {
    QTest::addColumn<QString>("componentes"); // the accepted characters
    QTest::addColumn<bool>("respaldo");
    QTest::addColumn<QString>("teclas");
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QString>("ctrlV");
    QTest::addColumn<QString>("sinTecla");
    // Ctrl+V reaches the key filter as character 22, which a digits set refuses, so nothing is
    // pasted. Shift+Insert brings no such key, and the whole 12a3 arrives with its letter.
    QTest::newRow("sin respaldo: Ctrl+V no pega, Shift+Insert trae todo") << "1234567890" << false << "12a3"
                                                                          << "123"
                                                                          << ""
                                                                          << "12a3";
    QTest::newRow("con respaldo: las dos rutas llegan limpias") << "1234567890" << true << "12a3"
                                                                << "123"
                                                                << "123"
                                                                << "123";
    // With character 22 in the set the filter lets the paste key through, and the pasted x enters
    // unchecked because there is no backstop. Typing the same sample still drops the x.
    QTest::newRow("un Ctrl+V aceptado por el conjunto pega sin filtrar") << QString("12") + QChar(22) << false << "1x2"
                                                                         << "12"
                                                                         << "1x2"
                                                                         << "1x2";
    // An empty set turns the backstop off even when it is asked for, so the keyless route still
    // leaves ab in the box.
    QTest::newRow("solo lectura: sin respaldo aunque se pida") << "" << true << "ab"
                                                               << ""
                                                               << ""
                                                               << "ab";
    QTest::newRow("un tabulador que deja pasar el respaldo se limpia despues") << "ab" << true << "a\tb"
                                                                               << "ab"
                                                                               << "ab"
                                                                               << "ab";
}

// What each way in leaves in the box: the paste routes never see KeyPress, so only the
// backstop keeps out what typing cannot bring.
void TstBancoPrueba::rutas() {
    QFETCH(QString, componentes);
    QFETCH(bool, respaldo);
    QFETCH(QString, teclas);
    QFETCH(QString, tecleado);
    QFETCH(QString, ctrlV);
    QFETCH(QString, sinTecla);
    const RutasPrueba r = ProbarRutas(ConjuntoAceptado(componentes), teclas, respaldo);
    QCOMPARE(r.tecleado, tecleado);
    QCOMPARE(r.ctrlV, ctrlV);
    QCOMPARE(r.sinTecla, sinTecla);
    const ConjuntoAceptado c(componentes);
    // Works out the expected flags from the expected texts: a route lets something through when
    // its text holds a character outside the set. In the first row 12a3 contains a, so
    // sinTeclaDejaPasar must be true, while the empty Ctrl+V text gives false.
    const auto ajeno = [&](const QString& t) {
        for (QChar ch : t)
            if (!c.caracteres().contains(ch))
                return true;
        return false;
    };
    QCOMPARE(r.ctrlVDejaPasar, ajeno(ctrlV));
    QCOMPARE(r.sinTeclaDejaPasar, ajeno(sinTecla));
    // A Ctrl+Z typed into the sample: the box undoes when the filter lets it through, which
    // the bench then says it does not play.
    const bool pasa = (respaldo && !c.vacio()) || c.admite(26);
    QCOMPARE(ProbarRutas(c, teclas + QChar(26), respaldo).tecleadoSinSimular, pasa);
    // The first run had no Ctrl+Z in its sample, so the flag must stay down.
    QVERIFY(!r.tecleadoSinSimular);
}

void TstBancoPrueba::numeroBienFormado_data() {
    QTest::addColumn<QString>("teclas");
    QTest::addColumn<int>("decimales");
    QTest::addColumn<QString>("separador"); // the system's
    QTest::addColumn<QString>("aceptado");
    // Zero decimals means no limit, not whole numbers: the second separator is dropped and both
    // digits after the first one stay, giving 1,23.
    QTest::newRow("dos separadores") << "1,2,3" << 0 << ","
                                     << "1,23";
    QTest::newRow("dos signos") << "--5" << 0 << ","
                                << "-5";
    QTest::newRow("signo detras") << "5-" << 0 << ","
                                  << "5";
    QTest::newRow("negativo con decimales") << "-12,5" << 0 << ","
                                            << "-12,5";
    // The decimal preset contains the comma but not the full stop. The number rules still take the
    // key and write the system separator in its place.
    QTest::newRow("el punto se vuelve el separador del sistema") << "3.25" << 0 << ","
                                                                 << "3,25";
    QTest::newRow("y la coma en un sistema de punto") << "3,25" << 0 << "."
                                                      << "3.25";
    QTest::newRow("no mas decimales de los pedidos") << "1,2345" << 2 << ","
                                                     << "1,23";
    // The limit counts the decimals present at that moment. Deleting the 3 leaves 1,2 with one
    // decimal, so the 4 fits and the result is 1,24.
    QTest::newRow("retroceso libera un decimal") << "1,23\b4" << 2 << ","
                                                 << "1,24";
}

// The number checks as the handler runs them, key by key at the end of the box.
void TstBancoPrueba::numeroBienFormado() {
    QFETCH(QString, teclas);
    QFETCH(int, decimales);
    QFETCH(QString, separador);
    QFETCH(QString, aceptado);
    EstadoPrincipal e;
    GuardarClasesFijas(e);
    const ConjuntoAceptado conjunto(e.sTipoDecimales);
    QVERIFY(AdmiteNumeroBienFormado(conjunto));
    ReglasNumero reglas;
    reglas.decimales = decimales;
    // Reads the first character without a length check, so every row must give a separator.
    reglas.separador = separador.at(0);
    QCOMPARE(ProbarTeclas(conjunto, teclas, reglas).aceptado, aceptado);
    // The literal preset has letters and a space but no digits, so the number option cannot apply
    // to it.
    QVERIFY(!AdmiteNumeroBienFormado(ConjuntoAceptado(e.sTipoLiteral)));
    // Digits, full stops and a minus, but letters too: an address, not a number.
    QVERIFY(!AdmiteNumeroBienFormado(ConjuntoAceptado(e.sTipoEmail)));
}

// A paste that breaks the number's shape leaves the box as it was; one that keeps it goes in.
void TstBancoPrueba::numeroPegado() {
    EstadoPrincipal e;
    GuardarClasesFijas(e);
    const ConjuntoAceptado conjunto(e.sTipoDecimales);
    ReglasNumero reglas;
    reglas.decimales = 2;
    reglas.separador = QLatin1Char('.');
    // The preset has no full stop, yet this paste goes in whole because the rules name it as
    // separator. The comma in the next check is also accepted, and is kept as pasted rather than
    // converted.
    QCOMPARE(ProbarRutas(conjunto, "-12.50", true, &reglas).sinTecla, QString("-12.50"));
    QCOMPARE(ProbarRutas(conjunto, "-12,5", true, &reglas).sinTecla, QString("-12,5"));
    QCOMPARE(ProbarRutas(conjunto, "1,2,3", true, &reglas).sinTecla, QString());
    QCOMPARE(ProbarRutas(conjunto, "5-", true, &reglas).sinTecla, QString());
    // Three decimals against a limit of two: the paste is refused whole instead of being cut to
    // 1.23.
    QCOMPARE(ProbarRutas(conjunto, "1.234", true, &reglas).sinTecla, QString());
    // The shape of a paste is checked by the backstop. With it off, the malformed text goes in
    // even though the rules are passed.
    QCOMPARE(ProbarRutas(conjunto, "1,2,3", false, &reglas).sinTecla, QString("1,2,3"));
}

void TstBancoPrueba::avisoDeNumeroSinForma_data() {
    QTest::addColumn<QString>("componentes");
    QTest::addColumn<bool>("forma"); // "Número bien formado" marked
    QTest::addColumn<bool>("respaldo");
    QTest::addColumn<QString>("teclas");
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QString>("aviso");
    QTest::addColumn<QString>("consejo");
    EstadoPrincipal e;
    GuardarClasesFijas(e);
    const auto T = [](const char16_t* s) { return QString::fromUtf16(s); };
    const QString menos = T(u"Sin \u00abN\u00famero bien formado\u00bb, el signo menos se acepta en cualquier lugar.");
    const QString separador =
        T(u"Sin \u00abN\u00famero bien formado\u00bb, el separador se acepta en cualquier lugar.");
    const QString ambos =
        T(u"Sin \u00abN\u00famero bien formado\u00bb, el signo menos y el separador se aceptan en cualquier lugar.");
    const QString marque = T(u"Marque \u00abN\u00famero bien formado\u00bb para exigir un n\u00famero v\u00e1lido.");
    const QString rutas = T(u"Lo rechazado entra con May\u00fas+Insert, el men\u00fa o arrastrando.");
    const QString filtrar = T(u"Marque \u00abFiltrar tambi\u00e9n lo pegado\u00bb para limpiarlo.");
    const QString nada;
    QTest::newRow("enteros: un menos en medio") << e.sTipoEnteros << false << true << "123-45"
                                                << "123-45" << menos << marque;
    // The notice names what the set accepts, not what the sample used: 1,2,3 has no minus, but the
    // decimal preset allows one, so the text mentions both.
    QTest::newRow("decimales: dos separadores") << e.sTipoDecimales << false << true << "1,2,3"
                                                << "1,2,3" << ambos << marque;
    // A well-formed number raises the notice too, since it is the use of a minus or separator that
    // triggers it, not a wrong result.
    QTest::newRow("decimales: un negativo bien escrito tambien") << e.sTipoDecimales << false << true << "-12,5"
                                                                 << "-12,5" << ambos << marque;
    QTest::newRow("cifras con punto: solo el separador") << e.sNumeros + "." << false << true << "1.2.3"
                                                         << "1.2.3" << separador << marque;
    // With the backstop off both warnings apply, and their order is fixed: the number notice comes
    // first, then the open routes, with the two pieces of advice in the same order.
    QTest::newRow("antes de las rutas abiertas") << e.sTipoEnteros << false << false << "1a-2"
                                                 << "1-2" << menos + ' ' + rutas << marque + ' ' + filtrar;
    // Nothing to say: a sample without them, a separator the set refuses, the shape kept, no number.
    QTest::newRow("enteros: sin menos en la muestra") << e.sTipoEnteros << false << true << "123"
                                                      << "123" << nada << nada;
    // The full stop is refused and no rules are there to convert it, so 15 is left with no
    // separator to warn about.
    QTest::newRow("decimales: el punto no entra") << e.sTipoDecimales << false << true << "1.5"
                                                  << "15" << nada << nada;
    QTest::newRow("con numero bien formado") << e.sTipoDecimales << true << true << "1,2,3"
                                             << "1,23" << nada << nada;
    // The option is marked, but the e-mail set also accepts letters, so the rules are not applied
    // and the minus stays where it was typed.
    QTest::newRow("e-mail no es un numero") << e.sTipoEmail << true << true << "a-2.c"
                                            << "a-2.c" << nada << nada;
    QTest::newRow("literal con simbolos no es un numero") << e.sTipoLiteralSimbolos << false << true << "a-b,c"
                                                          << "a-b,c" << nada << nada;
}

// With "Número bien formado" off a number set takes its minus and separator anywhere: the route
// line says so when the sample tries them, naming the option, and its advice says what it does.
void TstBancoPrueba::avisoDeNumeroSinForma() {
    QFETCH(QString, componentes);
    QFETCH(bool, forma);
    QFETCH(bool, respaldo);
    QFETCH(QString, teclas);
    QFETCH(QString, tecleado);
    QFETCH(QString, aviso);
    QFETCH(QString, consejo);
    const ConjuntoAceptado conjunto(componentes);
    // As the window asks: the shape only where the option is marked and applies.
    const ReglasNumero reglas{0, QLatin1Char(',')};
    const bool conForma = forma && AdmiteNumeroBienFormado(conjunto);
    // A null pointer means that no number rules are applied, which is the case the notice exists
    // for.
    const RutasPrueba r = ProbarRutas(conjunto, teclas, respaldo, conForma ? &reglas : nullptr);
    QCOMPARE(r.tecleado, tecleado);
    QCOMPARE(AvisoRutas(r), aviso);
    QCOMPARE(ConsejoRutas(r, respaldo), consejo);
}

// Runs the slots without creating an application object, so a test added here cannot rely on an
// event loop.
QTEST_APPLESS_MAIN(TstBancoPrueba)
#include "tst_banco_prueba.moc"
