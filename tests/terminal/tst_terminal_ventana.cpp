#include "Formularios.h"

#include "core/CamposNombre.h"
#include "core/CodigoPagina.h"
#include "terminal/Terminal.h"
#include "ui/VentanaPrueba.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QSet>
#include <QSpinBox>

using namespace quertix;
using namespace quertix::pruebas;

// The terminal and the window write the same bytes for the same choices: random option sets
// generated with "quertix generar" and with the real window (its controls clicked, then
// "Guardar .txt"), and merged into the same form by both ("Guardar .frm" in the window).
class TstTerminalVentana : public QObject {
    Q_OBJECT
private slots:
    void mismosBytesQueGuardarTxt();
    void mismaFusionQueGuardarFrm();
};

namespace {

const char* const kTipos[] = {"Literal", "Literal con Símbolos", "Enteros", "Decimales", "E-Mail", "Password"};
// How a user may write each preset on the command line.
const char* const kTiposEscritos[] = {"literal", "literal-con-simbolos", "ENTEROS", "Decimales", "e-mail", "password"};

// One set of choices, as the options of "quertix generar" and as clicks on the window.
struct Eleccion {
    QString nombre, enter;
    int tipo = -1; // a preset; -1: the classes below
    bool letras = false, mayusculas = false, minusculas = false, sinTildes = false, sinEspacios = false;
    bool numeros = false, operadores = false, signos = false;
    QString caracteres;
    bool mensaje = false, bloquear = false, filtrarPegado = false, bienFormado = false;
    int decimales = 0;

