/*
 * Runs the commands that save the code as text, merge it into a form, clear the pane and guard the
 * closing of the program. A test fills a Banco, queues the answers and file choices the dialogs
 * will give, calls the command with b.c, and then checks messages, requests, state and the bytes
 * on disk. bGuardado ties the commands together: saving or merging sets it, and clearing or
 * closing asks a question while it is false. Most failure cases also check that files, pane and
 * folder listing are as they were.
 */
#include "app/ComandosArchivo.h"

#include "core/CodigoPagina.h"
#include "files/ArchivosDePrueba.h"
#include "files/FusionFormulario.h"
#include "forms/LectorFormulario.h"
#include "support/DialogosFalsos.h"
#include "support/Dobles.h"
#include "support/PanelFalso.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace quertix;
using namespace quertix::pruebas;

namespace {

// The two cue paths differ so that a test can tell which cue a command asked for, not just that
// there was one.
const QString kWavFuente = "/programa/GenerarWav/Fuente.wav";
const QString kWavLimpiar = "/programa/GenerarWav/Limpiar.wav";

// Generated code as the pane holds it, with letters of the code page, and its bytes.
const QString kResultado = QString::fromUtf16(u"Private Sub txtAño_KeyPress(KeyAscii As Integer)\r\n"
                                              u"    ' ¿acepta á, ñ?\r\n"
                                              u"End Sub\r\n");
// The literal is cut after \xbf because a hex escape takes as many hex digits as follow, and the
// a, c and e of "acepta" are hex digits. After \xf1 the letter o ends the escape by itself.
const QByteArray kResultado1252 = "Private Sub txtA\xf1o_KeyPress(KeyAscii As Integer)\r\n"
                                  "    ' \xbf"
                                  "acepta \xe1, \xf1?\r\n"
                                  "End Sub\r\n";

// What ComandoLimpiar and GuardiaCierre ask while bGuardado is false. Tests compare the whole
// Mensaje, so a change in wording, icon, buttons or title has to be made here too.
const Mensaje kPregunta{"Realizó cambios y no ha guardado.\r\nDesea guardar?", Icono::Informacion,
                        Botones::SiNoCancelar, Respuesta::Si, "Quertix"};
// ComandoGuardarFrm shows this before its file dialog. Answering No ends the command with no
// dialog and no change.
const Mensaje kAviso{"Debe seleccionar un Formulario existente, en el cual se adicionará el código resultante.\r\n"
                     "Si no quiere que el programa modifique el Formulario seleccionado guarde el Código resultante "
                     "como .txt y luego copie el código en el Formulario.\r\nDesea Continuar?",
                     Icono::Pregunta, Botones::SiNo, Respuesta::Si, "Quertix"};

// Outcome messages have one button and the title "Atención", while the two questions above carry
// the program's name as title.
Mensaje aviso(const QString& texto, Icono icono) {
    return {texto, icono, Botones::Aceptar, Respuesta::Aceptar, QString::fromUtf16(u"Atención")};
}

// What a command works on: the real pane and font box, the dialogs and the player doubles,
// and a folder of its own. Each yield records the state at that moment.
struct Banco {
    // momento() fills this by position, and the last four fields have the same type. Swapping two
    // of them here without swapping them there would still compile and make the tests compare the
    // wrong counts.
    struct Momento {
        QString panel;
        QString codigo;
        bool guardado;
        qsizetype nombres;
        qsizetype sonidos;
        qsizetype mensajes;
        qsizetype pedidosArchivo;
    };

    QTemporaryDir dir;
    EstadoPrincipal estado;
    PanelFalso panel;
    DialogosFalsos dialogos;
    ReproductorFalso sonido;
    DialogoComun cd;
    QList<Momento> cedidas;
    // Built from the members above, so it has to stay declared after them. The yield callback
    // captures this, which ties the context to the Banco it was built in. Each call appends a
    // snapshot, so the length of cedidas is also the number of yields.
    Contexto c{estado, panel, dialogos, sonido, cd, [this] { cedidas.append(momento()); }};

