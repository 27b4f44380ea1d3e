/*
 * Exercises the dialog that generates handlers for a whole form at once, from a sample form
 * written to the window's temporary folder and opened through the menu. The dialog is modal, so
 * ConDialogo runs each test's actions from inside its event loop and closes it afterwards. The
 * proposed rows are compared with kFilas, and a batch is compared with the same choices replayed
 * through the main window's controls. In both cases the generated text accumulates in
 * estado().sCodigo, which is what makes the two comparable byte for byte.
 */
#include "AyudantesVentana.h"
#include "ui/CajaManual.h"
#include "ui/frmGenerarFormulario.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>

using namespace quertix;
using namespace quertix::pruebas;

namespace {

// Fifteen TextBoxes to validate (one of them a control array of two), written out of their tab
// order: three in a frame, one with PasswordChar, a numeric DataFormat, one whose KeyPress the
// form already has, one Locked, one whose name tells nothing. Then a button, the last stop.
const QByteArray kFormularioQuince = "VERSION 5.00\r\n"
                                     "Begin VB.Form frmAlta\r\n"
                                     "   Caption         =   \"Alta\"\r\n"
                                     "   Begin VB.TextBox txtApellido\r\n"
                                     "      TabIndex        =   1\r\n"
                                     "   End\r\n"
                                     "   Begin VB.TextBox txtNombre\r\n"
                                     "      MaxLength       =   40\r\n"
                                     "      TabIndex        =   0\r\n"
                                     "   End\r\n"
                                     "   Begin VB.Frame fraContacto\r\n"
                                     "      Caption         =   \"Contacto\"\r\n"
                                     "      TabIndex        =   2\r\n"
                                     "      Begin VB.TextBox txtEmail\r\n"
                                     "         TabIndex        =   3\r\n"
                                     "      End\r\n"
                                     "      Begin VB.TextBox txtDireccion\r\n"
                                     "         TabIndex        =   5\r\n"
                                     "      End\r\n"
                                     "      Begin VB.TextBox txtTelefono\r\n"
                                     "         TabIndex        =   4\r\n"
                                     "      End\r\n"
                                     "   End\r\n"
                                     "   Begin VB.TextBox txtCantidad\r\n"
                                     "      Index           =   0\r\n"
                                     "      TabIndex        =   6\r\n"
                                     "   End\r\n"
                                     "   Begin VB.TextBox txtCantidad\r\n"
                                     "      Index           =   1\r\n"
                                     "      TabIndex        =   7\r\n"
                                     "   End\r\n"
                                     "   Begin VB.TextBox txtPrecio\r\n"
                                     "      TabIndex        =   8\r\n"
                                     "   End\r\n"
                                     "   Begin VB.TextBox Text9\r\n"
                                     "      PasswordChar    =   \"*\"\r\n"
                                     "      TabIndex        =   9\r\n"
                                     "   End\r\n"
                                     "   Begin VB.TextBox txtFecha\r\n"
                                     "      TabIndex        =   10\r\n"
                                     "   End\r\n"
                                     "   Begin VB.TextBox txtCodigo\r\n"
                                     "      TabIndex        =   11\r\n"
                                     "   End\r\n"
                                     "   Begin VB.TextBox txtEdad\r\n"
                                     "      TabIndex        =   12\r\n"
                                     "   End\r\n"
                                     "   Begin VB.TextBox txtTotal\r\n"
                                     "      Locked          =   -1  'True\r\n"
                                     "      TabIndex        =   13\r\n"
                                     "   End\r\n"
                                     "   Begin VB.TextBox Text15\r\n"
                                     "      BeginProperty DataFormat \r\n"
                                     "         Type            =   1\r\n"
                                     "         Format          =   \"0.000\"\r\n"
                                     "      EndProperty\r\n"
                                     "      DataField       =   \"Peso\"\r\n"
                                     "      TabIndex        =   14\r\n"
                                     "   End\r\n"
                                     "   Begin VB.TextBox txtObservaciones\r\n"
                                     "      TabIndex        =   15\r\n"
                                     "   End\r\n"
                                     "   Begin VB.TextBox txtCp\r\n"
                                     "      TabIndex        =   16\r\n"
                                     "   End\r\n"
                                     "   Begin VB.Label lblTitulo\r\n"
                                     "   End\r\n"
                                     "   Begin VB.CommandButton cmdAceptar\r\n"
                                     "      TabIndex        =   17\r\n"
                                     "   End\r\n"
                                     "End\r\n"
                                     "Attribute VB_Name = \"frmAlta\"\r\n"
                                     "Private Sub txtEdad_KeyPress(KeyAscii As Integer)\r\n"
                                     "End Sub\r\n"
                                     "Private Sub txtEdad_Validate(Cancel As Boolean)\r\n"
                                     "End Sub\r\n";

// The name given to the file in the temporary folder; it matches the form's own name inside the
// text.
const QString kNombreFormulario = QStringLiteral("frmAlta.frm");

// Writes the sample form in binary mode, so its CR LF line ends reach the disk unchanged. Returns
// the path, or an empty string when the file cannot be opened or is not written whole.
QString Escribir15(const QTemporaryDir& dir) {
    const QString ruta = QDir(dir.path()).filePath(kNombreFormulario);
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write(kFormularioQuince) != kFormularioQuince.size())
        return QString();
    return ruta;
}

