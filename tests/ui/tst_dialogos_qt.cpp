/*
 * Opens message, colour, font and file dialogs through DialogosQt, inspects them while they are up
 * and answers them with key presses. A dialog call blocks, so a test first arms AlAbrirse and only
 * then makes the call; the callback runs inside the dialog's own event loop, copies what it sees
 * into the test's local variables and sends the key that ends the dialog. The comparisons on those
 * variables and on the returned answer come after the call. The filter test alone needs no dialog,
 * as it only converts a string.
 */
#include "ui/DialogosQt.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace quertix;

// The real dialogs, looked at while they are open and then answered.
class TstDialogosQt : public QObject {
    Q_OBJECT
private slots:
    void filtro_data();
    void filtro();
    void mensaje_data();
    void mensaje();
    void mensajeEnTextoSimple();
    void colorSinDefinirColores();
    void fuenteSinEfectosYConSuNombre();
    void abrirConUnArchivoElegido();
};

namespace {
// Runs mirar on the modal dialog once it is up.
void AlAbrirse(const std::function<void(QWidget*)>& mirar) {
    auto* espera = new QTimer;
    espera->setInterval(10);
    QObject::connect(espera, &QTimer::timeout, [espera, mirar] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // One call serves one dialog. The timer stops before mirar runs, so events handled
            // during the callback cannot trigger it again, and it is freed with deleteLater
            // because its own signal is still being delivered.
            espera->stop();
            espera->deleteLater();
            mirar(modal);
        }
    });
    espera->start();
}
} // namespace

void TstDialogosQt::filtro_data() {
    QTest::addColumn<QString>("vb");
    QTest::addColumn<QString>("qt");
    QTest::newRow("texto") << "Archivo de Texto (*.txt)| *.txt"
                           << "Archivo de Texto (*.txt)";
    QTest::newRow("formulario") << "Formulario (*.frm)| *.frm"
                                << "Formulario (*.frm)";
    // The pattern is added in parentheses, without the blank after the bar, when the description
    // lacks it; in the rows above the description already ends in the pattern and it must not
    // appear twice.
    QTest::newRow("sin patron en la descripcion") << "Todo| *.*"
                                                  << "Todo (*.*)";
}

void TstDialogosQt::filtro() {
    QFETCH(QString, vb);
    QFETCH(QString, qt);
    QCOMPARE(DialogosQt::filtroQt(vb), qt);
}

void TstDialogosQt::mensaje_data() {
    // Enum values travel through the table as int and are cast back in the test.
    QTest::addColumn<int>("botones");
    QTest::addColumn<int>("predeterminado");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<int>("respuesta");
    QTest::newRow("aceptar con Enter") << int(Botones::Aceptar) << int(Respuesta::Aceptar) << int(Qt::Key_Return)
                                       << int(Respuesta::Aceptar);
    QTest::newRow("si es el predeterminado")
        << int(Botones::SiNoCancelar) << int(Respuesta::Si) << int(Qt::Key_Return) << int(Respuesta::Si);
    // The default button is Si, yet Escape must answer Cancelar: it does not go by the default.
    QTest::newRow("escape es cancelar") << int(Botones::SiNoCancelar) << int(Respuesta::Si) << int(Qt::Key_Escape)
                                        << int(Respuesta::Cancelar);
    QTest::newRow("si o no, Enter") << int(Botones::SiNo) << int(Respuesta::Si) << int(Qt::Key_Return)
                                    << int(Respuesta::Si);
}

void TstDialogosQt::mensaje() {
    QFETCH(int, botones);
    QFETCH(int, predeterminado);
    QFETCH(int, tecla);
    QFETCH(int, respuesta);
    QWidget padre;
    padre.show();
    DialogosQt d(&padre);
    QString titulo, texto;
    AlAbrirse([&](QWidget* w) {
        auto* caja = qobject_cast<QMessageBox*>(w);
        QVERIFY(caja);
        titulo = caja->windowTitle();
        texto = caja->text();
        QTest::keyClick(caja, Qt::Key(tecla));
    });
    // Returns once the key sent in the callback has closed the box. The CR LF in the text has to
    // reach the box as a single LF.
    const Respuesta r =
        d.mensaje({"Primera\r\nSegunda", Icono::Informacion, Botones(botones), Respuesta(predeterminado), "Quertix"});
    QCOMPARE(int(r), respuesta);
    QCOMPARE(titulo, QString("Quertix"));
    QCOMPARE(texto, QString("Primera\nSegunda"));
}

// A text is shown as the characters it holds, never read as markup.
void TstDialogosQt::mensajeEnTextoSimple() {
    QWidget padre;
    padre.show();
    DialogosQt d(&padre);
    // No text format has the value -1, so the comparison fails if the callback never sets it.
    int formato = -1;
    QString mostrado;
    AlAbrirse([&](QWidget* w) {
        auto* caja = qobject_cast<QMessageBox*>(w);
        formato = int(caja->textFormat());
        // The format is also checked on the label that really draws the text: one that is not
        // plain text adds a suffix, and the comparison below then fails.
        for (QLabel* l : caja->findChildren<QLabel*>())
            if (l->text().contains("Form1"))
                mostrado = l->text() + (l->textFormat() == Qt::PlainText ? "" : " (marcado)");
        QTest::keyClick(caja, Qt::Key_Return);
    });
    d.mensaje({"Error en <b>Form1.frm</b>", Icono::Critico, Botones::Aceptar, Respuesta::Aceptar, "Quertix"});
    QCOMPARE(formato, int(Qt::PlainText));
    QCOMPARE(mostrado, QString("Error en <b>Form1.frm</b>"));
}