    Banco() {
        // The dialogs start in the temporary folder, so tests can compare the folder of a first
        // request with dir.path() and nothing is written elsewhere.
        cd.carpetaInicial = dir.path();
        estado.sWavFuente = kWavFuente;
        estado.sWavLimpiar = kWavLimpiar;
        estado.bGuardado = true;
    }
    // A result generated and shown, as Generate leaves it.
    void conResultado(const QString& texto, bool guardado) {
        // sCodigo and the pane start with the same text, so a test can see which of them a command
        // emptied first. One name is added, which is where the expected count of 1 in later tests
        // comes from.
        estado.sCodigo = texto;
        panel.fijarTexto(texto);
        estado.nombres().agregar(QString::fromUtf16(u"txtaño"));
        estado.bGuardado = guardado;
    }
    Momento momento() const {
        return {
            panel.texto(),          estado.sCodigo,           bool(estado.bGuardado),        estado.cantidadNombres(),
            sonido.llamadas.size(), dialogos.mensajes.size(), dialogos.pedidosArchivo.size()};
    }
    QString ruta(const QString& nombre) const { return dir.path() + "/" + nombre; }
    // "Guardar .frm" into that file, the notice answered Yes: the message it ends with.
    Mensaje fusionar(const QString& formulario) {
        // The notice takes the first queued answer and the file dialog the first queued path, so
        // both queues should be empty before this call. Questions are recorded as messages as
        // well: a merge that ended without an outcome would return the notice itself, and the
        // caller's comparison would fail.
        dialogos.respuestas.push_back(Respuesta::Si);
        dialogos.archivos.push_back(formulario);
        ComandoGuardarFrm(c);
        return dialogos.mensajes.isEmpty() ? Mensaje() : dialogos.mensajes.last();
    }
};

// A small form of five TextBoxes as Visual Basic saves it: CR LF, Windows-1252.
QByteArray formularioDeCinco() {
    // The ñ in the caption is the one byte outside ASCII. It makes the encoding of the form
    // visible: \xf1 in Windows-1252, and \xc3\xb1 once a test turns the form into UTF-8.
    QByteArray f = "VERSION 5.00\r\nBegin VB.Form frmDatos\r\n   Caption         =   \"A\xf1o\"\r\n";
    for (const char* caja : {"txtA", "txtB", "txtC", "txtD", "txtE"})
        f += QByteArray("   Begin VB.TextBox ") + caja + "\r\n   End\r\n";
    return f + "End\r\nAttribute VB_Name = \"frmDatos\"\r\nPrivate Sub Form_Load()\r\nEnd Sub\r\n";
}

// A handler as Generate puts it in the pane: its comment line, the KeyPress, and the
// MouseDown when asked for.
QString manejador(const QString& caja, bool conMouseDown = false) {
    // The text ends without a line break, so callers put "\r\n" between two handlers. The ñ in the
    // character list makes a merge in the wrong encoding produce different bytes.
    QString m = "'///////////////////////////////////Quertix: " + caja + "//////////////////////////////\r\n" +
                "Private Sub " + caja + "_KeyPress(KeyAscii As Integer)\r\n" +
                QString::fromUtf16(u"    If InStr(\"0123456789ñ\", Chr(KeyAscii)) = 0 And KeyAscii > 8 Then\r\n") +
                "        KeyAscii = 0\r\n    End If\r\nEnd Sub";
    // This gives one box two procedures under a single comment line, so a merge has to report
    // txtA_KeyPress and txtA_MouseDown separately.
    if (conMouseDown)
        m += "\r\nPrivate Sub " + caja +
             "_MouseDown(Button As Integer, Shift As Integer, X As Single, Y As Single)\r\n    If Button = 2 then\r\n" +
             "        " + caja + ".Locked = True\r\n    End If\r\nEnd Sub";
    return m;
}

// What a merge appends for that text to a form of that line break and encoding.
QByteArray parteAnexada(const QString& texto, bool lf, bool utf8) {
    // The part starts with a line break and has none added at its end. For a Windows-1252 form
    // with LF, the text "A\r\nB" gives "\n", the banner, "\n" and "A\nB". Line breaks are changed
    // before encoding, while the text is still a QString.
    const QByteArray salto = lf ? "\n" : "\r\n";
    QString t = texto;
    if (lf)
        t.replace("\r\n", "\n");
    const QByteArray bytes = utf8 ? t.toUtf8() : *cp1252::codificar(t);
    return salto + kBannerQuertix.toLatin1() + salto + bytes;
}

// The procedures of a reading: name, lines and print.
QStringList procedimientosDe(const LecturaFormulario& r) {
    // Turns a reading into plain strings so that QCOMPARE can show which procedure differs. The
    // print is written in base 16 and stands for the procedure's text, so equal lists mean the
    // same names, places and contents.
    QStringList l;
    for (const auto& p : r.procedimientos)
        l << QStringLiteral("%1 %2-%3 %4").arg(p.nombre).arg(p.linea).arg(p.lineaFin).arg(p.huella, 0, 16);
    return l;
}

} // namespace

// Qt Test pairs a slot ending in _data with the slot of the same name and runs that one once per
// row. Each run builds its own Banco and folder, so rows do not depend on each other's order.
class TstComandosArchivo : public QObject {
    Q_OBJECT
private slots:
    void tablaDeGuardado_data();
    void tablaDeGuardado();
    void momentoDelSonido_data();
    void momentoDelSonido();
    void edicionAManoNoTraeLaPregunta();
    void guardarFrm_data();
    void guardarFrm();
    void discoLleno();
    void elDialogoVuelveALaUltimaCarpeta();
    void guardarFrmNoTocaLoQueNoEsFormulario_data();
    void guardarFrmNoTocaLoQueNoEsFormulario();
    void guardarFrmOtraVezAgregaSoloLoNuevo_data();
    void guardarFrmOtraVezAgregaSoloLoNuevo();
    void guardarFrmConLoQueYaTieneElFormulario_data();
    void guardarFrmConLoQueYaTieneElFormulario();
    void guardarFrmEmpiezaEnElFormularioAbierto();
};

// The bGuardado table, with what each path writes, clears, sounds and answers.
void TstComandosArchivo::tablaDeGuardado_data() {
    // Row values are matched to these columns by position. In "limpiar, si, guardado" the flag
    // starts false, the question is answered Yes and a file is chosen; afterwards the flag is
    // true, pane and code are empty, the names are replaced, the clear cue was asked for, and
    // cierra is false as it has no meaning there.
    QTest::addColumn<QString>("comando");
    QTest::addColumn<bool>("guardado");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<int>("respuesta");   // -1: no question expected
    QTest::addColumn<QString>("dialogo"); // "", "cancelar", "elegir", "elegir y fallar"
    QTest::addColumn<bool>("guardadoDespues");
    QTest::addColumn<bool>("vaciado");          // pane and sCodigo emptied
    QTest::addColumn<bool>("nombresOlvidados"); // colNombres replaced by an empty one
    QTest::addColumn<QStringList>("sonidos");
    QTest::addColumn<bool>("cierra");

    // Stays below the values of Respuesta, so the test bodies can use respuesta >= 0 to mean that
    // a question is expected.
    const int sinPregunta = -1;
    const int si = int(Respuesta::Si), no = int(Respuesta::No), cancelar = int(Respuesta::Cancelar);
    const QStringList nada, fuente{kWavFuente}, limpiar{kWavLimpiar};
    const QString t = kResultado;

    // Saving asks no question, and its cue comes even if the dialog is then cancelled or the write
    // fails. Only a finished write turns the flag to true.
    QTest::newRow("guardar .txt, dialogo cancelado")
        << "guardar" << false << t << sinPregunta << "cancelar" << false << false << false << fuente << false;
    QTest::newRow("guardar .txt confirmado")
        << "guardar" << false << t << sinPregunta << "elegir" << true << false << false << fuente << false;
    // The flag does not short-cut an explicit save: the dialog still opens and the file is still
    // written.
    QTest::newRow("guardar .txt con todo ya guardado")
        << "guardar" << true << t << sinPregunta << "elegir" << true << false << false << fuente << false;
    QTest::newRow("guardar .txt que no se puede escribir")
        << "guardar" << false << t << sinPregunta << "elegir y fallar" << false << false << false << fuente << false;

    QTest::newRow("limpiar guardado") << "limpiar" << true << t << sinPregunta << "" << true << true << true << limpiar
                                      << false;
    // The cue of a clear depends on the pane having text, but the names are forgotten either way.
    QTest::newRow("limpiar guardado con el panel vacio: sin sonido")
        << "limpiar" << true << "" << sinPregunta << "" << true << true << true << nada << false;
    // The reverse case: an empty pane does not spare the question, because the flag alone decides.
    QTest::newRow("limpiar sin guardar pregunta aunque el panel este vacio")
        << "limpiar" << false << "" << cancelar << "" << false << false << false << nada << false;
    // Yes followed by a cancelled dialog counts as cancelling the clear: text, code and names
    // stay, and no cue is asked for.
    QTest::newRow("limpiar, si, dialogo cancelado")
        << "limpiar" << false << t << si << "cancelar" << false << false << false << nada << false;
    // One cue only, the clear one. The save made inside a clear does not ask for the cue that
    // ComandoGuardarTxt asks for.
    QTest::newRow("limpiar, si, guardado")
        << "limpiar" << false << t << si << "elegir" << true << true << true << limpiar << false;
    QTest::newRow("limpiar, si, escritura fallida: no vacia")
        << "limpiar" << false << t << si << "elegir y fallar" << false << false << false << nada << false;
    // Nothing is written, yet the flag ends true: after the clear there is no code left that could
    // be lost.
    QTest::newRow("limpiar, no") << "limpiar" << false << t << no << "" << true << true << true << limpiar << false;
    QTest::newRow("limpiar, cancelar o Escape")
        << "limpiar" << false << t << cancelar << "" << false << false << false << nada << false;

    QTest::newRow("cerrar guardado") << "cerrar" << true << t << sinPregunta << "" << true << false << false << nada
                                     << true;
    QTest::newRow("cerrar, si, dialogo cancelado")
        << "cerrar" << false << t << si << "cancelar" << false << false << false << nada << false;
    // Closing after a save empties pane and code as a clear does, but keeps the collection of
    // names and stays silent. This is the one closing row that changes the text.
    QTest::newRow("cerrar, si, guardado")
        << "cerrar" << false << t << si << "elegir" << true << true << false << nada << true;
    // A failed write has to stop the closing, otherwise the program would end with the code saved
    // nowhere.
    QTest::newRow("cerrar, si, escritura fallida: no cierra")
        << "cerrar" << false << t << si << "elegir y fallar" << false << false << false << nada << false;
    // No leaves everything in place, the false flag included, and lets the program close.
    QTest::newRow("cerrar, no: cierra sin escribir")
        << "cerrar" << false << t << no << "" << false << false << false << nada << true;
    QTest::newRow("cerrar, cancelar") << "cerrar" << false << t << cancelar << "" << false << false << false << nada
                                      << false;
}