// Runs `accion` on the whole-form dialog once it is up and active inside its modal loop (keys go
// where a user's would), then closes it.
void ConDialogo(VentanaPrueba& v, const std::function<void(frmGenerarFormulario*)>& accion) {
    // Set once the dialog was found. It tells a run of the action apart from a menu command that
    // opened nothing.
    bool visto = false;
    int intentos = 0;
    QObject guardia; // ends any search still pending when this function returns
    // The search reschedules itself, so it needs a name it can capture by reference; a plain
    // lambda could not refer to itself. It must outlive its pending timers, which is why they are
    // tied to guardia.
    std::function<void()> buscar = [&] {
        auto* d = qobject_cast<frmGenerarFormulario*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible() || !d->isActiveWindow()) {
            if (d)
                d->activateWindow();
            // Each retry waits for the next turn of the event loop. The 1000th failed look stops
            // searching and rejects the dialog if there is one, so a window that never becomes
            // active fails the test instead of hanging it.
            if (++intentos < 1000)
                QTimer::singleShot(0, &guardia, buscar);
            else if (d)
                d->reject();
            return;
        }
        // Set before the action runs, so a check that fails inside it is not also reported as a
        // dialog that never appeared.
        visto = true;
        accion(d);
        // A failing QVERIFY or QCOMPARE inside the action returns from that lambda alone, so
        // control still gets here and the modal loop ends.
        d->accept();
    };
    // The timer has to be set before the trigger: the command does not return until the dialog
    // closes, and the search fires from within that nested loop.
    QTimer::singleShot(0, &guardia, buscar);
    v.w->findChild<QAction*>("generarFormulario")->trigger();
    QVERIFY(visto);
}

// One expected row of the dialog: the control's name, whether it starts ticked and the proposed
// Enter target.
struct Esperado {
    const char* nombre;
    bool marcada;
    const char* enter;
};

// The rows as the form's tab order gives them, each with whether it starts ticked and the
// control Enter is proposed to move to.
const Esperado kFilas[] = {
    {"txtNombre", true, "txtApellido"},
    {"txtApellido", true, "txtEmail"}, // the frame takes no focus: its first TextBox does
    {"txtEmail", true, "txtTelefono"},
    {"txtTelefono", true, "txtDireccion"},
    {"txtDireccion", true, "txtPrecio"}, // the array is no target: a name cannot carry its Index
    {"txtCantidad", true, "txtPrecio"},
    {"txtPrecio", true, "Text9"},
    {"Text9", true, "txtFecha"},
    {"txtFecha", true, "txtCodigo"},
    {"txtCodigo", true, "txtEdad"},
    {"txtEdad", false, "txtTotal"},
    {"txtTotal", false, "Text15"},
    {"Text15", true, "txtObservaciones"},
    {"txtObservaciones", false, "txtCp"},
    {"txtCp", true, "cmdAceptar"},
};

} // namespace

class TstVentanaGenerarFormulario : public QObject {
    Q_OBJECT
private slots:
    void soloConFormularioAbierto();
    void filasEnOrdenDeTabulacionConSuAdivinanza();
    void loteDaLosMismosBytesQueQuinceGenerar();
    void rechazoDeUnaFilaNoDetieneElResto();
    void tecladoYLectorDePantalla();
};

