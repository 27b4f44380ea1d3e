#include "AyudantesVentana.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QTreeView>

using namespace quertix;
using namespace quertix::pruebas;

// The open form: the controls it offers, the code generated against it and the merge into it.
class TstVentanaFormulario : public QObject {
    Q_OBJECT
private slots:
    void formularioAbiertoOfreceSusControles();
    void generarContraElFormulario_data();
    void generarContraElFormulario();
    void siguienteNombreConFormulario_data();
    void siguienteNombreConFormulario();
    void guardarFrmNoRepiteProcedimientos();
};

// Opening a form shows it in the status bar and offers its controls, with their classes, in
// the two name fields; the field still takes any name typed.
void TstVentanaFormulario::formularioAbiertoOfreceSusControles() {
    VentanaPrueba v;
    QTemporaryDir dir;
    const QString ruta = EscribirFormulario(dir);
    const QByteArray antes = kFormularioDatos;
    auto* estado = v.hijo<QLabel>("lblFormulario");
    QCOMPARE(estado->text(), QString("Sin formulario abierto"));
    AbrirDesdeMenu(v, ruta);
    QCOMPARE(v.dialogos->pedidosArchivo.last().filtro,
             QString("Formularios y controles de usuario (*.frm *.ctl)| *.frm;*.ctl"));
    QCOMPARE(estado->text(), QString("Formulario: frmDatos.frm (2 TextBoxes)"));
    QCOMPARE(estado->accessibleName(), estado->text());
    auto* txtNombre = v.hijo<QLineEdit>("txtNombre");
    auto* txtEnter = v.hijo<QLineEdit>("txtEnter");
    QCOMPARE(Ofrecidos(txtNombre, Qt::UserRole), (QStringList{"txtEdad", "txtDato"}));
    QCOMPARE(Ofrecidos(txtNombre, Qt::DisplayRole), (QStringList{"txtEdad", "txtDato"}));
    // Each entry says what the control is and which handlers the form has for it already.
    QCOMPARE(Ofrecidos(txtNombre, Qt::DisplayRole, 1),
             (QStringList{"VB.TextBox, ya tiene KeyPress", "VB.TextBox, arreglo de controles"}));
    QCOMPARE(Ofrecidos(txtEnter, Qt::UserRole), (QStringList{"txtEdad", "txtDato", "cmdAceptar"}));
    QCOMPARE(Ofrecidos(txtEnter, Qt::DisplayRole, 1),
             (QStringList{"VB.TextBox, ya tiene KeyPress", "VB.TextBox, arreglo de controles", "VB.CommandButton"}));
    // A screen reader finds the suggestions in the window's tree, each as one entry.
    QStringList textos;
    TextosAccesibles(QAccessible::queryAccessibleInterface(v.w.get()), textos);
    QVERIFY2(textos.contains("txtEdad, VB.TextBox, ya tiene KeyPress"), qPrintable(textos.join(" | ")));
    QVERIFY(textos.contains("cmdAceptar, VB.CommandButton"));
    // The suggestions are wide enough for their two columns, whatever the field's width.
    for (QLineEdit* campo : {txtNombre, txtEnter}) {
        QAbstractItemView* vista = campo->completer()->popup();
        QVERIFY(qobject_cast<QTreeView*>(vista));
        QVERIFY(vista->minimumWidth() >= vista->sizeHintForColumn(0) + vista->sizeHintForColumn(1));
    }
    // Choosing from the list puts the bare name in the field.
    txtNombre->setFocus();
    txtNombre->completer()->setCompletionPrefix("eda");
    QCOMPARE(txtNombre->completer()->currentCompletion(), QString("txtEdad"));
    Escribir(txtNombre, "txtOtro");
    QCOMPARE(txtNombre->text(), QString("txtOtro"));
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), antes);

    // A form that cannot be read says why and where, and the one open stays.
    const QString roto = QDir(dir.path()).filePath("roto.frm");
    QFile r(roto);
    QVERIFY(r.open(QIODevice::WriteOnly));
    r.write("VERSION 5.00\r\nBegin VB.Form frmRoto\r\n   Begin VB.TextBox txtA\r\n");
    r.close();
    AbrirDesdeMenu(v, roto);
    QCOMPARE(v.dialogos->mensajes.size(), 1);
    QVERIFY(v.dialogos->mensajes.last().texto.startsWith("No se pudo leer el formulario.\r\n" + roto + "\r\n"));
    QCOMPARE(v.dialogos->mensajes.last().titulo, kAtencion);
    QCOMPARE(estado->text(), QString("Formulario: frmDatos.frm (2 TextBoxes)"));

    // Another form, and the first one again, in the same window: the lists follow, and what
    // the user typed stays in the field.
    const QString otro = QDir(dir.path()).filePath("otro.frm");
    QFile o(otro);
    QVERIFY(o.open(QIODevice::WriteOnly));
    o.write("VERSION 5.00\r\nBegin VB.Form frmOtro\r\n   Begin VB.TextBox txtUno\r\n   End\r\nEnd\r\n");
    o.close();
    txtNombre->setText("txtEscrito");
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        AbrirDesdeMenu(v, otro);
        QCOMPARE(Ofrecidos(txtNombre, Qt::UserRole), QStringList{"txtUno"});
        AbrirDesdeMenu(v, ruta);
        QCOMPARE(Ofrecidos(txtNombre, Qt::UserRole), (QStringList{"txtEdad", "txtDato"}));
    }
    QCOMPARE(txtNombre->text(), QString("txtEscrito"));
}

