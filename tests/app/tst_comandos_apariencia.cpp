#include "Banco.h"
#include "app/ComandosApariencia.h"

#include <QTest>

#include <cmath>

using namespace quertix;
using namespace quertix::pruebas;

using Comando = void (*)(Contexto&);
// Lets a test table hold a function pointer, so one test body can serve three commands. The macro
// has to stand outside any namespace.
Q_DECLARE_METATYPE(Comando)

namespace {
const ColorVB kRojo = ColorVB::rgb(255, 0, 0);
const ColorVB kVerde = ColorVB::rgb(0, 160, 0);
const ColorVB kBlanco = ColorVB::rgb(255, 255, 255);

// Every character of the pane has this colour value, and nothing is selected.
// (That colouring leaves the caret at the start with nothing selected is the pane widget's own
// test.)
void TodoDelColor(const PanelFalso& panel, ColorVB color) {
    // With an empty pane the loop compares nothing, so callers put text in first. A failed
    // QCOMPARE returns from this helper only; the calling test goes on, though it is already
    // marked as failed.
    const QString texto = panel.textoPlano();
    for (int i = 0; i < texto.size(); ++i)
        if (texto[i] != QLatin1Char('\n'))
            QCOMPARE(panel.colorEn(i), std::optional<ColorVB>(color));
}

// The cue plays, then pending events run, and only then the dialog opens.
void CederAntesDelDialogo(Banco& b, int* cedidos) {
    // A failed check leaves the lambda before the increment, and a command that never yields
    // leaves the count at 0. That is why callers also compare cedidos with 1.
    b.c.ceder = [&b, cedidos] {
        QCOMPARE(b.sonido.llamadas, QStringList{b.estado.sWavFuente});
        QVERIFY(b.dialogos.pedidosFuente.isEmpty());
        QVERIFY(b.dialogos.pedidosColor.isEmpty());
        ++*cedidos;
    };
}

FuenteDialogo Fuente(const QString& nombre, double tamano, bool negrita, bool cursiva) {
    FuenteDialogo f;
    f.nombre = nombre;
    f.tamano = tamano;
    f.negrita = negrita;
    f.cursiva = cursiva;
    return f;
}
} // namespace

class TstComandosApariencia : public QObject {
    Q_OBJECT
private slots:
    void fuente();
    void fuenteEnPanelVacio();
    void fuenteConValoresQueElPanelNoToma();
    void colorFuente();
    void colorFondo();
    void colorFuenteEntregaLoQueDejoElUltimoUso();
    void dialogoCanceladoNoCambiaNada_data();
    void dialogoCanceladoNoCambiaNada();
    void confDefault();
};

void TstComandosApariencia::fuente() {
    Banco b;
    int cedidos = 0;
    CederAntesDelDialogo(b, &cedidos);
    // Right after start-up: txtFont holds the stored name while the pane still shows Arial.
    b.txtResultado.fijarNombreFuente("DejaVu Sans Mono");
    // Size, bold and italic all differ from the reply queued below, so a step that was left out
    // shows up in the comparison.
    b.fijarFuente("Arial", 8.25, true, false);
    b.estado.lColorFuente = kRojo;
    b.txtResultado.fijarTexto("Private Sub a()\r\nEnd Sub\r\n");
    b.txtResultado.colorear(kVerde);
    b.txtResultado.anexar("Private Sub b()\r\nEnd Sub\r\n", kBlanco);
    b.dialogos.fuentes.push_back(Fuente("DejaVu Serif", 14, false, true));

    ComandoFuente(b.c);

    QCOMPARE(cedidos, 1);
    QCOMPARE(b.dialogos.pedidosFuente.size(), 1);
    const auto& [entregada, banderas] = b.dialogos.pedidosFuente.first();
    // The name handed to the dialog comes from the txtFont box, while size and styles come from
    // the pane's own font: DejaVu Sans Mono, yet 8.25 and bold.
    QCOMPARE(entregada.nombre, QString("DejaVu Sans Mono"));
    QCOMPARE(entregada.negrita, true);
    QCOMPARE(entregada.cursiva, false);
    QCOMPARE(entregada.tamano, 8.25);
    QCOMPARE(banderas, 2);

    QCOMPARE(Apariencia::de(b), Apariencia()
                                    .conTxtFont("DejaVu Serif")
                                    .conFamilia("DejaVu Serif")
                                    .conTamano(14)
                                    .conNegrita(false)
                                    .conCursiva(true)
                                    .conColorFuente(kRojo));
    // Both handlers, whatever colour each had, now have lColorFuente.
    TodoDelColor(b.txtResultado, kRojo);
    QVERIFY(b.dialogos.mensajes.isEmpty());
}

