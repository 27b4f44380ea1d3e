/*
 * Exercises the commands that save code as text, merge it into a form, clear the pane and guard
 * closing, with real widgets and doubles for dialogs and sound. A test builds a bench, puts a
 * generated result in it, queues the answers and paths the dialogs will give, and then calls the
 * command through the bench's context. Afterwards it compares messages, dialog requests, cues, the
 * saved flag, pane, code, names and bytes on disk. Queueing has to come first, because a command
 * asks its questions before it returns. The full-disk test is the exception in shape: it starts
 * this program again inside a small mount.
 */
#include "files/ComandosArchivo.h"

#include "files/ArchivosDePrueba.h"
#include "files/FusionFormulario.h"
#include "platform/CajaTextoRica.h"
#include "support/DialogosFalsos.h"
#include "support/Dobles.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace quertix;
using namespace quertix::pruebas;

namespace {

// These paths are only compared as strings with what the player double recorded; the tests never
// open them.
const QString kWavFuente = "/programa/GenerarWav/Fuente.wav";
const QString kWavLimpiar = "/programa/GenerarWav/Limpiar.wav";

// Generated code as the pane holds it, with letters of the code page, and its bytes.
const QString kResultado = QString::fromUtf16(u"Private Sub txtAño_KeyPress(KeyAscii As Integer)\r\n"
                                              u"    ' ¿acepta á, ñ?\r\n"
                                              u"End Sub\r\n");
// The bytes must change together with the text above. The literal is cut after \xbf because a hex
// escape takes as many hex digits as follow: joined to "acepta", it would swallow a, c and e as
// well.
const QByteArray kResultado1252 = "Private Sub txtA\xf1o_KeyPress(KeyAscii As Integer)\r\n"
                                  "    ' \xbf"
                                  "acepta \xe1, \xf1?\r\n"
                                  "End Sub\r\n";

// Expected from clearing and closing while bGuardado is false. It comes first in the list of
// messages, ahead of a failed write, so its position is checked along with its content.
const Mensaje kPregunta{"Realizó cambios y no ha guardado.\r\nDesea guardar?", Icono::Informacion,
                        Botones::SiNoCancelar, Respuesta::Si, "Quertix"};
// Expected as the first message of a merge into a form, before any file is asked for. Answering No
// ends the command there.
const Mensaje kAviso{"Debe seleccionar un Formulario existente, en el cual se adicionará el código resultante.\r\n"
                     "Si no quiere que el programa modifique el Formulario seleccionado guarde el Código resultante "
                     "como .txt y luego copie el código en el Formulario.\r\nDesea Continuar?",
                     Icono::Pregunta, Botones::SiNo, Respuesta::Si, "Quertix"};

// Builds the expected one-button outcome of a merge. Its title differs from that of the two
// questions above, so a message shown with the wrong title would not match.
Mensaje aviso(const QString& texto, Icono icono) {
    return {texto, icono, Botones::Aceptar, Respuesta::Aceptar, QString::fromUtf16(u"Atención")};
}

// What a command works on: the real pane and font box, the dialogs and the player doubles,
// and a folder of its own. Each yield records the state at that moment.
struct Banco {
    // A snapshot by value, so later changes to the bench do not alter it. The last three members
    // are counts: zero messages and zero file requests in a snapshot mean the yield came before
    // any dialog.
    struct Momento {
        QString panel;
        QString codigo;
        bool guardado;
        qsizetype nombres;
        qsizetype sonidos;
        qsizetype mensajes;
        qsizetype pedidosArchivo;
    };

    // Gives each bench its own folder, which is removed with its contents when the bench goes out
    // of scope.
    QTemporaryDir dir;
    EstadoPrincipal estado;
    CajaTextoRica panel;
    QLineEdit fuente;
    DialogosFalsos dialogos;
    ReproductorFalso sonido;
    DialogoComun cd;
    QList<Momento> cedidas;
    // Declared last because members are built in declaration order and this one is built from the
    // others. The lambda captures this, so the bench has to stay at one address; its widgets
    // already make it impossible to copy.
    Contexto c{estado, panel, fuente, dialogos, sonido, cd, [this] { cedidas.append(momento()); }};