void TstComandosArchivo::tablaDeGuardado() {
    QFETCH(QString, comando);
    QFETCH(bool, guardado);
    QFETCH(QString, panel);
    QFETCH(int, respuesta);
    QFETCH(QString, dialogo);
    QFETCH(bool, guardadoDespues);
    QFETCH(bool, vaciado);
    QFETCH(bool, nombresOlvidados);
    QFETCH(QStringList, sonidos);
    QFETCH(bool, cierra);

    Banco b;
    b.conResultado(panel, guardado);
    const QString elegida = b.ruta("Resultado.txt");
    // The folder is missing, so the write fails without the need for file permissions, and the
    // error text is known in advance.
    const QString fallida = b.ruta("no-existe/Resultado.txt");
    // Answers are queued only where the row expects a dialog. Together with agotado() below this
    // checks both directions: no dialog that is missing, and none too many.
    if (respuesta >= 0)
        b.dialogos.respuestas.push_back(Respuesta(respuesta));
    if (dialogo == "cancelar")
        b.dialogos.archivos.push_back(std::nullopt);
    if (dialogo == "elegir")
        b.dialogos.archivos.push_back(elegida);
    if (dialogo == "elegir y fallar")
        b.dialogos.archivos.push_back(fallida);
    // Kept only to compare addresses. A clear puts a new collection in place, so this pointer must
    // not be followed afterwards.
    const ColeccionNombres* nombresAntes = b.estado.colNombres.get();

    bool cerro = false;
    if (comando == "guardar")
        ComandoGuardarTxt(b.c);
    else if (comando == "limpiar")
        ComandoLimpiar(b.c);
    else
        cerro = GuardiaCierre(b.c);

    // Order counts: the question comes before the message about the failed write, since the save
    // happens because of the answer.
    QList<Mensaje> mensajes;
    if (respuesta >= 0)
        mensajes << kPregunta;
    if (dialogo == "elegir y fallar")
        mensajes << MensajeNoSeGuardo(fallida, "la carpeta no existe");
    QCOMPARE(b.dialogos.mensajes, mensajes);
    QCOMPARE(b.dialogos.pedidosArchivo.size(), dialogo.isEmpty() ? 0 : 1);
    if (!dialogo.isEmpty()) {
        QCOMPARE(b.dialogos.pedidosArchivo.at(0).filtro, QString("Archivo de Texto (*.txt)| *.txt"));
        QCOMPARE(b.dialogos.pedidosArchivo.at(0).carpeta, b.dir.path());
        QVERIFY(b.dialogos.pedidosArchivo.at(0).guardar);
    }
    QVERIFY(b.dialogos.agotado());
    // The text file gets the pane's text in Windows-1252 with one more "\r\n" at the end, even
    // though kResultado already ends in a line break.
    if (dialogo == "elegir")
        QCOMPARE(leer(elegida), panel.isEmpty() ? QByteArray("\r\n") : kResultado1252 + "\r\n");
    else
        QVERIFY(!QFile::exists(elegida));

    QCOMPARE(bool(b.estado.bGuardado), guardadoDespues);
    QCOMPARE(b.panel.texto(), vaciado ? QString() : panel);
    QCOMPARE(b.estado.sCodigo, vaciado ? QString() : panel);
    QVERIFY(b.estado.colNombres);
    // An empty collection is not enough for a clear; it must be another object. In the remaining
    // rows it must be the same object and still hold its name.
    if (nombresOlvidados) {
        QVERIFY(b.estado.colNombres.get() != nombresAntes);
        QCOMPARE(b.estado.colNombres->cantidad(), 0);
    } else {
        QCOMPARE(b.estado.colNombres.get(), nombresAntes);
        QVERIFY(b.estado.colNombres->contiene(QString::fromUtf16(u"txtaño")));
    }
    QCOMPARE(b.sonido.llamadas, sonidos);
    QCOMPARE(b.cedidas.size(), sonidos.size()); // every cue here is followed by a yield
    if (comando == "cerrar")
        QCOMPARE(cerro, cierra);
}