void TstComandosApariencia::fuenteEnPanelVacio() {
    Banco b;
    b.txtResultado.fijarNombreFuente("Arial");
    b.dialogos.fuentes.push_back(Fuente("DejaVu Sans", 11, true, true));
    ComandoFuente(b.c);
    // Bold is missing from the expected look because a default Apariencia is already bold; the
    // same holds for any property not named here.
    QCOMPARE(Apariencia::de(b),
             Apariencia().conTxtFont("DejaVu Sans").conFamilia("DejaVu Sans").conTamano(11).conCursiva(true));
    QCOMPARE(b.txtResultado.texto(), QString());
}

void TstComandosApariencia::fuenteConValoresQueElPanelNoToma() {
    // A value the pane cannot take skips only its own step; the others still happen.
    Banco b;
    b.txtResultado.fijarNombreFuente("Arial");
    b.txtResultado.fijarTexto("x");
    // The first reply has an empty name and size 0, so just its styles are taken. The second has a
    // null character in the name and a NaN size, and its styles bring the pane back to the default
    // bold without italic.
    b.dialogos.fuentes.push_back(Fuente("", 0, false, true));
    b.dialogos.fuentes.push_back(Fuente(QString("Ari") + QChar(0) + "al", std::nan(""), true, false));
    ComandoFuente(b.c);
    QCOMPARE(Apariencia::de(b), Apariencia().conTxtFont("Arial").conNegrita(false).conCursiva(true));
    ComandoFuente(b.c);
    QCOMPARE(Apariencia::de(b), Apariencia().conTxtFont("Arial"));
    TodoDelColor(b.txtResultado, ColorVB(0));

    // A colour value outside the program's encoding is not taken either.
    b.dialogos.colores.push_back(ColorVB(0x01000005));
    b.dialogos.colores.push_back(ColorVB(0x01000005));
    ComandoColorFuente(b.c);
    ComandoColorFondo(b.c);
    QCOMPARE(Apariencia::de(b), Apariencia().conTxtFont("Arial"));
}

void TstComandosApariencia::colorFuente() {
    Banco b;
    int cedidos = 0;
    CederAntesDelDialogo(b, &cedidos);
    b.txtResultado.fijarColorFondo(kBlanco);
    b.txtResultado.fijarTexto("uno\r\ndos");
    b.cdGuardar.color = kVerde; // what the dialog's last use left
    b.dialogos.colores.push_back(kRojo);

    ComandoColorFuente(b.c);

    QCOMPARE(cedidos, 1);
    // The dialog is handed no colour of its own and no flag to start on one.
    QCOMPARE(b.dialogos.pedidosColor, (QList<std::pair<ColorVB, int>>{{kVerde, 4}}));
    QCOMPARE(b.estado.lColorFuente, kRojo);
    // The chosen colour goes to two places: lColorFuente for the text, and the shared dialog
    // object, which hands it over on its next use.
    QCOMPARE(b.cdGuardar.color, kRojo);
    TodoDelColor(b.txtResultado, kRojo);
    QCOMPARE(b.txtResultado.colorFondo(), kBlanco);
}

void TstComandosApariencia::colorFondo() {
    Banco b;
    int cedidos = 0;
    CederAntesDelDialogo(b, &cedidos);
    b.txtResultado.fijarColorFondo(kBlanco);
    b.txtResultado.fijarTexto("uno");
    b.txtResultado.colorear(kVerde);
    b.estado.lColorFuente = kVerde;
    // Red must not reach the dialog: the background command first overwrites this value with the
    // pane's current background, so the request below carries white.
    b.cdGuardar.color = kRojo;
    b.dialogos.colores.push_back(colores::kAzulOscuro);

    ComandoColorFondo(b.c);

    QCOMPARE(cedidos, 1);
    QCOMPARE(b.dialogos.pedidosColor, (QList<std::pair<ColorVB, int>>{{kBlanco, 4}}));
    QCOMPARE(b.txtResultado.colorFondo(), colores::kAzulOscuro);
    QCOMPARE(b.estado.lColorFuente, kVerde);
    TodoDelColor(b.txtResultado, kVerde);
}