void TstDialogosQt::colorSinDefinirColores() {
    QWidget padre;
    padre.show();
    DialogosQt d(&padre);
    // Both start at the opposite of what is expected, so a widget that is not found makes the test
    // fail instead of passing unnoticed.
    bool espectroVisible = true, basicosVisibles = false;
    QStringList botones; // every visible button outside OK and Cancel
    AlAbrirse([&](QWidget* w) {
        for (QWidget* hijo : w->findChildren<QWidget*>()) {
            // The spectrum and the grid of basic colours are internal Qt classes, so they are
            // recognised by class name; endsWith also matches a name with a namespace in front.
            const QByteArray clase = hijo->metaObject()->className();
            auto* boton = qobject_cast<QPushButton*>(hijo);
            if (boton && boton->isVisible() && !qobject_cast<QDialogButtonBox*>(boton->parentWidget()))
                botones << boton->text();
            if (clase.endsWith("QColorPicker"))
                espectroVisible = hijo->isVisible();
            if (clase.endsWith("QWellArray") && hijo->isVisible())
                basicosVisibles = true;
        }
        // Differs from the initial 0x400000, which is dark blue (0, 0, 0x40), so a red result can
        // only come from the dialog's current colour.
        qobject_cast<QColorDialog*>(w)->setCurrentColor(QColor(255, 0, 0));
        QTest::keyClick(w, Qt::Key_Return);
    });
    const auto elegido = d.elegirColor(ColorVB(0x400000), 4);
    QVERIFY(!espectroVisible);
    QVERIFY(basicosVisibles);
    // Neither "Añadir a los colores personalizados" nor "Tomar un color de la pantalla".
    QCOMPARE(botones, QStringList());
    QCOMPARE(elegido, std::optional<ColorVB>(ColorVB::rgb(255, 0, 0)));

    // The first timer is used up, so the second dialog needs its own; Escape must give an empty
    // optional.
    AlAbrirse([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    QVERIFY(!d.elegirColor(ColorVB(0), 4));
}

void TstDialogosQt::fuenteSinEfectosYConSuNombre() {
    QWidget padre;
    padre.show();
    DialogosQt d(&padre);
    bool efectosVisibles = true;
    AlAbrirse([&](QWidget* w) {
        // Cleared only here, so the flag stays true and the test fails if the callback never runs.
        efectosVisibles = false;
        // The effects group is recognised by its content, as a visible group box that holds check
        // boxes, and not by its title, which depends on the language.
        for (QGroupBox* g : w->findChildren<QGroupBox*>())
            if (!g->findChildren<QCheckBox*>().isEmpty() && g->isVisible())
                efectosVisibles = true;
        QTest::keyClick(w, Qt::Key_Return);
    });
    FuenteDialogo f;
    f.nombre = "Arial";
    f.negrita = true;
    f.tamano = 9;
    // Nothing is changed in the dialog, so Enter must hand back the name, weight and size it was
    // opened with.
    const auto elegida = d.elegirFuente(f, 2);
    QVERIFY(!efectosVisibles);
    QVERIFY(elegida);
    // Kept as it was asked for, though this desktop shows it under a substitute's name.
    QCOMPARE(elegida->nombre, QString("Arial"));
    QVERIFY(elegida->negrita);
    QCOMPARE(elegida->tamano, 9.0);
}

// The open dialog starts in the folder with the file already chosen, so that Enter takes it;
// without one, in the folder with nothing chosen.
void TstDialogosQt::abrirConUnArchivoElegido() {
    QTemporaryDir dir;
    // With two files in the folder, the selection has to come from the requested path and not from
    // being the only candidate. Each file is closed when f goes out of scope.
    for (const char* nombre : {"Clientes.frm", "Otro.frm"}) {
        QFile f(dir.filePath(nombre));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QWidget padre;
    padre.show();
    DialogosQt d(&padre);
    QString carpeta;
    QStringList elegidos;
    AlAbrirse([&](QWidget* w) {
        auto* dialogo = qobject_cast<QFileDialog*>(w);
        QVERIFY(dialogo);
        carpeta = dialogo->directory().absolutePath();
        elegidos = dialogo->selectedFiles();
        QTest::keyClick(w, Qt::Key_Return);
        // With nothing chosen, Enter would leave the dialog open.
        if (dialogo->isVisible())
            dialogo->reject();
    });
    const auto elegido = d.abrirArchivo("Formulario (*.frm)| *.frm", dir.path(), dir.filePath("Clientes.frm"));
    QCOMPARE(carpeta, QDir(dir.path()).absolutePath());
    QCOMPARE(elegidos, QStringList{dir.filePath("Clientes.frm")});
    QCOMPARE(elegido, std::optional<QString>(dir.filePath("Clientes.frm")));

    // Second opening, without a file argument: the folder must still be the requested one, and
    // Escape yields no path.
    AlAbrirse([&](QWidget* w) {
        auto* dialogo = qobject_cast<QFileDialog*>(w);
        QVERIFY(dialogo);
        carpeta = dialogo->directory().absolutePath();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    QVERIFY(!d.abrirArchivo("Formulario (*.frm)| *.frm", dir.path()));
    QCOMPARE(carpeta, QDir(dir.path()).absolutePath());
}

QTEST_MAIN(TstDialogosQt)
#include "tst_dialogos_qt.moc"