    // The starting state has nothing unsaved. The dialog folder points to the temporary directory,
    // which lets the tests check the folder of the first file request against dir.path().
    Banco() {
        cd.carpetaInicial = dir.path();
        estado.sWavFuente = kWavFuente;
        estado.sWavLimpiar = kWavLimpiar;
        estado.bGuardado = true;
    }
    // A result generated and shown, as Generate leaves it.
    void conResultado(const QString& texto, bool guardado) {
        // Pane and sCodigo start equal, so a test can tell which of them a command emptied first.
        // One name is registered: a count of 1 later means the names were kept, 0 that they were
        // forgotten.
        estado.sCodigo = texto;
        panel.fijarTexto(texto);
        estado.nombres().agregar(QString::fromUtf16(u"txtaño"));
        estado.bGuardado = guardado;
    }
    // Reads the current values without changing anything, so the yield callback can call it in the
    // middle of a command.
    Momento momento() const {
        return {
            panel.texto(),          estado.sCodigo,           bool(estado.bGuardado),        estado.cantidadNombres(),
            sonido.llamadas.size(), dialogos.mensajes.size(), dialogos.pedidosArchivo.size()};
    }
    // Only joins strings; the file or its folder need not exist. That is how a test obtains a path
    // whose write must fail.
    QString ruta(const QString& nombre) const { return dir.path() + "/" + nombre; }
};

} // namespace

// Qt Test runs the private slots one after another. Benches are local to the test functions, so no
// state passes from one row or test to the next.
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
    // The name of this slot is also passed as text to the child process that the test starts.
    // Renaming it means changing that argument too, or the child would not find the test.
    void discoLleno();
    void elDialogoVuelveALaUltimaCarpeta();
};

