// The two name fields in the real window: what they say when they refuse a key, a paste or a
// deletion, and how they leave the suggestions of the open form.

#include "VentanaPrueba.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QCompleter>
#include <QLineEdit>
#include <QStatusBar>

using namespace quertix;
using namespace quertix::pruebas;

namespace {

QString T(const char16_t* s) {
    return QString::fromUtf16(s);
}

const QString kLetraInicial = QStringLiteral("El nombre debe empezar con una letra.");
const QString kAlfabeto = T(u"El nombre solo admite letras sin tilde, la \u00f1, n\u00fameros y el guion bajo (_).");
const QString kPegadoVacio = T(u"Lo pegado no tiene ning\u00fan car\u00e1cter que un nombre admita.");
const QString kLargo = T(u"El nombre admite 34 caracteres como m\u00e1ximo.");

// Three TextBoxes whose names start alike, so that "txtC" has suggestions, and a button.
const QByteArray kFormulario = "VERSION 5.00\r\n"
                               "Begin VB.Form frmClientes\r\n"
                               "   Caption         =   \"Clientes\"\r\n"
                               "   Begin VB.TextBox txtCliente\r\n"
                               "   End\r\n"
                               "   Begin VB.TextBox txtCiudad\r\n"
                               "   End\r\n"
                               "   Begin VB.TextBox txtCodigo\r\n"
                               "   End\r\n"
                               "   Begin VB.CommandButton cmdAceptar\r\n"
                               "   End\r\n"
                               "End\r\n"
                               "Attribute VB_Name = \"frmClientes\"\r\n";

void AbrirFormulario(VentanaPrueba& v, const QTemporaryDir& dir) {
    const QString ruta = QDir(dir.path()).filePath("frmClientes.frm");
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(kFormulario), kFormulario.size());
    f.close();
    v.dialogos->archivos = {ruta};
    v.w->findChild<QAction*>("abrirFormulario")->trigger();
}

// A key held down: the first press and the keyboard's repeats, then the release.
void Sostener(QWidget* destino, int tecla, const QString& texto, int repeticiones, QStatusBar* barra,
              QStringList& mensajes) {
    for (int i = 0; i <= repeticiones; ++i) {
        barra->clearMessage();
        QKeyEvent baja(QEvent::KeyPress, tecla, Qt::NoModifier, texto, i > 0);
        QApplication::sendEvent(destino, &baja);
        if (!barra->currentMessage().isEmpty())
            mensajes << barra->currentMessage();
    }
    QKeyEvent sube(QEvent::KeyRelease, tecla, Qt::NoModifier, texto);
    QApplication::sendEvent(destino, &sube);
}

} // namespace

class TstNombresVentana : public QObject {
    Q_OBJECT
private slots:
    void rechazoEnLaLineaDeEstado_data();
    void rechazoEnLaLineaDeEstado();
    void unaVezPorTeclaSostenida();
    void escapeCierraLasSugerencias_data();
    void escapeCierraLasSugerencias();
};

void TstNombresVentana::rechazoEnLaLineaDeEstado_data() {
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("previo");
    QTest::addColumn<int>("cursor"); // where the caret is before the edit; -1: at the end
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QString>("pegado"); // pasted with Shift+Insert when not null
    QTest::addColumn<QString>("esperado");
    QTest::addColumn<QString>("mensaje");
    const QString nada;
    const QString a34(34, 'a');
    const QString c("txtNombre");
    QTest::newRow("una cifra al comienzo") << c << "" << -1 << "1" << nada << "" << kLetraInicial;
    QTest::newRow("un guion bajo al comienzo") << c << "" << -1 << "_" << nada << "" << kLetraInicial;
    QTest::newRow("una cifra delante de lo escrito") << c << "ab" << 0 << "1" << nada << "ab" << kLetraInicial;
    QTest::newRow("un guion") << c << "ab" << -1 << "-" << nada << "ab" << kAlfabeto;
    QTest::newRow("un espacio") << c << "ab" << -1 << " " << nada << "ab" << kAlfabeto;
    QTest::newRow("una letra con tilde") << c << "ab" << -1 << T(u"\u00f3") << nada << "ab" << kAlfabeto;
    QTest::newRow("fuera de la pagina de codigos") << c << "ab" << -1 << T(u"\u4e2d") << nada << "ab" << kAlfabeto;
    QTest::newRow("el caracter 35") << c << a34 << -1 << "b" << nada << a34 << kLargo;
    QTest::newRow("una letra entra sin aviso") << c << "ab" << -1 << "c" << nada << "abc"
                                               << "";
    QTest::newRow("borrar deja una cifra delante") << c << "a1b" << 1 << "\b" << nada << "a1b" << kLetraInicial;
    QTest::newRow("pegado sin nada de un nombre")
        << c << "ab" << -1 << "" << T(u"-- \u00e9.\u00e1 --") << "ab" << kPegadoVacio;
    QTest::newRow("pegado solo de espacios") << c << "ab" << -1 << ""
                                             << "   "
                                             << "ab" << kPegadoVacio;
    QTest::newRow("pegado con espacios alrededor") << c << "" << -1 << ""
                                                   << "  txtCliente "
                                                   << "txtCliente"
                                                   << "";
    QTest::newRow("pegado con tabulador y salto de linea") << c << "" << -1 << ""
                                                           << "\ttxtCliente\r\n"
                                                           << "txtCliente"
                                                           << "";
    QTest::newRow("pegado con espacios alrededor al final") << c << "txt" << -1 << ""
                                                            << " Cliente  "
                                                            << "txtCliente"
                                                            << "";
    QTest::newRow("pegado con un guion dentro") << c << "" << -1 << ""
                                                << "txt-A"
                                                << "txtA" << kAlfabeto;
    QTest::newRow("pegado con cifras delante") << c << "" << -1 << ""
                                               << "12txtA"
                                               << "txtA" << kLetraInicial;
    QTest::newRow("pegado largo se corta") << c << "" << -1 << "" << QString(40, 'x') << QString(34, 'x') << kLargo;
    QTest::newRow("pegado largo con espacios alrededor cabe justo") << c << "" << -1 << ""
                                                                    << " " + a34 + " " << a34 << "";
    // The Enter-target field follows the same rules and says so the same way.
    const QString e("txtEnter");
    QTest::newRow("enter: una cifra al comienzo") << e << "" << -1 << "1" << nada << "" << kLetraInicial;
    QTest::newRow("enter: un guion") << e << "cmd" << -1 << "-" << nada << "cmd" << kAlfabeto;
    QTest::newRow("enter: pegado sin nada de un nombre") << e << "" << -1 << ""
                                                         << "- -"
                                                         << "" << kPegadoVacio;
    QTest::newRow("enter: pegado largo se corta")
        << e << "cmd" << -1 << "" << QString(40, 'x') << "cmd" + QString(31, 'x') << kLargo;
}