void TstComandosApariencia::colorFuenteEntregaLoQueDejoElUltimoUso() {
    // A cancelled background dialog still keeps the background it was handed, and the text
    // colour dialog opens on that next.
    Banco b;
    b.txtResultado.fijarColorFondo(kBlanco);
    b.cdGuardar.color = kRojo;
    b.dialogos.colores.push_back(std::nullopt);
    b.dialogos.colores.push_back(std::nullopt);
    ComandoColorFondo(b.c);
    ComandoColorFuente(b.c);
    // Red in the second pair would mean that the cancelled background command had not left its
    // white in cdGuardar.color.
    QCOMPARE(b.dialogos.pedidosColor, (QList<std::pair<ColorVB, int>>{{kBlanco, 4}, {kBlanco, 4}}));
}

void TstComandosApariencia::dialogoCanceladoNoCambiaNada_data() {
    QTest::addColumn<Comando>("comando");
    QTest::newRow("Fuente") << Comando(&ComandoFuente);
    QTest::newRow("Color  -  Fuente") << Comando(&ComandoColorFuente);
    QTest::newRow("Color  -  Fondo") << Comando(&ComandoColorFondo);
}

void TstComandosApariencia::dialogoCanceladoNoCambiaNada() {
    QFETCH(Comando, comando);
    Banco b;
    b.txtResultado.fijarNombreFuente("DejaVu Sans");
    b.fijarFuente("Arial", 10, false, true);
    b.estado.lColorFuente = kRojo;
    b.txtResultado.fijarColorFondo(kBlanco);
    b.txtResultado.fijarTexto("uno\r\ndos");
    b.txtResultado.colorear(kVerde);
    b.txtResultado.anexar("\r\ntres", kBlanco);
    const Apariencia antes = Apariencia::de(b);
    b.dialogos.fuentes.push_back(std::nullopt);
    // One body serves font and colour commands, so a reply of each kind is queued. A command uses
    // one and the other stays, hence the sum of requests below rather than a check for empty
    // queues.
    b.dialogos.colores.push_back(std::nullopt);

    comando(b.c);

    QCOMPARE(b.sonido.llamadas, QStringList{b.estado.sWavFuente});
    QCOMPARE(b.dialogos.pedidosFuente.size() + b.dialogos.pedidosColor.size(), 1);
    QCOMPARE(Apariencia::de(b), antes);
    QCOMPARE(b.txtResultado.colorEn(0), std::optional<ColorVB>(kVerde));
    // Counting a line break as one position, uno takes 0 to 2, dos 4 to 6 and tres 8 to 11, so 10
    // falls in the white part.
    QCOMPARE(b.txtResultado.colorEn(10), std::optional<ColorVB>(kBlanco));
    QVERIFY(b.dialogos.mensajes.isEmpty());
}

void TstComandosApariencia::confDefault() {
    Banco b;
    // Prepares the default font that ComandoConfDefault goes back to. The name is checked at once,
    // since the expected look at the end relies on it.
    FuentePredeterminada();
    QCOMPARE(fntPredeterminada().nombre, QString("Arial"));
    int cedidos = 0;
    CederAntesDelDialogo(b, &cedidos);
    b.txtResultado.fijarNombreFuente("DejaVu Serif");
    b.fijarFuente("DejaVu Serif", 14, false, true);
    b.estado.lColorFuente = kRojo;
    b.txtResultado.fijarColorFondo(kBlanco);
    b.txtResultado.fijarTexto("uno\r\ndos");
    b.txtResultado.anexar("\r\ntres", kVerde);

    ComandoConfDefault(b.c); // asks nothing: any dialog would fail the test

    QCOMPARE(cedidos, 1);
    // Size, bold and italic are not named, so 14 and italic must have given way to the defaults,
    // not just the family name.
    QCOMPARE(Apariencia::de(b),
             Apariencia().conTxtFont("Arial").conColorFuente(colores::kFondoVentana).conFondo(colores::kAzulOscuro));
    TodoDelColor(b.txtResultado, colores::kFondoVentana);
    QCOMPARE(b.txtResultado.colorUniforme(), std::optional<ColorVB>(colores::kFondoVentana));
}

QTEST_MAIN(TstComandosApariencia)
#include "tst_comandos_apariencia.moc"