// Where each cue falls in its command, seen from the yield that follows it.
void TstComandosArchivo::momentoDelSonido_data() {
    // The columns ending in AlCeder hold the state inside the yield, not at the end of the
    // command. A step moved to the other side of the cue changes them even when the final result
    // stays the same.
    QTest::addColumn<QString>("comando");
    QTest::addColumn<bool>("guardado");
    QTest::addColumn<int>("respuesta");
    QTest::addColumn<QString>("panelAlCeder");
    QTest::addColumn<QString>("codigoAlCeder");
    QTest::addColumn<bool>("guardadoAlCeder");
    QTest::addColumn<qsizetype>("nombresAlCeder");
    QTest::addColumn<qsizetype>("mensajesAlCeder");
    QTest::addColumn<qsizetype>("pedidosAlCeder");
    const int sinPregunta = -1;
    // No message and no file request has been made yet at this point, so the cue precedes the
    // first thing the user can answer.
    QTest::newRow("guardar .txt: primero, antes del dialogo")
        << "guardar" << false << sinPregunta << kResultado << kResultado << false << qsizetype(1) << qsizetype(0)
        << qsizetype(0);
    QTest::newRow("guardar .frm: primero, antes del aviso") << "frm" << false << sinPregunta << kResultado << kResultado
                                                            << false << qsizetype(1) << qsizetype(0) << qsizetype(0);
    // With everything saved the code goes first, then the cue, and the pane and the names only
    // after the yield. The pane still shows its text while events run.
    QTest::newRow("limpiar guardado: codigo ya vacio, panel todavia lleno")
        << "limpiar" << true << sinPregunta << kResultado << QString() << true << qsizetype(1) << qsizetype(0)
        << qsizetype(0);
    // Here the save is already complete at the yield: one question, one file request, flag true.
    // Pane and code are both empty, unlike in the row above, and only the names are still waiting.
    QTest::newRow("limpiar, si: guardado y vaciado, nombres aun sin olvidar")
        << "limpiar" << false << int(Respuesta::Si) << QString() << QString() << true << qsizetype(1) << qsizetype(1)
        << qsizetype(1);
    // The order matches the Yes row except for the flag, which becomes true only after the yield,
    // because no save has set it before.
    QTest::newRow("limpiar, no: vaciado, nombres y bandera aun sin cambiar")
        << "limpiar" << false << int(Respuesta::No) << QString() << QString() << false << qsizetype(1) << qsizetype(1)
        << qsizetype(0);
}

void TstComandosArchivo::momentoDelSonido() {
    QFETCH(QString, comando);
    QFETCH(bool, guardado);
    QFETCH(int, respuesta);
    QFETCH(QString, panelAlCeder);
    QFETCH(QString, codigoAlCeder);
    QFETCH(bool, guardadoAlCeder);
    QFETCH(qsizetype, nombresAlCeder);
    QFETCH(qsizetype, mensajesAlCeder);
    QFETCH(qsizetype, pedidosAlCeder);
    Banco b;
    b.conResultado(kResultado, guardado);
    if (respuesta >= 0)
        b.dialogos.respuestas.push_back(Respuesta(respuesta));
    if (comando == "guardar" || respuesta == int(Respuesta::Si))
        b.dialogos.archivos.push_back(b.ruta("r.txt"));
    // No is enough here: the cue falls before the notice, so the rest of the merge does not matter
    // to this test.
    if (comando == "frm")
        b.dialogos.respuestas.push_back(Respuesta::No);

    if (comando == "guardar")
        ComandoGuardarTxt(b.c);
    else if (comando == "frm")
        ComandoGuardarFrm(b.c);
    else
        ComandoLimpiar(b.c);

    // Checked before at(0), which must not be called on an empty list. It also shows that none of
    // these commands yields twice.
    QCOMPARE(b.cedidas.size(), 1);
    const Banco::Momento m = b.cedidas.at(0);
    QCOMPARE(m.sonidos, 1); // the cue was asked for before the yield
    QCOMPARE(m.panel, panelAlCeder);
    QCOMPARE(m.codigo, codigoAlCeder);
    QCOMPARE(m.guardado, guardadoAlCeder);
    QCOMPARE(m.nombres, nombresAlCeder);
    QCOMPARE(m.mensajes, mensajesAlCeder);
    QCOMPARE(m.pedidosArchivo, pedidosAlCeder);
}

void TstComandosArchivo::edicionAManoNoTraeLaPregunta() {
    // Only the flag decides: once saved, typing in the pane does not make it unsaved. An
    // unexpected question would fail the test.
    Banco b;
    b.conResultado(kResultado, false);
    b.dialogos.archivos.push_back(b.ruta("r.txt"));
    ComandoGuardarTxt(b.c);
    // The edit happens after the save and goes through the pane as typing would, so this is the
    // moment at which a change handler could have reset the flag.
    b.panel.editarAMano(b.panel.texto() + "editado a mano");
    QVERIFY(b.panel.texto().endsWith("editado a mano"));
    // Closing with the flag true leaves the pane as it is, so the clear that follows still has the
    // edited text to empty.
    QVERIFY(GuardiaCierre(b.c));
    ComandoLimpiar(b.c);
    QCOMPARE(b.panel.texto(), QString());
    QCOMPARE(b.dialogos.mensajes.size(), 0);
    // The file keeps what was saved; the later edit is not in it.
    QCOMPARE(leer(b.ruta("r.txt")), kResultado1252 + "\r\n");
}