// The command needs an open form: both its menu entry and its toolbar button start disabled and
// become enabled together when one is opened.
void TstVentanaGenerarFormulario::soloConFormularioAbierto() {
    VentanaPrueba v;
    QAction* menu = v.w->findChild<QAction*>("generarFormulario");
    QVERIFY(menu);
    // The ampersand that marks the menu's mnemonic letter is removed, so the check does not depend
    // on which letter was picked.
    QCOMPARE(menu->text().remove(QLatin1Char('&')), QStringLiteral("Generar para el formulario..."));
    QVERIFY(!menu->shortcut().isEmpty());
    QAction* boton = v.w->accion(Comando::GenerarFormulario);
    // Last on the toolbar: every button before it keeps its place.
    QCOMPARE(v.w->boton(19), boton);
    QCOMPARE(v.w->accion(Comando::AbrirFrm), v.w->boton(17));
    QVERIFY(!menu->isEnabled() && !boton->isEnabled());

    AbrirDesdeMenu(v, Escribir15(v.carpeta));
    QVERIFY(menu->isEnabled() && boton->isEnabled());
}

// Checks what the dialog proposes before the user touches anything. Order, ticks and Enter targets
// come from kFilas; the remaining checks pick single rows by index for what was read from the form
// and the kind guessed from it.
void TstVentanaGenerarFormulario::filasEnOrdenDeTabulacionConSuAdivinanza() {
    VentanaPrueba v;
    AbrirDesdeMenu(v, Escribir15(v.carpeta));
    ConDialogo(v, [&](frmGenerarFormulario* d) {
        const QList<FilaFormulario>& filas = d->filas();
        // The form has sixteen TextBox entries, but the two members of txtCantidad share one
        // handler and so one row. The frame, the label and the button get none.
        QCOMPARE(filas.size(), 15);
        for (int i = 0; i < 15; ++i) {
            QCOMPARE(filas.at(i).nombre, QString::fromLatin1(kFilas[i].nombre));
            QCOMPARE(filas.at(i).generar, kFilas[i].marcada);
            QCOMPARE(filas.at(i).controlEnter, QString::fromLatin1(kFilas[i].enter));
            // The tick is held both in the row's data and in the table's item, and the two must
            // agree.
            QCOMPARE(d->tabla()->item(i, frmGenerarFormulario::ColGenerar)->checkState(),
                     kFilas[i].marcada ? Qt::Checked : Qt::Unchecked);
        }
        // Row 2 is txtEmail, which is nested in the frame; the row remembers its container.
        QCOMPARE(filas.at(2).contenedor, QString("fraContacto"));
        QCOMPARE(filas.at(5).miembros, 2);
        QVERIFY(d->tabla()->item(5, frmGenerarFormulario::ColNombre)->text().contains("arreglo de 2"));
        // Row 10 is txtEdad. The handlers the form already declares are kept as suffixes, without
        // the control's name.
        QCOMPARE(filas.at(10).declarados, QStringList({"_KeyPress", "_Validate"}));
        // Why a row starts unticked, in the row.
        QVERIFY(d->tabla()->item(10, frmGenerarFormulario::ColResultado)->text().contains("txtEdad_KeyPress"));
        QVERIFY(d->tabla()->item(11, frmGenerarFormulario::ColResultado)->text().contains("Locked"));
        // Row 7 is Text9. Its name says nothing, so the guess rests on its PasswordChar property.
        QCOMPARE(DescribirTipo(filas.at(7).eleccion.tipo), QString("Password"));
        // Row 12 is Text15. Its format 0.000 has three digits after the point, which gives the
        // three decimals of the guess.
        QCOMPARE(DescribirTipo(filas.at(12).eleccion.tipo), T(u"Decimales, n\u00FAmero bien formado con 3 decimales"));
        QVERIFY(d->tabla()->item(12, frmGenerarFormulario::ColPropiedades)->text().contains("DataField"));
        // No kind could be guessed for txtObservaciones, so its row stays without one and starts
        // unticked.
        QVERIFY(!filas.at(13).eleccion.tipo.conocido());
    });
    QVERIFY(v.dialogos->mensajes.isEmpty());
}