// The bGuardado table, with what each path writes, clears, sounds and answers.
void TstComandosArchivo::tablaDeGuardado_data() {
    // The order and types of these columns are the contract for the rows below and for the QFETCH
    // calls: Qt Test matches streamed values by position and checks their types.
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

    // The answer travels as an int so that -1 can stand beside the real enumerators. The casts
    // below are needed because the column was declared as int.
    const int sinPregunta = -1;
    const int si = int(Respuesta::Si), no = int(Respuesta::No), cancelar = int(Respuesta::Cancelar);
    const QStringList nada, fuente{kWavFuente}, limpiar{kWavLimpiar};
    const QString t = kResultado;

    // The cue still sounds, because it is requested before the dialog opens and a later cancel
    // cannot take it back.
    QTest::newRow("guardar .txt, dialogo cancelado")
        << "guardar" << false << t << sinPregunta << "cancelar" << false << false << false << fuente << false;
    // Success changes the flag alone: the pane, the code and the names stay as they were.
    QTest::newRow("guardar .txt confirmado")
        << "guardar" << false << t << sinPregunta << "elegir" << true << false << false << fuente << false;
    // Saving explicitly does not consult the flag. The dialog opens and the file is written even
    // when nothing is pending.
    QTest::newRow("guardar .txt con todo ya guardado")
        << "guardar" << true << t << sinPregunta << "elegir" << true << false << false << fuente << false;
    // A failed write must leave the flag false, otherwise the next clear or close would discard
    // the code without asking.
    QTest::newRow("guardar .txt que no se puede escribir")
        << "guardar" << false << t << sinPregunta << "elegir y fallar" << false << false << false << fuente << false;

    // With the flag already true there is no question. Clearing empties pane and code, replaces
    // the names and plays the cue.
    QTest::newRow("limpiar guardado") << "limpiar" << true << t << sinPregunta << "" << true << true << true << limpiar
                                      << false;
    // An empty pane suppresses the cue and its yield, but not the rest: the collection of names is
    // still replaced by an empty one.
    QTest::newRow("limpiar guardado con el panel vacio: sin sonido")
        << "limpiar" << true << "" << sinPregunta << "" << true << true << true << nada << false;
    // The flag is looked at before the pane, so an empty pane does not avoid the question.
    QTest::newRow("limpiar sin guardar pregunta aunque el panel este vacio")
        << "limpiar" << false << "" << cancelar << "" << false << false << false << nada << false;
    // Cancelling the file dialog after answering Yes counts as cancelling the whole command:
    // nothing is emptied and no cue is played.
    QTest::newRow("limpiar, si, dialogo cancelado")
        << "limpiar" << false << t << si << "cancelar" << false << false << false << nada << false;
    // The file has to hold the full code although the pane ends empty, which proves that writing
    // comes before clearing.
    QTest::newRow("limpiar, si, guardado")
        << "limpiar" << false << t << si << "elegir" << true << true << true << limpiar << false;
    // Clearing here would lose the only copy of the code, so a failed write stops the command with
    // everything in place.
    QTest::newRow("limpiar, si, escritura fallida: no vacia")
        << "limpiar" << false << t << si << "elegir y fallar" << false << false << false << nada << false;
    // Answering No discards the code. The flag then ends true, since an empty pane has nothing
    // left to save.
    QTest::newRow("limpiar, no") << "limpiar" << false << t << no << "" << true << true << true << limpiar << false;
    QTest::newRow("limpiar, cancelar o Escape")
        << "limpiar" << false << t << cancelar << "" << false << false << false << nada << false;

    // Only the closing rows use the last column: true means the guard lets the window close.
    QTest::newRow("cerrar guardado") << "cerrar" << true << t << sinPregunta << "" << true << false << false << nada
                                     << true;
    QTest::newRow("cerrar, si, dialogo cancelado")
        << "cerrar" << false << t << si << "cancelar" << false << false << false << nada << false;
    // The save made on the way out empties pane and code but keeps the same collection of names,
    // unlike clearing. This row is the reason why vaciado and nombresOlvidados are separate
    // columns.
    QTest::newRow("cerrar, si, guardado")
        << "cerrar" << false << t << si << "elegir" << true << true << false << nada << true;
    QTest::newRow("cerrar, si, escritura fallida: no cierra")
        << "cerrar" << false << t << si << "elegir y fallar" << false << false << false << nada << false;
    // Unlike No when clearing, nothing is touched here: pane and code stay full and the flag stays
    // false, yet closing goes ahead.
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
    // The file is not created beforehand, so finding it after the command means the command wrote
    // it.
    const QString elegida = b.ruta("Resultado.txt");
    // The folder no-existe is never created, so opening this path fails whatever permissions the
    // user has, and the expected reason is the missing folder.
    const QString fallida = b.ruta("no-existe/Resultado.txt");
    if (respuesta >= 0)
        b.dialogos.respuestas.push_back(Respuesta(respuesta));
    // An empty optional plays the part of a dialog closed without choosing.
    if (dialogo == "cancelar")
        b.dialogos.archivos.push_back(std::nullopt);
    if (dialogo == "elegir")
        b.dialogos.archivos.push_back(elegida);
    if (dialogo == "elegir y fallar")
        b.dialogos.archivos.push_back(fallida);
    // Kept only to compare identity afterwards. It must not be dereferenced, because clearing
    // replaces the collection it points to.
    const ColeccionNombres* nombresAntes = b.estado.colNombres.get();

    bool cerro = false;
    if (comando == "guardar")
        ComandoGuardarTxt(b.c);
    else if (comando == "limpiar")
        ComandoLimpiar(b.c);
    else
        cerro = GuardiaCierre(b.c);

    // Built in the order the user sees them: the question, then the failure. A row that answers
    // Yes and fails to write expects both.
    QList<Mensaje> mensajes;
    if (respuesta >= 0)
        mensajes << kPregunta;
    if (dialogo == "elegir y fallar")
        mensajes << MensajeNoSeGuardo(fallida, "la carpeta no existe");
    QCOMPARE(b.dialogos.mensajes, mensajes);
    // A row expects one file request at most, so a command that asked again after a failed write
    // would be caught.
    QCOMPARE(b.dialogos.pedidosArchivo.size(), dialogo.isEmpty() ? 0 : 1);
    if (!dialogo.isEmpty()) {
        // The filter is compared character by character, including the space after the bar.
        QCOMPARE(b.dialogos.pedidosArchivo.at(0).filtro, QString("Archivo de Texto (*.txt)| *.txt"));
        QCOMPARE(b.dialogos.pedidosArchivo.at(0).carpeta, b.dir.path());
        QVERIFY(b.dialogos.pedidosArchivo.at(0).guardar);
    }
    QVERIFY(b.dialogos.agotado());
    // Saving adds one CR LF after the text. kResultado already ends in CR LF, so the file ends
    // with two in a row. In the other rows the chosen path must not exist, which also catches a
    // file created and then left behind.
    if (dialogo == "elegir")
        QCOMPARE(leer(elegida), panel.isEmpty() ? QByteArray("\r\n") : kResultado1252 + "\r\n");
    else
        QVERIFY(!QFile::exists(elegida));

    QCOMPARE(bool(b.estado.bGuardado), guardadoDespues);
    // Pane and code are checked against the same expectation: by the end of a command they are
    // either both empty or both as they began.
    QCOMPARE(b.panel.texto(), vaciado ? QString() : panel);
    QCOMPARE(b.estado.sCodigo, vaciado ? QString() : panel);
    QVERIFY(b.estado.colNombres);
    // A kept collection must be the same object and still contain its name; a forgotten one must
    // be another object with nothing in it. Emptying the old object in place would fail.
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
    // The columns ending in AlCeder are compared with the snapshot taken inside the yield, not
    // with the state after the command.
    QTest::addColumn<QString>("comando");
    QTest::addColumn<bool>("guardado");
    QTest::addColumn<int>("respuesta");
    QTest::addColumn<QString>("panelAlCeder");
    QTest::addColumn<QString>("codigoAlCeder");
    QTest::addColumn<bool>("guardadoAlCeder");
    QTest::addColumn<qsizetype>("nombresAlCeder");
    QTest::addColumn<qsizetype>("mensajesAlCeder");
    QTest::addColumn<qsizetype>("pedidosAlCeder");
    // The qsizetype casts in the rows are required: a plain 1 is an int and would not match the
    // declared column type.
    const int sinPregunta = -1;
    // Zero messages and zero file requests at the yield show that the cue was played before the
    // user was asked anything.
    QTest::newRow("guardar .txt: primero, antes del dialogo")
        << "guardar" << false << sinPregunta << kResultado << kResultado << false << qsizetype(1) << qsizetype(0)
        << qsizetype(0);
    QTest::newRow("guardar .frm: primero, antes del aviso") << "frm" << false << sinPregunta << kResultado << kResultado
                                                            << false << qsizetype(1) << qsizetype(0) << qsizetype(0);
    // Clearing saved code works in two halves around the cue: sCodigo is emptied before it, the
    // pane and the names after it. Code that runs during the yield can therefore see a full pane
    // with no code behind it.
    QTest::newRow("limpiar guardado: codigo ya vacio, panel todavia lleno")
        << "limpiar" << true << sinPregunta << kResultado << QString() << true << qsizetype(1) << qsizetype(0)
        << qsizetype(0);
    // By the time of the cue the question and the save dialog are over, one of each, and the flag
    // is already true. Only the names are still to be replaced.
    QTest::newRow("limpiar, si: guardado y vaciado, nombres aun sin olvidar")
        << "limpiar" << false << int(Respuesta::Si) << QString() << QString() << true << qsizetype(1) << qsizetype(1)
        << qsizetype(1);
    // Here the flag is still false at the yield and becomes true only afterwards, as the matching
    // row of tablaDeGuardado shows.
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
    // A path is queued just for the rows that reach a save dialog: the explicit save and the Yes
    // answer.
    if (comando == "guardar" || respuesta == int(Respuesta::Si))
        b.dialogos.archivos.push_back(b.ruta("r.txt"));
    // Answering No to the warning ends the merge straight after its cue, so this case needs
    // neither a form file nor a path.
    if (comando == "frm")
        b.dialogos.respuestas.push_back(Respuesta::No);

    if (comando == "guardar")
        ComandoGuardarTxt(b.c);
    else if (comando == "frm")
        ComandoGuardarFrm(b.c);
    else
        ComandoLimpiar(b.c);

    // The exact count comes before the access below: a failed QCOMPARE leaves the function, so
    // at(0) is never reached with an empty list.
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
    // Starts unsaved, so it is the save below, and not the initial state, that turns the flag
    // true.
    b.conResultado(kResultado, false);
    b.dialogos.archivos.push_back(b.ruta("r.txt"));
    ComandoGuardarTxt(b.c);
    // Puts the typed text after the existing one, which the endsWith check relies on. That check
    // also proves that the pane really changed before the guard is asked.
    b.panel.moveCursor(QTextCursor::End);
    QTest::keyClicks(&b.panel, "editado a mano");
    QVERIFY(b.panel.texto().endsWith("editado a mano"));
    QVERIFY(GuardiaCierre(b.c));
    ComandoLimpiar(b.c);
    QCOMPARE(b.panel.texto(), QString());
    QCOMPARE(b.dialogos.mensajes.size(), 0);
    // The file keeps what was saved, without the words typed later, so neither the guard nor
    // clearing wrote it again.
    QCOMPARE(leer(b.ruta("r.txt")), kResultado1252 + "\r\n");
}