void TstComandosArchivo::guardarFrm_data() {
    // situacion names what is prepared on disk, and an empty one means a plain form with nothing
    // special. elegir false with the notice answered Yes means that the file dialog is cancelled.
    QTest::addColumn<QString>("situacion");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<int>("respuestaAviso");
    QTest::addColumn<bool>("elegir");
    QTest::addColumn<QString>("texto"); // the outcome message; empty: none
    QTest::addColumn<int>("icono");
    QTest::addColumn<bool>("extendido");
    const int si = int(Respuesta::Si);
    const QString t = kResultado;
    QTest::newRow("aviso contestado No: ni dialogo ni cambios")
        << "" << t << int(Respuesta::No) << false << "" << 0 << false;
    QTest::newRow("dialogo cancelado") << "" << t << si << false << "" << 0 << false;
    QTest::newRow("archivo que no existe")
        << "sin archivo" << t << si << true << "El archivo seleccionado es incorrecto" << int(Icono::Exclamacion)
        << false;
    QTest::newRow("formulario extendido: el mensaje nombra el archivo sin carpeta")
        << "" << t << si << true << QString::fromUtf16(u"Se adicionó correctamente el Código al Formulario Form1.frm")
        << int(Icono::Informacion) << true;
    // A TempForm.txt that already exists stops the merge before the form is touched.
    QTest::newRow("TempForm.txt ya existe")
        << "temp existe" << t << si << true
        << QString::fromUtf16(
               u"Error al copiar el archivo\r\nYa existe TempForm.txt en la carpeta del formulario; "
               u"bórrelo o cámbiele el nombre y vuelva a intentarlo. No se toca porque no es una copia que "
               u"Quertix dejara a medias.")
        << int(Icono::Critico) << false;
    QTest::newRow("formulario de solo lectura")
        << "solo lectura" << t << si << true << "Error al copiar el archivo\r\nEl archivo es de solo lectura."
        << int(Icono::Critico) << false;
    // U+2603 has no byte in Windows-1252. The %1 stands for the form's full path, which is not
    // known until the test body has created its folder.
    QTest::newRow("texto con un caracter sin byte")
        << "" << QString::fromUtf16(u"' \u2603") << si << true
        << QString::fromUtf16(u"No se pudo guardar el archivo.\r\n%1\r\nel texto tiene un carácter que no existe en "
                              u"Windows-1252: «\u2603» (U+2603), en la línea 1")
        << int(Icono::Exclamacion) << false;
}

void TstComandosArchivo::guardarFrm() {
    QFETCH(QString, situacion);
    QFETCH(QString, panel);
    QFETCH(int, respuestaAviso);
    QFETCH(bool, elegir);
    QFETCH(QString, texto);
    QFETCH(int, icono);
    QFETCH(bool, extendido);
    Banco b;
    b.conResultado(panel, false);
    const QString formulario = b.ruta("Form1.frm");
    const QByteArray bytes = formulariosDePrueba().at(0).second;
    if (situacion != "sin archivo")
        QVERIFY(escribir(formulario, bytes));
    if (situacion == "temp existe")
        QVERIFY(escribir(b.ruta("TempForm.txt"), "ajeno"));
    // Octal: read for everyone, write for no one.
    if (situacion == "solo lectura")
        QVERIFY(fijarPermisos(formulario, 0444));
    // The file choice is queued only after a Yes, as the dialog never opens after a No and
    // agotado() would then find a choice left over.
    b.dialogos.respuestas.push_back(Respuesta(respuestaAviso));
    if (respuestaAviso == int(Respuesta::Si))
        b.dialogos.archivos.push_back(elegir ? std::optional<QString>(formulario) : std::nullopt);
    // Taken after the files above are in place, so the comparison at the end catches both a
    // leftover working file and one that was removed.
    const QStringList antes = entradas(b.dir.path());

    ComandoGuardarFrm(b.c);

    QCOMPARE(b.sonido.llamadas, QStringList{kWavFuente});
    QList<Mensaje> mensajes{kAviso};
    // arg() is applied only to the text that has the marker; Qt warns when there is no place to
    // put the value.
    if (!texto.isEmpty())
        mensajes << aviso(texto.contains("%1") ? texto.arg(formulario) : texto, Icono(icono));
    QCOMPARE(b.dialogos.mensajes, mensajes);
    if (respuestaAviso == int(Respuesta::Si)) {
        QCOMPARE(b.dialogos.pedidosArchivo.size(), 1);
        QCOMPARE(b.dialogos.pedidosArchivo.at(0).filtro, QString("Formulario (*.frm)| *.frm"));
        QCOMPARE(b.dialogos.pedidosArchivo.at(0).carpeta, b.dir.path());
        // The merge asks for a file to open, not one to save to, unlike the text save.
        QVERIFY(!b.dialogos.pedidosArchivo.at(0).guardar);
    } else {
        QVERIFY(b.dialogos.pedidosArchivo.isEmpty());
    }
    QVERIFY(b.dialogos.agotado());
    QCOMPARE(bool(b.estado.bGuardado), extendido);
    QCOMPARE(b.panel.texto(), panel); // the merge never clears
    QCOMPARE(b.estado.sCodigo, panel);
    QCOMPARE(b.estado.cantidadNombres(), 1);
    // A merge adds no final line break of its own: the part ends with the one kResultado already
    // has, whereas the text save adds one more. In the failing rows the form must be byte for byte
    // what it was.
    if (situacion != "sin archivo")
        QCOMPARE(leer(formulario),
                 extendido ? bytes + "\r\n" + kBannerQuertix.toLatin1() + "\r\n" + kResultado1252 : bytes);
    QCOMPARE(entradas(b.dir.path()), antes);
}