    QStringList opciones() const {
        QStringList o{"--nombre", nombre};
        if (!enter.isEmpty())
            o << "-e" << enter;
        if (tipo >= 0)
            o << "-t" << QString::fromUtf8(kTiposEscritos[tipo]);
        const std::pair<bool, const char*> banderas[] = {{letras, "--letras"},
                                                         {mayusculas, "--mayusculas"},
                                                         {minusculas, "--minusculas"},
                                                         {sinTildes, "--sin-tildes"},
                                                         {sinEspacios, "--sin-espacios"},
                                                         {numeros, "--numeros"},
                                                         {operadores, "--operadores"},
                                                         {signos, "--signos"},
                                                         {mensaje, "--mensaje"},
                                                         {bloquear, "--bloquear"},
                                                         {filtrarPegado, "--filtrar-pegado"}};
        for (const auto& [si, opcion] : banderas)
            if (si)
                o << QLatin1String(opcion);
        if (!caracteres.isEmpty())
            o << "--caracteres" << caracteres;
        if (bienFormado)
            o << "--numero-bien-formado" << QStringLiteral("--decimales=%1").arg(decimales);
        return o;
    }
};

QString NombreAlAzar(QRandomGenerator& azar) {
    const QString alfabeto = AlfabetoIdentificador();
    const QString letras = QString::fromUtf16(u"abcdefghijklmn\u00F1opqrstuvwxyzABCDEFGHIJKLMN\u00D1OPQRSTUVWXYZ");
    for (;;) {
        QString n(letras.at(azar.bounded(int(letras.size()))));
        const int largo = azar.bounded(kLargoMaximoNombre);
        for (int i = 0; i < largo; ++i)
            n += alfabeto.at(azar.bounded(int(alfabeto.size())));
        if (!EsPalabraReservada(n))
            return n;
    }
}

Eleccion EleccionAlAzar(QRandomGenerator& azar) {
    Eleccion e;
    const auto moneda = [&azar] { return azar.bounded(2) == 1; };
    e.nombre = NombreAlAzar(azar);
    if (moneda()) {
        do
            e.enter = NombreAlAzar(azar);
        while (Minusculas(e.enter) == Minusculas(e.nombre));
    }
    if (azar.bounded(3) == 0) {
        e.tipo = azar.bounded(6);
    } else {
        e.letras = moneda();
        if (e.letras) {
            const int caso = azar.bounded(3);
            e.mayusculas = caso == 1;
            e.minusculas = caso == 2;
            e.sinTildes = moneda();
            e.sinEspacios = moneda();
        }
        e.numeros = moneda();
        e.operadores = moneda();
        e.signos = moneda();
        // Typed characters: quotes, accents, the euro sign, and one the code page lacks.
        const QString surtido = QString::fromUtf16(u"ab\"'0.,-\u00E1\u00D1\u20AC\u00BF\u0101 x%\\");
        const int cuantos = azar.bounded(3) == 0 ? azar.bounded(1, 12) : 0;
        for (int i = 0; i < cuantos; ++i)
            e.caracteres += surtido.at(azar.bounded(int(surtido.size())));
        if (!e.letras && !e.numeros && !e.operadores && !e.signos && e.caracteres.isEmpty())
            e.numeros = true; // an empty set is a question in the window and a refusal here
    }
    e.mensaje = moneda();
    e.bloquear = moneda();
    e.filtrarPegado = moneda();
    e.bienFormado = moneda();
    e.decimales = e.bienFormado ? azar.bounded(16) : 0;
    return e;
}

void Marcar(VentanaPrueba& v, const char* nombre, bool si) {
    auto* b = v.hijo<QAbstractButton>(nombre);
    if (b->isChecked() != si)
        b->click();
}

// The choices made on the window's controls, and Generate clicked.
void GenerarEnLaVentana(VentanaPrueba& v, const Eleccion& e) {
    v.hijo<QLineEdit>("txtNombre")->setText(e.nombre);
    v.hijo<QLineEdit>("txtEnter")->setText(e.enter);
    if (e.tipo >= 0) {
        v.hijo<QAbstractButton>("optAuto")->click();
        auto* lista = v.hijo<QComboBox>("cmbTipos");
        const int i = lista->findText(QString::fromUtf8(kTipos[e.tipo]));
        lista->setCurrentIndex(i);
        emit lista->activated(i);
    } else {
        v.hijo<QAbstractButton>("optManual")->click();
        Marcar(v, "chkLetras", e.letras);
        if (e.mayusculas)
            v.hijo<QAbstractButton>("optMay")->click();
        if (e.minusculas)
            v.hijo<QAbstractButton>("optMin")->click();
        if (e.letras) {
            Marcar(v, "chkTilde", !e.sinTildes);
            Marcar(v, "chkEspacios", !e.sinEspacios);
        }
        Marcar(v, "chkNumeros", e.numeros);
        Marcar(v, "chkOperadores", e.operadores);
        Marcar(v, "chkLiterales", e.signos);
        // Pasted, as a user brings in characters the box may not all take.
        auto* manual = v.hijo<QPlainTextEdit>("txtManual");
        manual->clear();
        if (!e.caracteres.isEmpty()) {
            QGuiApplication::clipboard()->setText(e.caracteres);
            manual->paste();
        }
    }
    Marcar(v, "chkMensaje", e.mensaje);
    Marcar(v, "chkCopyPaste", e.bloquear);
    Marcar(v, "chkFiltrarPegado", e.filtrarPegado);
    Marcar(v, "chkNumeroBienFormado", e.bienFormado);
    v.hijo<QSpinBox>("spnDecimales")->setValue(e.decimales);
    v.hijo<QAbstractButton>("cmdGenerar")->click();
}

// A folder in memory where there is one: thousands of durable saves need not wait for a disk.
std::unique_ptr<QTemporaryDir> CarpetaRapida() {
    if (QFileInfo(QStringLiteral("/dev/shm")).isWritable())
        return std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/quertix-prueba-XXXXXX"));
    return std::make_unique<QTemporaryDir>();
}

} // namespace