// Every row ticked, the one without a guess given a kind, options set on two rows: one
// Generate of the dialog writes what fifteen Generates of the main window write, byte for byte.
void TstVentanaGenerarFormulario::loteDaLosMismosBytesQueQuinceGenerar() {
    // The rows as the dialog used them, copied out so they outlive it and the first window. They
    // are the script for the replay below.
    QList<FilaFormulario> elegidas;
    QString lote;
    {
        VentanaPrueba v;
        AbrirDesdeMenu(v, Escribir15(v.carpeta));
        // The form already has txtEdad_KeyPress: the same question as a single Generate asks.
        v.dialogos->respuestas = {Respuesta::Si};
        ConDialogo(v, [&](frmGenerarFormulario* d) {
            QTableWidget* t = d->tabla();
            // Row 13, txtObservaciones, is the one without a guessed kind; it needs one before it
            // can be generated with the rest.
            TipoTextBox simbolos;
            simbolos.preset = Preset::LiteralSimbolos;
            d->fijarTipo(13, simbolos);
            // Ticks the whole table, which adds the three rows that start unticked: txtEdad,
            // txtTotal and txtObservaciones.
            for (int i = 0; i < 15; ++i)
                t->item(i, frmGenerarFormulario::ColGenerar)->setCheckState(Qt::Checked);
            // The options go to separate rows, txtNombre, txtPrecio and txtFecha, so an option
            // that leaked from one row into the next would show up in the comparison.
            t->item(0, frmGenerarFormulario::ColMensaje)->setCheckState(Qt::Checked);
            t->item(6, frmGenerarFormulario::ColSinMenu)->setCheckState(Qt::Checked);
            t->item(8, frmGenerarFormulario::ColFiltrarPegado)->setCheckState(Qt::Checked);
            d->findChild<QPushButton*>("cmdGenerarTodo")->click();
            QCOMPARE(d->findChild<QLabel*>("lblResumen")->text(), QString("Se generaron 15 manejadores."));
            // Taken after generating, so the copy holds the choices the batch was made from.
            elegidas = d->filas();
        });
        // The single queued answer was used, and the next check confirms that nothing else was
        // asked: txtEdad is the one row whose KeyPress the form already declares.
        QVERIFY(v.dialogos->agotado());
        QCOMPARE(v.dialogos->mensajes.size(), 1);
        lote = v.w->estado().sCodigo;
        // The pane shows the document.
        QCOMPARE(v.w->contexto().txtResultado.texto(), lote);
        // The main panel is as the user left it.
        QVERIFY(!v.w->panel().modoManual());
        QVERIFY(v.w->estado().sTipoElegido.isEmpty());
        QVERIFY(!v.w->estado().bFiltrarPegado);
    }
    QCOMPARE(elegidas.size(), 15);

    // A second window with the same form replays the rows by hand. Names already generated are
    // refused, so the first window's document could not be reused.
    VentanaPrueba v;
    AbrirDesdeMenu(v, Escribir15(v.carpeta));
    v.dialogos->respuestas = {Respuesta::Si};
    auto* txtNombre = v.hijo<QLineEdit>("txtNombre");
    auto* txtEnter = v.hijo<QLineEdit>("txtEnter");
    auto* cmbTipos = v.hijo<QComboBox>("cmbTipos");
    // Sets the main window's controls from one row, generates, and goes on to the next. The rows
    // must keep the dialog's order, because the documents are compared whole.
    for (const FilaFormulario& f : elegidas) {
        const TipoTextBox& tipo = f.eleccion.tipo;
        if (tipo.manual) {
            // A manual kind is reproduced as the digits group plus the characters typed in the
            // box. The click ticks chkNumeros because the previous generation left it clear.
            Clic(v.hijo<QAbstractButton>("optManual"));
            Clic(v.hijo<QAbstractButton>("chkNumeros"));
            Escribir(v.hijo<CajaManual>("txtManual"), tipo.caracteres);
        } else {
            // Manual mode survives a generation, so the automatic mode has to be selected again
            // for a row that follows a manual one.
            Clic(v.hijo<QAbstractButton>("optAuto"));
            // The preset's number serves as the combo's index. A row that is not manual must
            // therefore hold a preset, since it is dereferenced here without a check.
            cmbTipos->setCurrentIndex(static_cast<int>(*tipo.preset));
            emit cmbTipos->activated(static_cast<int>(*tipo.preset));
        }
        // A click toggles, so this and the next option rely on the boxes being clear at the start
        // of the row.
        if (f.eleccion.mensaje)
            Clic(v.hijo<QAbstractButton>("chkMensaje"));
        if (f.eleccion.noCopiarPegar)
            Clic(v.hijo<QAbstractButton>("chkCopyPaste"));
        // Set to a value rather than clicked, because this preference stays on after a generation.
        // With a click, the rows after txtFecha would keep filtering and the bytes would differ.
        v.hijo<QAbstractButton>("chkFiltrarPegado")->setChecked(f.eleccion.filtrarPegado);
        v.hijo<QAbstractButton>("chkNumeroBienFormado")->setChecked(tipo.numeroBienFormado);
        v.hijo<QSpinBox>("spnDecimales")->setValue(tipo.decimales);
        // Written for each row because a generation may already have put the next name in the
        // field, and that need not be the next row: after txtDireccion it would be txtPrecio,
        // while the next row is txtCantidad.
        txtNombre->setText(f.nombre);
        txtEnter->setText(f.controlEnter);
        const qsizetype antes = v.w->estado().sCodigo.size();
        v.hijo<QPushButton>("cmdGenerar")->click();
        // A refused row would leave the document as it was. Checking growth row by row names the
        // culprit, which the comparison of the whole text could not.
        QVERIFY2(v.w->estado().sCodigo.size() > antes, qPrintable(f.nombre));
    }
    QVERIFY(v.dialogos->agotado());
    // Covers the content, the order and the line breaks between handlers in one comparison.
    QCOMPARE(lote, v.w->estado().sCodigo);
    // One handler each, the array's with its Index.
    QCOMPARE(lote.count(QStringLiteral("_KeyPress(")), 15);
    QVERIFY(lote.contains(QStringLiteral("Private Sub txtCantidad_KeyPress(Index As Integer, KeyAscii As Integer)")));
    QVERIFY(lote.contains(QStringLiteral("txtPrecio.SetFocus")));
}