void TstVentanaFormulario::generarContraElFormulario_data() {
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<bool>("bloqueo");
    QTest::addColumn<QString>("pregunta"); // empty: none
    QTest::addColumn<QString>("cabecera"); // the handler's first Sub line when generated
    QTest::newRow("un TextBox del formulario: sin preguntas")
        << "txtDato" << true << ""
        << "Private Sub txtDato_KeyPress(Index As Integer, KeyAscii As Integer)";
    QTest::newRow("un nombre que el formulario no tiene")
        << "txtEdda" << false << T(u"El formulario frmDatos.frm no tiene ningún control llamado txtEdda.")
        << "Private Sub txtEdda_KeyPress(KeyAscii As Integer)";
    QTest::newRow("un control que no es un TextBox")
        << "lblNombre" << false << T(u"En el formulario frmDatos.frm, lblNombre es un VB.Label, no un TextBox.")
        << "Private Sub lblNombre_KeyPress(KeyAscii As Integer)";
    QTest::newRow("un KeyPress que el formulario ya tiene")
        << "TXTEDAD" << false
        << T(u"El formulario frmDatos.frm ya tiene el procedimiento txtEdad_KeyPress.\r\nVisual Basic rechazará el "
             u"formulario con «Ambiguous name detected».")
        << "Private Sub TXTEDAD_KeyPress(KeyAscii As Integer)";
}

// With a form open, Generate asks before code that could not work there: No writes nothing,
// Yes writes it. A control array's member gets the Index signatures.
void TstVentanaFormulario::generarContraElFormulario() {
    QFETCH(QString, nombre);
    QFETCH(bool, bloqueo);
    QFETCH(QString, pregunta);
    QFETCH(QString, cabecera);
    for (const Respuesta respuesta : {Respuesta::No, Respuesta::Si}) {
        VentanaPrueba v;
        QTemporaryDir dir;
        AbrirDesdeMenu(v, EscribirFormulario(dir));
        v.w->panel().elegirTipo(2);
        v.hijo<QLineEdit>("txtNombre")->setText(nombre);
        if (bloqueo)
            Clic(v.hijo<QWidget>("chkCopyPaste"));
        if (!pregunta.isEmpty())
            v.dialogos->respuestas = {respuesta};
        v.w->cmdGenerar_Click();
        if (pregunta.isEmpty()) {
            QVERIFY(v.dialogos->mensajes.isEmpty());
        } else {
            QCOMPARE(v.dialogos->mensajes,
                     (QList<Mensaje>{{pregunta + T(u"\r\n¿Desea generar el código de todos modos?"), Icono::Pregunta,
                                      Botones::SiNo, Respuesta::No, kAtencion}}));
        }
        const bool generado = pregunta.isEmpty() || respuesta == Respuesta::Si;
        QCOMPARE(v.w->estado().sCodigo.contains(cabecera), generado);
        if (generado && bloqueo)
            QVERIFY(
                v.w->estado().sCodigo.contains("Private Sub txtDato_MouseDown(Index As Integer, Button As Integer"));
        if (pregunta.isEmpty())
            break;
    }
}

void TstVentanaFormulario::siguienteNombreConFormulario_data() {
    QTest::addColumn<bool>("conFormulario");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("enter");
    QTest::addColumn<QString>("siguiente");
    QTest::newRow("un TextBox sin KeyPress") << true << "txtNuevo"
                                             << "txtDato"
                                             << "txtDato";
    QTest::newRow("un boton") << true << "txtDato"
                              << "cmdAceptar"
                              << "";
    QTest::newRow("un TextBox que ya tiene KeyPress") << true << "txtDato"
                                                      << "txtEdad"
                                                      << "";
    QTest::newRow("un nombre que el formulario no tiene") << true << "txtDato"
                                                          << "txtFalta"
                                                          << "";
    QTest::newRow("un TextBox ya generado") << true << "txtNuevo"
                                            << "txtDato"
                                            << "";
    QTest::newRow("sin formulario, el destino de Enter") << false << "txtDato"
                                                         << "cmdAceptar"
                                                         << "cmdAceptar";
}