// The window's pane gathers fifty handlers at a time before "Guardar .txt": the file is then the
// terminal's fifty answers one after another (each handler ends with CR LF there, and the pane
// joins them with CR LF and the save ends it with one). Each handler is also compared on its own
// as it reaches the pane, so that a difference names its choices.
void TstTerminalVentana::mismosBytesQueGuardarTxt() {
    VentanaPrueba v;
    const auto dir = CarpetaRapida();
    QVERIFY(dir->isValid());
    QCOMPARE(v.w->boton(11)->text(), QStringLiteral("Guardar .txt"));
    const QString archivo = dir->filePath("Codigo.txt");
    QRandomGenerator azar(20261226);
    QByteArray esperado;
    QSet<QString> nombres; // of the handlers in the pane: Generate refuses a name twice
    for (int caso = 1; caso <= 2000; ++caso) {
        Eleccion e = EleccionAlAzar(azar);
        while (nombres.contains(Minusculas(e.nombre)))
            e.nombre = NombreAlAzar(azar);
        nombres.insert(Minusculas(e.nombre));
        const RespuestaTerminal r = OrdenGenerar(e.opciones());
        QVERIFY2(r.estado == 0, qPrintable(e.opciones().join(' ') + "\n" + r.errores));

        const qsizetype antes = v.w->estado().sCodigo.size();
        GenerarEnLaVentana(v, e);
        QVERIFY2(v.dialogos->mensajes.isEmpty(), qPrintable(e.opciones().join(' ')));
        const QString nuevo = v.w->estado().sCodigo.mid(antes == 0 ? 0 : antes + 2) + QStringLiteral("\r\n");
        if (cp1252::codificar(nuevo).value_or(QByteArray()) != r.salida) {
            qWarning("%s", qPrintable(e.opciones().join(' ')));
            QCOMPARE(nuevo, cp1252::decodificar(r.salida));
        }
        esperado += r.salida;
        if (caso % 50 != 0)
            continue;
        v.dialogos->archivos = {archivo};
        v.w->despachar(v.w->boton(11)); // Guardar .txt
        QVERIFY(v.w->estado().bGuardado);
        QCOMPARE(Leer(archivo), esperado);
        v.w->despachar(v.w->boton(9)); // Limpiar: saved, so it empties the pane without asking
        QVERIFY(v.w->estado().sCodigo.isEmpty());
        QVERIFY(v.dialogos->agotado());
        esperado.clear();
        nombres.clear();
    }
}

// The same handler merged into two copies of one form, by the terminal and by the window with the
// form open (so that it writes for it: an array member gets its Index), leaves the same bytes.
void TstTerminalVentana::mismaFusionQueGuardarFrm() {
    VentanaPrueba v;
    QTemporaryDir dir;
    QRandomGenerator azar(1226);
    // The form as git leaves it on Linux, and as Visual Basic writes it.
    const QByteArray conLf = QByteArray(kFormularioTerminal).replace("\r\n", "\n");
    const QList<QByteArray> formularios{kFormularioTerminal, conLf};
    const char* const nombres[] = {"txtNombre", "txtDato"};
    for (int caso = 0; caso < 12; ++caso) {
        Eleccion e = EleccionAlAzar(azar);
        e.nombre = QLatin1String(nombres[caso % 2]);
        e.enter = caso % 3 == 0 ? QStringLiteral("cmdAceptar") : QString();
        const QByteArray original = formularios.at((caso / 2) % 2);
        const QString terminal = dir.filePath(QStringLiteral("t%1/frmAlta.frm").arg(caso));
        const QString ventana = dir.filePath(QStringLiteral("v%1/frmAlta.frm").arg(caso));
        QVERIFY(Escribir(terminal, original));
        QVERIFY(Escribir(ventana, original));

        const RespuestaTerminal r = OrdenGenerar(e.opciones() + QStringList{"--formulario", terminal});
        QVERIFY2(r.estado == 0, qPrintable(r.errores));

        v.dialogos->archivos = {ventana};
        v.w->findChild<QAction*>("abrirFormulario")->trigger();
        GenerarEnLaVentana(v, e);
        v.dialogos->respuestas = {Respuesta::Si, Respuesta::Aceptar};
        v.dialogos->archivos = {ventana};
        v.w->despachar(v.w->boton(13)); // Guardar .frm
        QCOMPARE(v.dialogos->mensajes.last().texto,
                 QString::fromUtf16(u"Se adicion\u00F3 correctamente el C\u00F3digo al Formulario frmAlta.frm"));
        QCOMPARE(QString::fromUtf8(r.salida), v.dialogos->mensajes.last().texto + '\n');
        v.dialogos->mensajes.clear();

        const QByteArray bytes = Leer(terminal);
        QVERIFY(bytes.startsWith(original) && bytes.size() > original.size());
        QCOMPARE(bytes.mid(original.size()), Leer(ventana).mid(original.size()));
        v.w->despachar(v.w->boton(9)); // Limpiar: merged counts as saved
        QVERIFY(v.dialogos->agotado());
    }
}

QTEST_MAIN(TstTerminalVentana)
#include "tst_terminal_ventana.moc"
