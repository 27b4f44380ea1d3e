#include "files/ArchivosDePrueba.h"
#include "files/FusionFormulario.h"
#include "files/FusionPanel.h"
#include "files/GuardoDatos.h"
#include "forms/LectorFormulario.h"

#include <QTemporaryDir>
#include <QTest>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

using namespace quertix;
using namespace quertix::pruebas;

namespace {

// A form of a few megabytes (many TextBoxes), CR LF and Windows-1252, as Visual Basic saves it:
// its reading and copy take many pieces.
QByteArray formularioGrande() {
    QByteArray f = "VERSION 5.00\r\nBegin VB.Form frmGrande\r\n";
    for (int i = 0; i < 40000; ++i)
        f += "   Begin VB.TextBox txtCaja" + QByteArray::number(i) + "\r\n      Text = \"x\"\r\n   End\r\n";
    return f + "End\r\nAttribute VB_Name = \"frmGrande\"\r\nPrivate Sub Form_Load()\r\nEnd Sub\r\n";
}

// A pane of many handlers, a few megabytes long.
QString panelGrande() {
    QString t;
    for (int i = 0; i < 20000; ++i)
        t += QStringLiteral("Private Sub txtN%1_KeyPress(KeyAscii As Integer)\r\n    KeyAscii = 0\r\nEnd Sub\r\n")
                 .arg(i);
    return t;
}

// An Avance that says "go on" until the work has gone past `hasta` (of its total, -1: never stop),
// and records what it heard.
struct Escucha {
    qint64 hasta = -1;
    QList<std::pair<qint64, qint64>> oidos;
    AvanceArchivo avance() {
        return [this](qint64 hecho, qint64 total) {
            oidos.append({hecho, total});
            return hasta < 0 || hecho <= hasta;
        };
    }
    bool subeHastaElTotal() const {
        for (qsizetype i = 1; i < oidos.size(); ++i)
            if (oidos.at(i).first < oidos.at(i - 1).first && oidos.at(i).second == oidos.at(i - 1).second)
                return false;
        return !oidos.isEmpty() && oidos.last().first == oidos.last().second;
    }
};

} // namespace

class TstAvanceArchivo : public QObject {
    Q_OBJECT
private slots:
    void fusionCancelada_data();
    void fusionCancelada();
    void fusionSinCancelarEsLaDeSiempre();
    void guardadoCancelado_data();
    void guardadoCancelado();
    void lecturaCancelada();
};

// A merge stopped anywhere (in the reading of the form, in the writing of the new part, in a
// form written in place) leaves the form byte for byte as it was, and nothing beside it.
void TstAvanceArchivo::fusionCancelada_data() {
    QTest::addColumn<double>("donde"); // the share of the form read when it is stopped; above 1: in the new part
    QTest::addColumn<bool>("enSitio"); // the form has a second hard link, so it is written into itself
    QTest::newRow("al empezar a leer") << 0.0 << false;
    QTest::newRow("a mitad del formulario") << 0.5 << false;
    QTest::newRow("escribiendo el codigo nuevo") << 1.2 << false;
    QTest::newRow("formulario con dos enlaces, a mitad") << 0.5 << true;
    QTest::newRow("formulario con dos enlaces, escribiendo el codigo") << 1.2 << true;
}

void TstAvanceArchivo::fusionCancelada() {
    QFETCH(double, donde);
    QFETCH(bool, enSitio);
    QTemporaryDir dir;
    const QString ruta = dir.filePath("Grande.frm");
    const QByteArray bytes = formularioGrande();
    QVERIFY(escribir(ruta, bytes));
    if (enSitio) {
#ifdef Q_OS_WIN
        QSKIP("un segundo enlace duro con link(2) de POSIX, que hace escribir el formulario en sitio");
#else
        QVERIFY(::link(QFile::encodeName(ruta).constData(), QFile::encodeName(dir.filePath("otro.frm")).constData()) ==
                0);
#endif
    }
    const QStringList antes = entradas(dir.path());
    Escucha e;
    e.hasta = qint64(donde * bytes.size());

    const FusionDelPanel f = FusionarPanel(ruta, panelGrande(), e.avance());

    QCOMPARE(f.desenlace, DesenlacePanel::Cancelado);
    QVERIFY(!f.contieneCodigo());
    QCOMPARE(leer(ruta), bytes);
    QCOMPARE(entradas(dir.path()), antes);
    QCOMPARE(MensajeDeFusion(ruta, f).texto,
             QString::fromUtf16(u"Se canceló la adición del código; el formulario no se modificó.\r\n") + ruta);
}