void TstComandosArchivo::guardarFrm_data() {
    // The situation says what is prepared in the folder before the command runs; an empty one
    // means an ordinary, writable form.
    QTest::addColumn<QString>("situacion");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<int>("respuestaAviso");
    QTest::addColumn<bool>("elegir");
    QTest::addColumn<QString>("texto"); // the outcome message; empty: none
    QTest::addColumn<int>("icono");
    QTest::addColumn<bool>("extendido");
    const int si = int(Respuesta::Si);
    const QString t = kResultado;
    // The icon is 0 when no outcome text is expected, and it is not read in that case.
    QTest::newRow("aviso contestado No: ni dialogo ni cambios")
        << "" << t << int(Respuesta::No) << false << "" << 0 << false;
    QTest::newRow("dialogo cancelado") << "" << t << si << false << "" << 0 << false;
    // The warning and the dialog still appear, since whether the file exists is only found out
    // once it has been chosen.
    QTest::newRow("archivo que no existe")
        << "sin archivo" << t << si << true << "El archivo seleccionado es incorrecto" << int(Icono::Exclamacion)
        << false;
    QTest::newRow("formulario extendido: el mensaje nombra el archivo sin carpeta")
        << "" << t << si << true << QString::fromUtf16(u"Se adicionó correctamente el Código al Formulario Form1.frm")
        << int(Icono::Informacion) << true;
    // The file is put there without any mark, so the merge takes it for somebody else's and
    // refuses.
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
    // U+2603 has no byte in Windows-1252. The %1 stands for the full path, which is not known here
    // because the temporary folder is created later, when the test runs; the test fills it in.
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
    if (situacion == "solo lectura")
        QVERIFY(fijarPermisos(formulario, 0444));
    // The warning appears in all rows, so its answer is queued unconditionally; the path is queued
    // only when that answer is Yes.
    b.dialogos.respuestas.push_back(Respuesta(respuestaAviso));
    if (respuestaAviso == int(Respuesta::Si))
        b.dialogos.archivos.push_back(elegir ? std::optional<QString>(formulario) : std::nullopt);
    // Taken after the preparation and before the command, so the comparison at the end reveals a
    // temporary copy left behind as well as a file that was removed.
    const QStringList antes = entradas(b.dir.path());

    ComandoGuardarFrm(b.c);

    // The cue is expected even when the merge is refused or cancelled, because it is played before
    // the warning.
    QCOMPARE(b.sonido.llamadas, QStringList{kWavFuente});
    QList<Mensaje> mensajes{kAviso};
    // Only the unrepresentable text names the full path; the other texts are compared as they
    // stand.
    if (!texto.isEmpty())
        mensajes << aviso(texto.contains("%1") ? texto.arg(formulario) : texto, Icono(icono));
    QCOMPARE(b.dialogos.mensajes, mensajes);
    if (respuestaAviso == int(Respuesta::Si)) {
        QCOMPARE(b.dialogos.pedidosArchivo.size(), 1);
        QCOMPARE(b.dialogos.pedidosArchivo.at(0).filtro, QString("Formulario (*.frm)| *.frm"));
        QCOMPARE(b.dialogos.pedidosArchivo.at(0).carpeta, b.dir.path());
        // The form is picked with an open request, whereas saving as text asks with guardar set to
        // true.
        QVERIFY(!b.dialogos.pedidosArchivo.at(0).guardar);
    } else {
        QVERIFY(b.dialogos.pedidosArchivo.isEmpty());
    }
    QVERIFY(b.dialogos.agotado());
    // The flag turns true only when the form was really extended. After any other outcome the code
    // still counts as unsaved.
    QCOMPARE(bool(b.estado.bGuardado), extendido);
    QCOMPARE(b.panel.texto(), panel); // the merge never clears
    QCOMPARE(b.estado.sCodigo, panel);
    QCOMPARE(b.estado.cantidadNombres(), 1);
    // The appended part is a line break, the banner, another line break and the code. No CR LF is
    // added after the code, unlike in the text file. In the refused rows the form must keep its
    // bytes exactly.
    if (situacion != "sin archivo")
        QCOMPARE(leer(formulario),
                 extendido ? bytes + "\r\n" + kBannerQuertix.toLatin1() + "\r\n" + kResultado1252 : bytes);
    QCOMPARE(entradas(b.dir.path()), antes);
}

