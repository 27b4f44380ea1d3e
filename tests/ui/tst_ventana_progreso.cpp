#include "ui/VentanaPrueba.h"

#include "app/ComandosArchivo.h"
#include "files/ArchivosDePrueba.h"
#include "files/Recuperacion.h"
#include "support/ProgresoFalso.h"
#include "ui/CajaTextoRica.h"
#include "ui/ProgresoVentana.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace quertix;
using namespace quertix::pruebas;

namespace {

QStringList recuperaciones(const QString& carpeta) {
    return QDir(carpeta).entryList({"sin-guardar-*.recuperacion"}, QDir::Files, QDir::Name);
}

// A copy of a pane of many handlers, longer than one piece of the pane's filling.
QString panelLargo() {
    QString t;
    while (t.size() <= 3 * kTrozoPanel)
        t += QStringLiteral("Private Sub txtN%1_KeyPress(KeyAscii As Integer)\r\n    KeyAscii = 0\r\nEnd Sub\r\n")
                 .arg(t.size());
    return t;
}

// The real window over a recovery folder, with a progress double, started once the answers to
// its first questions are given.
struct ConProgreso {
    QTemporaryDir carpeta;
    std::shared_ptr<DialogosFalsos> dialogos = std::make_shared<DialogosFalsos>();
    std::shared_ptr<ProgresoFalso> progreso = std::make_shared<ProgresoFalso>();
    std::unique_ptr<frmQuertix> w;

    void arrancar(const QString& estado) {
        Servicios s;
        s.dialogos = dialogos;
        s.sonido = std::make_shared<ReproductorFalso>();
        s.almacen = std::make_shared<AlmacenMemoria>();
        s.carpetaPrograma = carpeta.path();
        s.nombreAplicacion = "quertix-prueba";
        s.carpetaRecuperacion = estado;
        s.progreso = progreso;
        w = std::make_unique<frmQuertix>(s);
        w->show();
        QCoreApplication::processEvents();
    }
    ~ConProgreso() {
        if (w)
            w->estado().bGuardado = true;
    }
};

} // namespace

class TstVentanaProgreso : public QObject {
    Q_OBJECT
private slots:
    void dialogoTrasMedioSegundo();
    void guardarFrmCancelado();
    // Last: the close by a signal ends the test program's event loops too.
    void senalDuranteLaRecuperacion();
};

// The window's progress shows nothing for short work; past half a second a dialog over the
// window says what the work is, and its Cancelar stops the work at its next step.
void TstVentanaProgreso::dialogoTrasMedioSegundo() {
    QWidget ventana;
    ventana.show();
    bool cerrando = false;
    ProgresoVentana progreso(ventana, [&] { return cerrando; });
    progreso.empezar(QString::fromUtf16(u"Adicionando el código al formulario..."));
    QVERIFY(progreso.avanzar(10, 100));
    auto* dialogo = ventana.findChild<QProgressDialog*>("dlgProgreso");
    QVERIFY(dialogo);
    QVERIFY(!dialogo->isVisible());
    QElapsedTimer reloj;
    reloj.start();
    while (reloj.elapsed() < ProgresoVentana::kEspera + 100)
        QVERIFY(progreso.avanzar(20, 100));
    QVERIFY(dialogo->isVisible());
    QCOMPARE(dialogo->labelText(), QString::fromUtf16(u"Adicionando el código al formulario..."));
    QCOMPARE(dialogo->windowModality(), Qt::WindowModal);
    QPushButton* cancelar = dialogo->findChild<QPushButton*>();
    QVERIFY(cancelar);
    QCOMPARE(cancelar->text(), QString("Cancelar"));
    QTest::mouseClick(cancelar, Qt::LeftButton);
    QVERIFY(!progreso.avanzar(30, 100));
    progreso.terminar();
    QVERIFY(!ventana.findChild<QProgressDialog*>("dlgProgreso"));

    // A run that ends in order meanwhile stops the work too.
    progreso.empezar("Leyendo el formulario...");
    QVERIFY(progreso.avanzar(1, 2));
    cerrando = true;
    QVERIFY(!progreso.avanzar(1, 2));
    progreso.terminar();
}

// In the window, a merge cancelled leaves the form as it was, says so, and the pane keeps its
// unsaved code.
void TstVentanaProgreso::guardarFrmCancelado() {
    ConProgreso v;
    v.arrancar(v.carpeta.filePath("estado"));
    v.progreso->cancelarEn = 0;
    const QString ruta = v.carpeta.filePath("Form1.frm");
    const QByteArray bytes = formulariosDePrueba().at(0).second;
    QVERIFY(escribir(ruta, bytes));
    v.w->findChild<QLineEdit*>("txtNombre")->setText("txtPrecio");
    v.w->panel().elegirTipo(1);
    v.w->cmdGenerar_Click();
    const QString panel = v.w->findChild<CajaTextoRica*>("txtResultado")->texto();
    v.dialogos->respuestas.push_back(Respuesta::Si);
    v.dialogos->archivos.push_back(ruta);
    v.w->despachar(v.w->accion(Comando::GuardarFrm));
    QCOMPARE(leer(ruta), bytes);
    QVERIFY(!QFile::exists(v.carpeta.filePath("TempForm.txt")));
    QCOMPARE(v.dialogos->mensajes.last().texto,
             QString::fromUtf16(u"Se canceló la adición del código; el formulario no se modificó.\r\n") + ruta);
    QVERIFY(!v.w->estado().bGuardado);
    QCOMPARE(v.w->findChild<CajaTextoRica*>("txtResultado")->texto(), panel);
}

// A signal that closes the window in the middle of a long restore writes no half pane as this
// run's copy: the whole copy stays on the disk, and the next start gives it back whole.
void TstVentanaProgreso::senalDuranteLaRecuperacion() {
    QTemporaryDir estado;
    const CopiaRecuperacion dejada{panelLargo(), {"txtprecio"}};
    {
        GuardianRecuperacion anterior(estado.path());
        anterior.guardar(dejada);
        QVERIFY(anterior.esperar());
    }
    const QStringList antes = recuperaciones(estado.path());
    QCOMPARE(antes.size(), 1);
    {
        ConProgreso v;
        v.dialogos->respuestas = {Respuesta::Si};
        v.progreso->alAvanzar = [&](int paso) {
            if (paso == 2)
                v.w->cerrarPorSenal(SIGTERM);
        };
        v.arrancar(estado.path());
        QTRY_COMPARE(v.progreso->terminados, 1);
        QVERIFY(v.progreso->avances.size() >= 3);
        QVERIFY(v.progreso->avances.last().first < dejada.texto.size());
        // The close told nothing more: the box of a cancel is for a user who is still there.
        QCOMPARE(v.dialogos->mensajes.size(), 1);
    }
    QCOMPARE(recuperaciones(estado.path()), antes);
    QFile f(estado.filePath(antes.first()));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const auto copia = LeerRecuperacion(f.readAll());
    QVERIFY(copia.has_value());
    QCOMPARE(copia->texto, dejada.texto);
}

QTEST_MAIN(TstVentanaProgreso)
#include "tst_ventana_progreso.moc"