// After Generate the name field holds the next TextBox to validate: with a form open, the
// Enter target only when it is one of its TextBoxes still without a handler.
void TstVentanaFormulario::siguienteNombreConFormulario() {
    QFETCH(bool, conFormulario);
    QFETCH(QString, nombre);
    QFETCH(QString, enter);
    QFETCH(QString, siguiente);
    VentanaPrueba v;
    QTemporaryDir dir;
    if (conFormulario)
        AbrirDesdeMenu(v, EscribirFormulario(dir));
    auto* txtNombre = v.hijo<QLineEdit>("txtNombre");
    auto* txtEnter = v.hijo<QLineEdit>("txtEnter");
    v.w->panel().elegirTipo(2);
    if (QTest::currentDataTag() == QByteArray("un TextBox ya generado")) {
        txtNombre->setText("txtDato");
        v.w->cmdGenerar_Click();
        QCOMPARE(v.w->estado().cantidadNombres(), 1);
        v.w->panel().elegirTipo(2);
    }
    txtNombre->setText(nombre);
    txtEnter->setText(enter);
    // A name the form does not have is asked about; yes.
    v.dialogos->respuestas = {Respuesta::Si};
    v.w->cmdGenerar_Click();
    QVERIFY(v.w->estado().sCodigo.contains("Private Sub " + nombre + "_KeyPress"));
    QCOMPARE(txtNombre->text(), siguiente);
    QCOMPARE(txtEnter->text(), QString());
}

// Guardar .frm into a form that declares a procedure of the pane changes nothing and says
// which; into one that does not, it appends, and the form becomes the open one.
void TstVentanaFormulario::guardarFrmNoRepiteProcedimientos() {
    VentanaPrueba v;
    QTemporaryDir dir;
    const QString ruta = EscribirFormulario(dir);
    v.w->panel().elegirTipo(2);
    v.hijo<QLineEdit>("txtNombre")->setText("txtEdad");
    v.w->cmdGenerar_Click(); // no form open: no question
    v.dialogos->respuestas = {Respuesta::Si};
    v.dialogos->archivos = {ruta};
    v.w->despachar(v.w->boton(13));
    QCOMPARE(v.dialogos->mensajes.size(), 2);
    QCOMPARE(v.dialogos->mensajes.last(),
             (Mensaje{T(u"El formulario frmDatos.frm ya tiene el procedimiento:\r\ntxtEdad_KeyPress\r\nVisual Basic "
                        u"lo rechazaría con «Ambiguous name detected». No se modificó el formulario."),
                      Icono::Exclamacion, Botones::Aceptar, Respuesta::Aceptar, kAtencion}));
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), kFormularioDatos);
    f.close();
    QVERIFY(!v.w->estado().bGuardado);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"frmDatos.frm"});

    // A pane without a clash goes in, and then the form knows its new procedure.
    v.dialogos->respuestas = {Respuesta::No};
    v.w->despachar(v.w->boton(9)); // Limpiar, without saving
    v.w->panel().elegirTipo(2);
    v.hijo<QLineEdit>("txtNombre")->setText("txtDato");
    v.w->cmdGenerar_Click();
    v.dialogos->respuestas = {Respuesta::Si, Respuesta::Aceptar};
    v.dialogos->archivos = {ruta};
    v.w->despachar(v.w->boton(13));
    QVERIFY(v.w->estado().bGuardado);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray despues = f.readAll();
    QVERIFY(despues.startsWith(kFormularioDatos));
    QVERIFY(despues.endsWith(v.w->estado().sCodigo.toLatin1()));
    QVERIFY(despues.contains("Private Sub txtDato_KeyPress("));
    QCOMPARE(v.hijo<QLabel>("lblFormulario")->text(), QString("Formulario: frmDatos.frm (2 TextBoxes)"));
    // The open form now declares txtDato_KeyPress: the next Generate for it asks.
    v.w->despachar(v.w->boton(9));
    v.w->panel().elegirTipo(2);
    v.hijo<QLineEdit>("txtNombre")->setText("txtDato");
    v.dialogos->respuestas = {Respuesta::No};
    v.w->cmdGenerar_Click();
    QVERIFY(v.dialogos->mensajes.last().texto.contains("ya tiene el procedimiento txtDato_KeyPress."));
    QVERIFY(v.w->estado().sCodigo.isEmpty());
    QVERIFY(v.dialogos->agotado());
}

QTEST_MAIN(TstVentanaFormulario)
#include "tst_ventana_formulario.moc"