// Whatever the field refuses is said in the status line, in the words of its reason; what it
// takes says nothing. The field's text is what the rules leave.
void TstNombresVentana::rechazoEnLaLineaDeEstado() {
    QFETCH(QString, campo);
    QFETCH(QString, previo);
    QFETCH(int, cursor);
    QFETCH(QString, tecleado);
    QFETCH(QString, pegado);
    QFETCH(QString, esperado);
    QFETCH(QString, mensaje);
    VentanaPrueba v;
    auto* f = v.w->findChild<QLineEdit*>(campo);
    QVERIFY(f);
    f->setFocus();
    f->setText(previo);
    f->setCursorPosition(cursor < 0 ? int(previo.size()) : cursor);
    QStatusBar* barra = v.w->statusBar();
    barra->clearMessage();
    for (QChar ch : tecleado) {
        if (ch == QLatin1Char('\b'))
            Tecla(f, Qt::Key_Backspace, "\b");
        else
            Tecla(f, ch.isLetterOrNumber() && ch.unicode() < 128 ? int(ch.toUpper().unicode()) : 0, QString(ch));
    }
    if (!pegado.isNull()) {
        QApplication::clipboard()->setText(pegado);
        Tecla(f, Qt::Key_Insert, QString(), Qt::ShiftModifier);
    }
    QCOMPARE(f->text(), esperado);
    QCOMPARE(barra->currentMessage(), mensaje);
}

// A held key says its reason once, not at every repeat; after an edit the field took, the same
// refusal is said again.
void TstNombresVentana::unaVezPorTeclaSostenida() {
    VentanaPrueba v;
    auto* f = v.hijo<QLineEdit>("txtNombre");
    f->setFocus();
    QStatusBar* barra = v.w->statusBar();
    QStringList mensajes;
    Sostener(f, Qt::Key_1, "1", 5, barra, mensajes);
    QCOMPARE(mensajes, QStringList{kLetraInicial});
    Tecla(f, Qt::Key_A, "a");
    Sostener(f, Qt::Key_Minus, "-", 5, barra, mensajes);
    Sostener(f, Qt::Key_Minus, "-", 2, barra, mensajes); // pressed again, nothing taken between
    QCOMPARE(mensajes, (QStringList{kLetraInicial, kAlfabeto}));
    Tecla(f, Qt::Key_B, "b");
    Sostener(f, Qt::Key_Minus, "-", 1, barra, mensajes);
    QCOMPARE(mensajes, (QStringList{kLetraInicial, kAlfabeto, kAlfabeto}));
    QCOMPARE(f->text(), QString("ab"));
}

void TstNombresVentana::escapeCierraLasSugerencias_data() {
    QTest::addColumn<QString>("campo");
    QTest::newRow("nombre") << "txtNombre";
    QTest::newRow("enter") << "txtEnter";
}

// With the open form's suggestions shown, Escape closes them and leaves what was typed, and the
// field keeps the focus.
void TstNombresVentana::escapeCierraLasSugerencias() {
    QFETCH(QString, campo);
    VentanaPrueba v;
    QTemporaryDir dir;
    AbrirFormulario(v, dir);
    auto* f = v.w->findChild<QLineEdit*>(campo);
    QVERIFY(f);
    QCompleter* sugerencias = f->completer();
    QVERIFY(sugerencias);
    f->setFocus();
    Escribir(f, "txtC");
    sugerencias->complete(); // as typing does, without waiting for the platform's own popup timing
    QAbstractItemView* lista = sugerencias->popup();
    QTRY_VERIFY(lista->isVisible());
    QVERIFY(sugerencias->completionCount() >= 3);
    // While the list is open the keys go to it first, as the platform delivers them.
    QTest::keyClick(lista, Qt::Key_Escape);
    QTRY_VERIFY(!lista->isVisible());
    QCOMPARE(f->text(), QString("txtC"));
    QCOMPARE(QApplication::focusWidget(), f);
}

QTEST_MAIN(TstNombresVentana)
#include "tst_nombres_ventana.moc"