// A real full disk: a tiny tmpfs, mounted in a user and mount namespace of our own, where
// this same test runs again and does the checks.
void TstComandosArchivo::discoLleno() {
#ifdef Q_OS_WIN
    QSKIP("un disco lleno de tmpfs montado con unshare(1) en espacios de nombres de Linux, y enlaces simbólicos");
#else
    // The same test runs in two roles. Without the variable it is the outer process, which only
    // prepares the disk and starts itself again; with it, this is the inner run and the value is
    // the mount point.
    const QString punto = qEnvironmentVariable("QUERTIX_TMPFS_LLENO");
    if (punto.isEmpty()) {
        const QString unshare = QStandardPaths::findExecutable("unshare");
        if (unshare.isEmpty())
            QSKIP("no está unshare(1): no se puede montar un disco pequeño para esta prueba");
        // A rehearsal with the same options and the harmless command "true". It separates a system
        // that forbids such namespaces, where the test is skipped, from a real failure.
        QProcess ensayo;
        ensayo.start(unshare, {"--user", "--map-root-user", "--mount", "true"});
        if (!ensayo.waitForFinished(20000) || ensayo.exitStatus() != QProcess::NormalExit || ensayo.exitCode() != 0)
            QSKIP(qPrintable("este sistema no deja crear un espacio de nombres de usuario y montaje: " +
                             QString::fromLocal8Bit(ensayo.readAllStandardError()).trimmed()));
        QTemporaryDir dir;
        QProcess hijo;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert("QUERTIX_TMPFS_LLENO", dir.path());
        hijo.setProcessEnvironment(entorno);
        // Both output streams go into one, so the report of a failed inner run can be shown whole
        // by the outer one.
        hijo.setProcessChannelMode(QProcess::MergedChannels);
        // After the script, "sh" becomes $0, the folder $1 and this executable $2. A failed mount
        // ends with 77, kept apart from a failed test, and exec replaces the shell so that the
        // exit code is the test's own. The argument discoLleno runs this slot alone. The mount
        // lives in the new namespace and disappears with it.
        hijo.start(unshare, {"--user", "--map-root-user", "--mount", "sh", "-c",
                             "mount -t tmpfs -o size=512k quertix \"$1\" || exit 77; exec \"$2\" discoLleno", "sh",
                             dir.path(), QCoreApplication::applicationFilePath()});
        QVERIFY(hijo.waitForFinished(120000));
        const QString salida = QString::fromLocal8Bit(hijo.readAll());
        // Looked at before the general check, which would otherwise report a refused mount as a
        // failed test.
        if (hijo.exitCode() == 77)
            QSKIP(qPrintable("este sistema no deja montar un tmpfs: " + salida.trimmed()));
        QVERIFY2(hijo.exitStatus() == QProcess::NormalExit && hijo.exitCode() == 0, qPrintable(salida));
        // The outer process has its verdict from the inner run and must not go on, since it has no
        // small disk to check.
        return;
    }

    // Inside: a 512 KiB disk holding an 8 KiB text file and a 300 KiB form file.
    const QString viejo = punto + "/Viejo.txt";
    const QString formulario = punto + "/Form1.frm";
    const QByteArray textoViejo(8 << 10, 'v');
    // The filler line has 34 bytes, so 9000 of them make 306,000, about 299 KiB. One such form
    // fits on the disk, but a second copy beside it would need about 598 KiB, more than the 512
    // there are.
    const QByteArray bytesFormulario =
        formulariosDePrueba().at(0).second + QByteArray("' un comentario largo de relleno\r\n").repeated(9000);
    QVERIFY(escribir(viejo, textoViejo));
    QVERIFY(escribir(formulario, bytesFormulario));
    const QStringList antes = entradas(punto);
    // 1 << 20 is 1,048,576 letters of one byte each, twice the size of the disk, so this text
    // cannot fit whatever else is there.
    const QString grande = QString(1 << 20, QLatin1Char('x'));
    const Mensaje lleno = MensajeNoSeGuardo(viejo, "no queda espacio en el disco");

    {
        Banco b;
        b.conResultado(grande, false);
        b.dialogos.archivos.push_back(viejo);
        ComandoGuardarTxt(b.c);
        QCOMPARE(b.dialogos.mensajes, QList<Mensaje>{lleno});
        QVERIFY(!b.estado.bGuardado);
    }
    {
        Banco b;
        b.conResultado(grande, false);
        b.dialogos.respuestas.push_back(Respuesta::Si);
        b.dialogos.archivos.push_back(viejo);
        ComandoLimpiar(b.c);
        QCOMPARE(b.dialogos.mensajes, (QList<Mensaje>{kPregunta, lleno}));
        // The failed save stops the clear, so the pane still holds the full text, its only copy.
        QCOMPARE(b.panel.longitud(), grande.size());
        QVERIFY(!b.estado.bGuardado);
    }
    {
        Banco b;
        b.conResultado(grande, false);
        b.dialogos.respuestas.push_back(Respuesta::Si);
        b.dialogos.archivos.push_back(viejo);
        QVERIFY(!GuardiaCierre(b.c));
        QCOMPARE(b.dialogos.mensajes, (QList<Mensaje>{kPregunta, lleno}));
    }
    {
        // This merge adds little text; it fails because of the size of the form, as a working copy
        // of it does not fit.
        Banco b;
        b.conResultado(kResultado, false);
        b.dialogos.respuestas.push_back(Respuesta::Si);
        b.dialogos.archivos.push_back(formulario);
        ComandoGuardarFrm(b.c);
        QCOMPARE(b.dialogos.mensajes,
                 (QList<Mensaje>{
                     kAviso, aviso("Error al copiar el archivo\r\nNo queda espacio en el disco.", Icono::Critico)}));
        QVERIFY(!b.estado.bGuardado);
    }
    // After four failed attempts both files have their old bytes. A save that emptied the target
    // before writing would already have destroyed Viejo.txt here.
    QCOMPARE(leer(viejo), textoViejo);
    QCOMPARE(leer(formulario), bytesFormulario);
    QCOMPARE(entradas(punto), antes);

    // And a link from another file system onto this one: the rename cannot cross, the copy
    // back does, and the link stays a link.
    QVERIFY(QFile::remove(formulario));
    const QByteArray chico = formulariosDePrueba().at(0).second;
    QVERIFY(escribir(formulario, chico));
    QTemporaryDir otro;
    QVERIFY(crearEnlace(formulario, otro.filePath("Enlace.frm")));
    Banco b;
    b.conResultado(kResultado, false);
    b.dialogos.respuestas.push_back(Respuesta::Si);
    b.dialogos.archivos.push_back(otro.filePath("Enlace.frm"));
    ComandoGuardarFrm(b.c);
    // The message names the link that was chosen, while the bytes end up in the form it points to.
    QCOMPARE(
        b.dialogos.mensajes.last(),
        aviso(QString::fromUtf16(u"Se adicionó correctamente el Código al Formulario Enlace.frm"), Icono::Informacion));
    QVERIFY(b.estado.bGuardado);
    QCOMPARE(leer(formulario), chico + "\r\n" + kBannerQuertix.toLatin1() + "\r\n" + kResultado1252);
    QVERIFY(S_ISLNK(modoDe(otro.filePath("Enlace.frm"))));
    QCOMPARE(entradas(otro.path()), QStringList{"Enlace.frm"});
    // The small form took the name of the large one, so the listing from before the failures still
    // applies.
    QCOMPARE(entradas(punto), antes);
#endif
}

// The first dialog opens in the program's folder; the next ones where the user last chose.
void TstComandosArchivo::elDialogoVuelveALaUltimaCarpeta() {
    Banco b;
    b.conResultado(kResultado, false);
    QVERIFY(QDir(b.dir.path()).mkdir("proyectos"));
    const QString elegido = b.ruta("proyectos/codigo.txt");
    // The second dialog is cancelled, but its request is recorded all the same, and the folder it
    // starts in is what this test needs.
    b.dialogos.archivos = {elegido, std::nullopt};
    ComandoGuardarTxt(b.c);
    ComandoGuardarTxt(b.c);
    QCOMPARE(b.dialogos.pedidosArchivo.size(), 2);
    QCOMPARE(b.dialogos.pedidosArchivo.at(0).carpeta, b.dir.path());
    QCOMPARE(b.dialogos.pedidosArchivo.at(1).carpeta, b.ruta("proyectos"));
}