// A refused row says why and the others are generated; a name already generated is refused as a
// single Generate refuses it, without a box for it.
void TstVentanaGenerarFormulario::rechazoDeUnaFilaNoDetieneElResto() {
    // Generates txtEmail from the main window first, so that its row in the dialog is a repeat
    // when the batch reaches it.
    VentanaPrueba v;
    AbrirDesdeMenu(v, Escribir15(v.carpeta));
    v.hijo<QLineEdit>("txtNombre")->setText("txtEmail");
    Clic(v.hijo<QAbstractButton>("optAuto"));
    v.hijo<QComboBox>("cmbTipos")->setCurrentIndex(4);
    emit v.hijo<QComboBox>("cmbTipos")->activated(4);
    v.hijo<QPushButton>("cmdGenerar")->click();
    // A copy of the document before the batch, to show later that the batch appends to it and does
    // not replace it.
    const QString uno = v.w->estado().sCodigo;
    QVERIFY(!uno.isEmpty());

    ConDialogo(v, [&](frmGenerarFormulario* d) {
        d->findChild<QPushButton*>("cmdGenerarTodo")->click();
        // Three of the fifteen rows start unticked, which leaves twelve. txtEmail is refused, so
        // eleven are generated and one is reported.
        QCOMPARE(d->findChild<QLabel*>("lblResumen")->text(),
                 T(u"Se generaron 11 manejadores; 1 no se gener\u00F3 (vea la columna Resultado)."));
        // The outcome is optional because a row may not have been tried. Here false means tried
        // and refused, and the reason goes into the row's result cell.
        QCOMPARE(d->filas().at(2).generado, std::optional<bool>(false));
        QCOMPARE(d->tabla()->item(2, frmGenerarFormulario::ColResultado)->text(),
                 T(u"Ya se ha hecho la validaci\u00F3n de un TextBox con ese nombre."));
        // txtTelefono comes right after the refused row, so its success shows the batch went on.
        QCOMPARE(d->filas().at(3).generado, std::optional<bool>(true));
    });
    QVERIFY(v.dialogos->mensajes.isEmpty());
    // A CR LF separates the earlier handler from the first one of the batch, as between two single
    // generations.
    QVERIFY(v.w->estado().sCodigo.startsWith(uno + QStringLiteral("\r\n")));
}