// A real full disk: a tiny tmpfs, mounted in a user and mount namespace of our own, where
// this same test runs again and does the checks.
void TstComandosArchivo::discoLleno() {
    // This variable tells the two runs apart: it is empty in the ordinary one, and in the child it
    // holds the mount point.
    const QString punto = qEnvironmentVariable("QUERTIX_TMPFS_LLENO");
    if (punto.isEmpty()) {
        const QString unshare = QStandardPaths::findExecutable("unshare");
        if (unshare.isEmpty())
            QSKIP("no está unshare(1): no se puede montar un disco pequeño para esta prueba");
        // A trial run of the same namespaces with a command that does nothing. It separates a
        // system that forbids them, which skips the test, from a real failure of the checks later
        // on.
        QProcess ensayo;
        ensayo.start(unshare, {"--user", "--map-root-user", "--mount", "true"});
        if (!ensayo.waitForFinished(20000) || ensayo.exitStatus() != QProcess::NormalExit || ensayo.exitCode() != 0)
            QSKIP(qPrintable("este sistema no deja crear un espacio de nombres de usuario y montaje: " +
                             QString::fromLocal8Bit(ensayo.readAllStandardError()).trimmed()));
        // Serves as the mount point. The mount exists only in the child's namespace and disappears
        // with it, so this process still sees an ordinary empty folder that it can remove.
        QTemporaryDir dir;
        QProcess hijo;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert("QUERTIX_TMPFS_LLENO", dir.path());
        hijo.setProcessEnvironment(entorno);
        // Both output channels are joined so that a failure in the child can be shown here in
        // full.
        hijo.setProcessChannelMode(QProcess::MergedChannels);
        // After the script, sh receives its own name as $0, the mount point as $1 and this program
        // as $2. Passing the paths as arguments keeps spaces in them from breaking the script. The
        // exec makes the test's exit code the one seen here, while 77 reports a refused mount.
        hijo.start(unshare, {"--user", "--map-root-user", "--mount", "sh", "-c",
                             "mount -t tmpfs -o size=512k quertix \"$1\" || exit 77; exec \"$2\" discoLleno", "sh",
                             dir.path(), QCoreApplication::applicationFilePath()});
        QVERIFY(hijo.waitForFinished(120000));
        const QString salida = QString::fromLocal8Bit(hijo.readAll());
        if (hijo.exitCode() == 77)
            QSKIP(qPrintable("este sistema no deja montar un tmpfs: " + salida.trimmed()));
        // The parent passes only if the child ended normally with code 0; otherwise the child's
        // own report becomes the failure message.
        QVERIFY2(hijo.exitStatus() == QProcess::NormalExit && hijo.exitCode() == 0, qPrintable(salida));
        return;
    }

    // Inside: a 512 KiB disk holding an 8 KiB text file and a 300 KiB form file.
    const QString viejo = punto + "/Viejo.txt";
    const QString formulario = punto + "/Form1.frm";
    const QByteArray textoViejo(8 << 10, 'v');
    // The sample is repeated 307200 / 24 = 12800 times to reach 300 KiB. With the 8 KiB text file
    // about 204 KiB of the 512 remain, too little for a second copy of the form, so even a short
    // merge runs out of space.
    const QByteArray bytesFormulario = formulariosDePrueba().at(2).second.repeated((300 << 10) / 24);
    QVERIFY(escribir(viejo, textoViejo));
    QVERIFY(escribir(formulario, bytesFormulario));
    const QStringList antes = entradas(punto);
    // One mebi of characters takes one byte each in Windows-1252, twice the size of the whole
    // disk, so writing it cannot succeed.
    const QString grande = QString(1 << 20, QLatin1Char('x'));
    const Mensaje lleno = MensajeNoSeGuardo(viejo, "no queda espacio en el disco");

    {
        Banco b;
        b.conResultado(grande, false);
        // The chosen file already exists, so this also tests that a failed save does not damage
        // the older content, which is compared further down.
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
        // The pane must still hold all its characters: a failed write stops the clearing.
        QCOMPARE(b.panel.longitud(), grande.size());
        QVERIFY(!b.estado.bGuardado);
    }
    {
        Banco b;
        b.conResultado(grande, false);
        b.dialogos.respuestas.push_back(Respuesta::Si);
        b.dialogos.archivos.push_back(viejo);
        // The guard has to refuse to close, since the code is nowhere but in the pane.
        QVERIFY(!GuardiaCierre(b.c));
        QCOMPARE(b.dialogos.mensajes, (QList<Mensaje>{kPregunta, lleno}));
    }
    {
        Banco b;
        // The code is short this time; what does not fit is the copy of the 300 KiB form that the
        // merge makes first.
        b.conResultado(kResultado, false);
        b.dialogos.respuestas.push_back(Respuesta::Si);
        b.dialogos.archivos.push_back(formulario);
        ComandoGuardarFrm(b.c);
        QCOMPARE(b.dialogos.mensajes,
                 (QList<Mensaje>{
                     kAviso, aviso("Error al copiar el archivo\r\nNo queda espacio en el disco.", Icono::Critico)}));
        QVERIFY(!b.estado.bGuardado);
    }
    // Checked once for the four failures above: both files keep their bytes and no partial copy
    // remains on the disk.
    QCOMPARE(leer(viejo), textoViejo);
    QCOMPARE(leer(formulario), bytesFormulario);
    QCOMPARE(entradas(punto), antes);

    // And a link from another file system onto this one: the rename cannot cross, the copy
    // back does, and the link stays a link.
    QVERIFY(QFile::remove(formulario));
    // With the large form gone, the small one and its temporary copy fit on the disk.
    const QByteArray chico = formulariosDePrueba().at(0).second;
    QVERIFY(escribir(formulario, chico));
    // This folder lies outside the small mount, so the link and its target are on different file
    // systems.
    QTemporaryDir otro;
    QVERIFY(crearEnlace(formulario, otro.filePath("Enlace.frm")));
    Banco b;
    b.conResultado(kResultado, false);
    b.dialogos.respuestas.push_back(Respuesta::Si);
    b.dialogos.archivos.push_back(otro.filePath("Enlace.frm"));
    ComandoGuardarFrm(b.c);
    // The warning comes first, hence last(). The message names the link that the user chose, not
    // the file it leads to.
    QCOMPARE(
        b.dialogos.mensajes.last(),
        aviso(QString::fromUtf16(u"Se adicionó correctamente el Código al Formulario Enlace.frm"), Icono::Informacion));
    QVERIFY(b.estado.bGuardado);
    QCOMPARE(leer(formulario), chico + "\r\n" + kBannerQuertix.toLatin1() + "\r\n" + kResultado1252);
    QVERIFY(S_ISLNK(modoDe(otro.filePath("Enlace.frm"))));
    // No temporary copy may stay beside the link, nor beside its target, which the next line
    // checks.
    QCOMPARE(entradas(otro.path()), QStringList{"Enlace.frm"});
    QCOMPARE(entradas(punto), antes);
}

// The first dialog opens in the program's folder; the next ones where the user last chose.
void TstComandosArchivo::elDialogoVuelveALaUltimaCarpeta() {
    Banco b;
    b.conResultado(kResultado, false);
    QVERIFY(QDir(b.dir.path()).mkdir("proyectos"));
    const QString elegido = b.ruta("proyectos/codigo.txt");
    // The second dialog is cancelled because only the folder it was opened with matters; the
    // request is recorded all the same.
    b.dialogos.archivos = {elegido, std::nullopt};
    ComandoGuardarTxt(b.c);
    ComandoGuardarTxt(b.c);
    QCOMPARE(b.dialogos.pedidosArchivo.size(), 2);
    QCOMPARE(b.dialogos.pedidosArchivo.at(0).carpeta, b.dir.path());
    // The folder comes from the path chosen the first time, without the file name.
    QCOMPARE(b.dialogos.pedidosArchivo.at(1).carpeta, b.ruta("proyectos"));
}

// The pane and the font box are widgets, so this main must create a QApplication. The moc file is
// included because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstComandosArchivo)
#include "tst_comandos_archivo.moc"