// A file the form reader refuses is not written, whatever it is; the message gives the reader's
// own reason and line, and the form open before stays open.
void TstComandosArchivo::guardarFrmNoTocaLoQueNoEsFormulario_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("cortado: un BeginProperty sin su EndProperty")
        << QByteArray("VERSION 5.00\r\nBegin VB.Form frmDatos\r\n   Caption         =   \"Datos\"\r\n"
                      "   BeginProperty Font \r\n      Name            =   \"MS Sans Serif\"\r\n")
        << "Falta el EndProperty del bloque BeginProperty Font de la línea 4.";
    // The length is passed explicitly because the data holds a zero byte, at which a plain C
    // string would end.
    QTest::newRow("bytes al azar")
        << QByteArray("\x8f\x01\xfe\x7f\x00\xc3\x28 garbage \xff\r\n\x10\x11", 18)
        << "La línea 1 no empieza con VERSION: el archivo no es un formulario de Visual Basic.";
    QTest::newRow("vacío") << QByteArray() << "El archivo está vacío: no es un formulario de Visual Basic.";
    QTest::newRow("un End de más") << QByteArray("VERSION 5.00\r\nBegin VB.Form frmDatos\r\nEnd\r\nEnd\r\n")
                                   << "La línea 4 tiene un End sin su Begin.";
}

void TstComandosArchivo::guardarFrmNoTocaLoQueNoEsFormulario() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, motivo);
    Banco b;
    b.conResultado(kResultado, false);
    const QString abierto = b.ruta("Bueno.frm");
    QVERIFY(escribir(abierto, formularioDeCinco()));
    // Opens a good form first, so the check at the end can show that a refused file does not take
    // its place in c.formulario.
    AbrirFormularioLeido(b.c, abierto, LeerFormulario(abierto));
    const QString danado = b.ruta("Danado.frm");
    QVERIFY(escribir(danado, bytes));
    const QStringList antes = entradas(b.dir.path());

    const Mensaje m = b.fusionar(danado);

    // This message gives the full path, while the success message gives only the file name.
    QCOMPARE(m, aviso("No se pudo leer el formulario; no se le adicionó el código.\r\n" + danado + "\r\n" + motivo,
                      Icono::Exclamacion));
    QCOMPARE(leer(danado), bytes);
    QCOMPARE(entradas(b.dir.path()), antes);
    QVERIFY(!b.estado.bGuardado);
    QCOMPARE(b.c.formulario->ruta, abierto);
}

// Five handlers merged, one more generated, merged again: the second merge appends that one
// alone and names the ones already there; a third finds everything there and writes nothing.
// In the form's own line break and encoding each time, so an LF form stays LF.
void TstComandosArchivo::guardarFrmOtraVezAgregaSoloLoNuevo_data() {
    QTest::addColumn<QByteArray>("formulario");
    QTest::addColumn<bool>("lf");
    QTest::addColumn<bool>("utf8");
    // Each row converts a copy, because QByteArray::replace changes the array it is called on. The
    // expected parts are then built with the same two flags, lf and utf8.
    const QByteArray crLf = formularioDeCinco();
    QTest::newRow("CR LF y Windows-1252, como lo guarda Visual Basic") << crLf << false << false;
    QTest::newRow("LF, como lo deja git en Linux") << QByteArray(crLf).replace("\r\n", "\n") << true << false;
    QTest::newRow("UTF-8 con LF") << QByteArray(crLf).replace("\r\n", "\n").replace("\xf1", "\xc3\xb1") << true << true;
    QTest::newRow("UTF-8 con CR LF") << QByteArray(crLf).replace("\xf1", "\xc3\xb1") << false << true;
}

void TstComandosArchivo::guardarFrmOtraVezAgregaSoloLoNuevo() {
    QFETCH(QByteArray, formulario);
    QFETCH(bool, lf);
    QFETCH(bool, utf8);
    Banco b;
    const QString ruta = b.ruta("Form1.frm");
    QVERIFY(escribir(ruta, formulario));
    AbrirFormularioLeido(b.c, ruta, LeerFormulario(ruta));
    const QString exito = QString::fromUtf16(u"Se adicionó correctamente el Código al Formulario Form1.frm");

    // txtA brings two procedures and the other four boxes one each, which makes the six names
    // listed in the second message.
    QString panel = manejador("txtA", true);
    for (const char* caja : {"txtB", "txtC", "txtD", "txtE"})
        panel += "\r\n" + manejador(caja);
    b.conResultado(panel, false);
    QCOMPARE(b.fusionar(ruta), aviso(exito, Icono::Informacion));
    const QByteArray primera = formulario + parteAnexada(panel, lf, utf8);
    QCOMPARE(leer(ruta), primera);

    // The pane repeats what was merged before and adds txtF at the end, as when one more handler
    // is generated without clearing.
    b.conResultado(panel + "\r\n" + manejador("txtF"), false);
    QCOMPARE(b.fusionar(ruta),
             aviso(exito + "\r\nYa estaban en el formulario, con el mismo texto, y no se repitieron: txtA_KeyPress, "
                           "txtA_MouseDown, txtB_KeyPress, txtC_KeyPress, txtD_KeyPress, txtE_KeyPress.",
                   Icono::Informacion));
    // The second part has a banner of its own and then only the handler of txtF with its comment
    // line.
    const QByteArray segunda = primera + parteAnexada(manejador("txtF"), lf, utf8);
    QCOMPARE(leer(ruta), segunda);
    QVERIFY(b.estado.bGuardado);

    // The flag is reset by hand because the second merge left it true. The third writes nothing
    // and still has to set it, as the form already holds the code.
    b.estado.bGuardado = false;
    QCOMPARE(b.fusionar(ruta),
             aviso(QString::fromUtf16(u"El formulario Form1.frm ya tiene, con el mismo texto, todo el código "
                                      u"resultante: txtA_KeyPress, txtA_MouseDown, txtB_KeyPress, txtC_KeyPress, "
                                      u"txtD_KeyPress, txtE_KeyPress, txtF_KeyPress.\r\nNo se modificó el "
                                      u"formulario."),
                   Icono::Informacion));
    QCOMPARE(leer(ruta), segunda);
    QVERIFY(b.estado.bGuardado);
    if (lf)
        QVERIFY(!segunda.contains('\r'));

    // The open form knows what the merges added, lines and text, as a new reading of the file.
    QCOMPARE(b.c.formulario->ruta, ruta);
    // Reads the file afresh and compares it with the reading kept in memory. If line numbers were
    // not moved on after a merge, the two lists would differ.
    QCOMPARE(procedimientosDe(b.c.formulario->lectura), procedimientosDe(LeerFormulario(ruta)));
}

