#include "app/ComandosArchivo.h"

#include "files/ArchivosDePrueba.h"
#include "files/FusionFormulario.h"
#include "support/ContextoPrueba.h"
#include "support/ProgresoFalso.h"

#include <QTemporaryDir>
#include <QTest>

using namespace quertix;
using namespace quertix::pruebas;

namespace {

const QString kHandler = QStringLiteral("Private Sub txtPrecio_KeyPress(KeyAscii As Integer)\r\n"
                                        "    KeyAscii = 0\r\nEnd Sub\r\n");

QByteArray formularioChico() {
    return "VERSION 5.00\r\nBegin VB.Form frmDatos\r\n   Begin VB.TextBox txtPrecio\r\n   End\r\nEnd\r\n"
           "Attribute VB_Name = \"frmDatos\"\r\n";
}

Mensaje cancelado(const QString& texto, const QString& ruta) {
    return {texto + "\r\n" + ruta, Icono::Informacion, Botones::Aceptar, Respuesta::Aceptar,
            QString::fromUtf16(u"Atención")};
}

// A command's context with a progress double, a folder of its own and unsaved code in the pane.
struct Banco {
    QTemporaryDir dir;
    ContextoPrueba p;
    ProgresoFalso progreso;
    Banco() {
        p.c.progreso = &progreso;
        p.cdGuardar.carpetaInicial = dir.path();
        p.estado.sCodigo = kHandler;
        p.txtResultado.fijarTexto(kHandler);
        p.estado.bGuardado = false;
    }
    QString ruta(const QString& nombre) const { return dir.filePath(nombre); }
};

// A copy of a pane of many handlers, longer than one piece of the pane's filling.
QString panelLargo() {
    QString t;
    while (t.size() <= 3 * kTrozoPanel)
        t += QStringLiteral("Private Sub txtN%1_KeyPress(KeyAscii As Integer)\r\n    KeyAscii = 0\r\nEnd Sub\r\n")
                 .arg(t.size());
    return t;
}

} // namespace

class TstProgresoComandos : public QObject {
    Q_OBJECT
private slots:
    void canceladoNoTocaNada_data();
    void canceladoNoTocaNada();
    void sinCancelarDiceLoDeSiempre();
    void recuperacionLarga_data();
    void recuperacionLarga();
};

// Cancelled before its first step, each long command leaves its file as it was, says so (the
// reading of a form needs no word: the form open before is still the open one), and the pane
// keeps its unsaved code.
void TstProgresoComandos::canceladoNoTocaNada_data() {
    QTest::addColumn<QString>("comando");
    QTest::addColumn<QString>("texto"); // what it says; empty: nothing
    QTest::addColumn<QString>("que");   // what the progress said it was
    QTest::newRow("Guardar .txt sobre un archivo")
        << "txt" << QString::fromUtf16(u"Se canceló el guardado; el archivo no se modificó.")
        << QString::fromUtf16(u"Guardando el código...");
    QTest::newRow("Guardar .frm") << "frm"
                                  << QString::fromUtf16(
                                         u"Se canceló la adición del código; el formulario no se modificó.")
                                  << QString::fromUtf16(u"Adicionando el código al formulario...");
    QTest::newRow("Abrir formulario") << "abrir"
                                      << "" << QString::fromUtf16(u"Leyendo el formulario...");
}

void TstProgresoComandos::canceladoNoTocaNada() {
    QFETCH(QString, comando);
    QFETCH(QString, texto);
    QFETCH(QString, que);
    Banco b;
    b.progreso.cancelarEn = 0;
    const QString ruta = b.ruta(comando == "txt" ? "codigo.txt" : "Form1.frm");
    const QByteArray antes = comando == "txt" ? QByteArray("viejo\r\n") : formularioChico();
    QVERIFY(escribir(ruta, antes));
    const QStringList entradasAntes = entradas(b.dir.path());
    if (comando == "frm")
        b.p.dialogos.respuestas.push_back(Respuesta::Si); // the notice
    b.p.dialogos.archivos.push_back(ruta);

    if (comando == "txt")
        ComandoGuardarTxt(b.p.c);
    else if (comando == "frm")
        ComandoGuardarFrm(b.p.c);
    else
        ComandoAbrirFormulario(b.p.c);

    QCOMPARE(b.progreso.empezados, QStringList{que});
    QCOMPARE(b.progreso.terminados, 1);
    QCOMPARE(leer(ruta), antes);
    QCOMPARE(entradas(b.dir.path()), entradasAntes);
    QVERIFY(!b.p.estado.bGuardado);
    QCOMPARE(b.p.txtResultado.texto(), kHandler);
    QVERIFY(!b.p.c.formulario.has_value());
    QVERIFY(b.p.dialogos.agotado());
    if (texto.isEmpty())
        QVERIFY(b.p.dialogos.mensajes.isEmpty());
    else
        QCOMPARE(b.p.dialogos.mensajes.last(), cancelado(texto, ruta));
}