// Works the dialog from the keyboard alone: leaving and re-entering the table, ticking a row and
// opening the cell editors. It ends with the text a screen reader is given for the cells.
void TstVentanaGenerarFormulario::tecladoYLectorDePantalla() {
    VentanaPrueba v;
    AbrirDesdeMenu(v, Escribir15(v.carpeta));
    ConDialogo(v, [&](frmGenerarFormulario* d) {
        QTableWidget* t = d->tabla();
        QCOMPARE(QApplication::focusWidget(), t);
        // Tab leaves the table for the buttons, and Shift+Tab comes back to it.
        QTest::keyClick(t, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != t);
        // Sent to whichever widget took the focus, so the test does not depend on which button
        // comes first.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), t);
        QCOMPARE(t->currentRow(), 0);
        QTest::keyClick(t, Qt::Key_Down);
        QCOMPARE(t->currentRow(), 1);
        QTest::keyClick(t, Qt::Key_Right);
        QTest::keyClick(t, Qt::Key_Space); // from the name's cell: the row's tick
        QCOMPARE(t->item(1, frmGenerarFormulario::ColGenerar)->checkState(), Qt::Unchecked);
        // The key changes the item's tick, and the row's data must follow, since filas() is what
        // callers read.
        QVERIFY(!d->filas().at(1).generar);
        QTest::keyClick(t, Qt::Key_Space);
        QVERIFY(d->filas().at(1).generar);

        // F2 edits the Enter target; the editor offers the form's controls.
        t->setCurrentCell(1, frmGenerarFormulario::ColEnter);
        QTest::keyClick(t, Qt::Key_F2);
        // The Enter target's editor is a combo that accepts typed text, so the focus may be on the
        // line edit inside it. The parent is tried first and the focused widget itself second.
        auto* editor = qobject_cast<QComboBox*>(QApplication::focusWidget()->parentWidget())
                           ? qobject_cast<QComboBox*>(QApplication::focusWidget()->parentWidget())
                           : qobject_cast<QComboBox*>(QApplication::focusWidget());
        QVERIFY(editor);
        QVERIFY(editor->findText("cmdAceptar") >= 0);
        editor->setCurrentText("cmdAceptar");
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits once the key's event is over.
        QTRY_COMPARE(d->filas().at(1).controlEnter, QString("cmdAceptar"));

        // Enter edits the kind.
        t->setFocus();
        t->setCurrentCell(1, frmGenerarFormulario::ColTipo);
        QTest::keyClick(t, Qt::Key_Return);
        // The kind is picked from a list, not typed, so here the combo itself has the focus.
        auto* tipos = qobject_cast<QComboBox*>(QApplication::focusWidget());
        QVERIFY(tipos);
        // The indexes of this list are not those of the main panel, where elegirTipo(2) chooses
        // the integers.
        tipos->setCurrentIndex(3); // Enteros
        QTest::keyClick(tipos, Qt::Key_Return);
        QTRY_COMPARE(DescribirTipo(d->filas().at(1).eleccion.tipo), QString("Enteros"));

        // Each cell is read with its column's name: the header's label, and the text the
        // accessible cell gives (Qt's table cell reads the item's accessible text).
        QCOMPARE(t->horizontalHeaderItem(frmGenerarFormulario::ColTipo)->text(), QString("Tipo"));
        // The accessible text has to follow the edit made just above; a text set once when the
        // table was filled would still name the guessed kind.
        QCOMPARE(t->item(1, frmGenerarFormulario::ColTipo)->data(Qt::AccessibleTextRole).toString(),
                 QString("Tipo: Enteros"));
        // A tick has no text of its own, so its state is spelled out after the column's name.
        QCOMPARE(t->item(0, frmGenerarFormulario::ColGenerar)->data(Qt::AccessibleTextRole).toString(),
                 T(u"Generar: s\u00ED"));
    });
}

// Supplies main() with the application object. The include after it brings in the meta-object code
// for the class declared in this source file.
QTEST_MAIN(TstVentanaGenerarFormulario)
#include "tst_ventana_generar_formulario.moc"