// What the form already holds decides: the same text is left out, another text under the
// same name stops the whole merge, as it always did.
void TstComandosArchivo::guardarFrmConLoQueYaTieneElFormulario_data() {
    QTest::addColumn<QByteArray>("formulario");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<QByteArray>("anexado"); // empty: the form is not written
    const QByteArray base = formularioDeCinco();
    const QByteArray conA = base + parteAnexada(manejador("txtA"), false, false);
    const QString choque = QString::fromUtf16(u"El formulario Form1.frm ya tiene el procedimiento:\r\ntxtA_KeyPress\r\n"
                                              u"Visual Basic lo rechazaría con «Ambiguous name detected». No se "
                                              u"modificó el formulario.");
    const QString yaEstaba = QString::fromUtf16(u"Se adicionó correctamente el Código al Formulario Form1.frm\r\nYa "
                                                u"estaban en el formulario, con el mismo texto, y no se repitieron: "
                                                u"txtA_KeyPress.");
    const QString panelAB = manejador("txtA") + "\r\n" + manejador("txtB");
    // The replacement alters one body line of txtA_KeyPress. That is enough to refuse the whole
    // merge: txtB, which is new, is not written either.
    QTest::newRow("otro texto con el mismo nombre: choque, nada se escribe")
        << QByteArray(conA).replace("KeyAscii = 0", "KeyAscii = 8") << panelAB << choque << QByteArray();
    // Names are matched without regard to case, but texts are compared with it. TXTA_KeyPress is
    // therefore the same procedure with another text, and the message uses the form's spelling.
    QTest::newRow("el mismo con una letra de otro tamaño: choque")
        << QByteArray(conA).replace("txtA_KeyPress", "TXTA_KeyPress") << panelAB
        << QString(choque).replace("txtA_KeyPress", "TXTA_KeyPress") << QByteArray();
    // The handler stands here between two other procedures and without the banner, so recognising
    // it cannot depend on a part added by an earlier merge.
    QTest::newRow("el mismo texto en medio de otro código se reconoce")
        << base + "Private Sub Form_Click()\r\nEnd Sub\r\n" + *cp1252::codificar(manejador("txtA")) +
               "\r\nPrivate Sub Form_Resize()\r\nEnd Sub\r\n"
        << panelAB << yaEstaba << parteAnexada(manejador("txtB"), false, false);
    // The comparison looks past the kind of line break. The form counts as LF although its last
    // lines end in CR LF, and the new part follows that.
    QTest::newRow("una parte CR LF de antes en un formulario LF se reconoce y lo nuevo va en LF")
        << QByteArray(base).replace("\r\n", "\n") + parteAnexada(manejador("txtA"), false, false) << panelAB << yaEstaba
        << parteAnexada(manejador("txtB"), true, false);
    // With the last handler left out, the break that separated it from the first must go too: the
    // expected part ends at the End Sub of txtA.
    QTest::newRow("el último del panel ya estaba: se agrega el primero")
        << base + parteAnexada(manejador("txtB"), false, false) << panelAB
        << QString(yaEstaba).replace("txtA_KeyPress.", "txtB_KeyPress.")
        << parteAnexada(manejador("txtA"), false, false);
}

void TstComandosArchivo::guardarFrmConLoQueYaTieneElFormulario() {
    QFETCH(QByteArray, formulario);
    QFETCH(QString, panel);
    QFETCH(QString, mensaje);
    QFETCH(QByteArray, anexado);
    Banco b;
    // No form is opened beforehand, so what is already there has to come from the file itself and
    // not from a reading kept in the context.
    b.conResultado(panel, false);
    const QString ruta = b.ruta("Form1.frm");
    QVERIFY(escribir(ruta, formulario));
    const Mensaje m = b.fusionar(ruta);
    QCOMPARE(m.texto, mensaje);
    // An empty anexado makes this a check that the form was not changed at all.
    QCOMPARE(leer(ruta), formulario + anexado);
    QCOMPARE(bool(b.estado.bGuardado), !anexado.isEmpty());
}

// With a form open, "Guardar .frm" starts on it, chosen; without one, or once its folder is
// gone, where the dialogs last were.
void TstComandosArchivo::guardarFrmEmpiezaEnElFormularioAbierto() {
    Banco b;
    b.conResultado(kResultado, false);
    QVERIFY(QDir(b.dir.path()).mkdir("proyecto"));
    const QString ruta = b.ruta("proyecto/Clientes.frm");
    QVERIFY(escribir(ruta, formularioDeCinco()));

    b.dialogos.respuestas = {Respuesta::Si, Respuesta::Si, Respuesta::Si};
    // The three dialogs are cancelled, since only their requests matter. Nothing is written to the
    // form in between.
    b.dialogos.archivos = {std::nullopt, std::nullopt, std::nullopt};
    ComandoGuardarFrm(b.c);
    AbrirFormularioLeido(b.c, ruta, LeerFormulario(ruta));
    ComandoGuardarFrm(b.c);
    // Only the file is removed, its folder stays. The third dialog therefore still opens in
    // proyecto, but with no file chosen.
    QVERIFY(QFile::remove(ruta));
    ComandoGuardarFrm(b.c);

    QCOMPARE(b.dialogos.pedidosArchivo.size(), 3);
    QCOMPARE(b.dialogos.pedidosArchivo.at(0).carpeta, b.dir.path());
    QCOMPARE(b.dialogos.pedidosArchivo.at(0).elegido, QString());
    QCOMPARE(b.dialogos.pedidosArchivo.at(1).carpeta, b.ruta("proyecto"));
    QCOMPARE(b.dialogos.pedidosArchivo.at(1).elegido, ruta);
    QCOMPARE(b.dialogos.pedidosArchivo.at(1).filtro, QString("Formulario (*.frm)| *.frm"));
    QCOMPARE(b.dialogos.pedidosArchivo.at(2).carpeta, b.ruta("proyecto"));
    QCOMPARE(b.dialogos.pedidosArchivo.at(2).elegido, QString());
}

// This main also accepts the name of a test on the command line, which discoLleno relies on when
// it starts this executable again.
QTEST_MAIN(TstComandosArchivo)
#include "tst_comandos_archivo.moc"