// With a progress that is never cancelled, the merge writes and says exactly what it always did.
void TstProgresoComandos::sinCancelarDiceLoDeSiempre() {
    Banco b;
    const QString ruta = b.ruta("Form1.frm");
    QVERIFY(escribir(ruta, formularioChico()));
    b.p.dialogos.respuestas.push_back(Respuesta::Si);
    b.p.dialogos.archivos.push_back(ruta);
    ComandoGuardarFrm(b.p.c);
    QCOMPARE(leer(ruta), formularioChico() + "\r\n" + kBannerQuertix.toLatin1() + "\r\n" + kHandler.toLatin1());
    QCOMPARE(b.p.dialogos.mensajes.last().texto,
             QString::fromUtf16(u"Se adicionó correctamente el Código al Formulario Form1.frm"));
    QVERIFY(b.p.estado.bGuardado);
    QVERIFY(b.p.c.formulario.has_value());
    QCOMPARE(b.progreso.terminados, 1);
}

// A long copy comes back in pieces, with its progress: whole, it is the unsaved pane and the old
// file goes; cancelled, the pane is empty, nothing counts as unsaved, and the old file stays for
// the next start. A short one comes back in one piece, with no progress at all.
void TstProgresoComandos::recuperacionLarga_data() {
    QTest::addColumn<bool>("larga");
    QTest::addColumn<int>("cancelarEn");
    QTest::newRow("larga, entera") << true << -1;
    QTest::newRow("larga, cancelada a mitad") << true << 2;
    QTest::newRow("corta") << false << -1;
}

void TstProgresoComandos::recuperacionLarga() {
    QFETCH(bool, larga);
    QFETCH(int, cancelarEn);
    QTemporaryDir anterior;
    QTemporaryDir propia;
    const CopiaRecuperacion dejada{larga ? panelLargo() : kHandler, {"txtprecio"}};
    {
        GuardianRecuperacion g(anterior.path());
        g.guardar(dejada);
        QVERIFY(g.esperar());
    }
    const auto hallada = BuscarRecuperacion(anterior.path());
    QVERIFY(hallada.has_value());
    Banco b;
    b.p.txtResultado.fijarTexto(QString());
    b.p.estado.sCodigo.clear();
    b.p.estado.bGuardado = true;
    b.progreso.cancelarEn = cancelarEn;
    b.p.dialogos.respuestas.push_back(Respuesta::Si);
    GuardianRecuperacion g(propia.path());

    const bool restaurado = OfrecerRecuperacion(b.p.c, *hallada, g);

    QCOMPARE(restaurado, cancelarEn < 0);
    QCOMPARE(b.progreso.empezados.size(), larga ? 1 : 0);
    QCOMPARE(b.progreso.terminados, larga ? 1 : 0);
    if (larga) {
        QVERIFY(b.progreso.avances.size() >= 3);
        QCOMPARE(b.progreso.avances.first(), std::make_pair(qint64(0), qint64(dejada.texto.size())));
        if (cancelarEn < 0)
            QCOMPARE(b.progreso.avances.last(),
                     std::make_pair(qint64(dejada.texto.size()), qint64(dejada.texto.size())));
    }
    if (restaurado) {
        QCOMPARE(b.p.txtResultado.texto(), dejada.texto);
        QCOMPARE(b.p.txtResultado.colorUniforme(), std::optional<ColorVB>(b.p.estado.lColorFuente));
        QCOMPARE(b.p.estado.sCodigo, dejada.texto);
        QVERIFY(!b.p.estado.bGuardado);
        QCOMPARE(b.p.estado.nombres().elementos(), dejada.nombres);
        QVERIFY(!QFile::exists(hallada->ruta));
        QCOMPARE(b.p.dialogos.mensajes.size(), 1);
    } else {
        QCOMPARE(b.p.txtResultado.texto(), QString());
        QCOMPARE(b.p.estado.sCodigo, QString());
        QVERIFY(b.p.estado.bGuardado);
        QCOMPARE(b.p.estado.cantidadNombres(), 0);
        QVERIFY(QFile::exists(hallada->ruta));
        QCOMPARE(b.p.dialogos.mensajes.size(), 2);
        QCOMPARE(b.p.dialogos.mensajes.last().texto, kRecuperacionCancelada);
        g.esperar();
        QCOMPARE(QDir(propia.path()).entryList({"*.recuperacion"}, QDir::Files), QStringList());
    }
}

QTEST_GUILESS_MAIN(TstProgresoComandos)
#include "tst_progreso_comandos.moc"