// Heard and never stopped, the merge writes what it always wrote, and tells its way to the end.
void TstAvanceArchivo::fusionSinCancelarEsLaDeSiempre() {
    QTemporaryDir dir;
    const QByteArray bytes = formularioGrande();
    QVERIFY(escribir(dir.filePath("a.frm"), bytes));
    QVERIFY(escribir(dir.filePath("b.frm"), bytes));
    Escucha e;
    const QString panel = panelGrande();
    const FusionDelPanel oido = FusionarPanel(dir.filePath("a.frm"), panel, e.avance());
    const FusionDelPanel solo = FusionarPanel(dir.filePath("b.frm"), panel);
    QCOMPARE(oido.desenlace, DesenlacePanel::Extendido);
    QCOMPARE(solo.desenlace, DesenlacePanel::Extendido);
    QCOMPARE(leer(dir.filePath("a.frm")), leer(dir.filePath("b.frm")));
    QVERIFY(e.oidos.size() > 10);
    QVERIFY(e.subeHastaElTotal());
}

// A save stopped before its end keeps the old file (or makes none), and leaves nothing beside
// it; one heard to the end is the same bytes as one not heard.
void TstAvanceArchivo::guardadoCancelado_data() {
    QTest::addColumn<bool>("existe");
    QTest::addColumn<qint64>("hasta");
    QTest::newRow("sobre un archivo, al empezar") << true << qint64(0);
    QTest::newRow("sobre un archivo, a mitad") << true << qint64(1 << 20);
    QTest::newRow("archivo nuevo, a mitad") << false << qint64(1 << 20);
    QTest::newRow("sin cancelar") << true << qint64(-1);
}

void TstAvanceArchivo::guardadoCancelado() {
    QFETCH(bool, existe);
    QFETCH(qint64, hasta);
    QTemporaryDir dir;
    const QString ruta = dir.filePath("codigo.txt");
    if (existe)
        QVERIFY(escribir(ruta, "viejo\r\n"));
    const QStringList antes = entradas(dir.path());
    const QString panel = panelGrande();
    Escucha e;
    e.hasta = hasta;

    const ResultadoArchivo r = GuardarTexto(panel, ruta, e.avance());

    if (hasta < 0) {
        QVERIFY(r.ok);
        QVERIFY(!r.cancelado);
        QVERIFY(GuardarTexto(panel, dir.filePath("solo.txt")).ok);
        QCOMPARE(leer(ruta), leer(dir.filePath("solo.txt")));
        QVERIFY(e.subeHastaElTotal());
        return;
    }
    QVERIFY(!r.ok);
    QVERIFY(r.cancelado);
    QVERIFY(r.motivo.isEmpty());
    QCOMPARE(entradas(dir.path()), antes);
    if (existe)
        QCOMPARE(leer(ruta), QByteArray("viejo\r\n"));
}

// The reading of a form for the window stops when told, and says so.
void TstAvanceArchivo::lecturaCancelada() {
    QTemporaryDir dir;
    const QString ruta = dir.filePath("Grande.frm");
    const QByteArray bytes = formularioGrande();
    QVERIFY(escribir(ruta, bytes));
    bool cancelada = true;
    Escucha todo;
    const LecturaFormulario entera = LeerFormulario(ruta, todo.avance(), cancelada);
    QVERIFY(!cancelada);
    QVERIFY(entera.ok);
    QCOMPARE(entera.cantidadTextBoxes(), 40000);
    QVERIFY(todo.subeHastaElTotal());
    QCOMPARE(todo.oidos.last().second, qint64(bytes.size()));

    Escucha corta;
    corta.hasta = bytes.size() / 3;
    const LecturaFormulario parada = LeerFormulario(ruta, corta.avance(), cancelada);
    QVERIFY(cancelada);
    QVERIFY(!parada.ok);
}

QTEST_GUILESS_MAIN(TstAvanceArchivo)
#include "tst_avance_archivo.moc"
