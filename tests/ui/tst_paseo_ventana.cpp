// A seeded random walk of the real window: Generate with any options and names, forms opened,
// merged into and damaged, saves, clears, the look, the test bench, closes that are cancelled
// and closes that end the run. Each command has its own test from a fresh window; what those
// cannot see is a sequence (a second form in the same window, a merge after a merge, a clear
// between two saves). After every step the walk checks what must hold whatever the sequence:
// the pane is the handlers generated since the last clear, a file is its old bytes or the new
// ones, nothing is left behind in the forms' folders, and the recovery copy follows an unsaved
// pane.
//
//   QUERTIX_SEMILLA  the seed (1 unless set)
//   QUERTIX_PASOS    the number of steps (2000 unless set)
//   QUERTIX_TRAZA    set: every step is printed as it runs
//
// A failure, a crash or a sanitizer report prints the seed, the step and the last steps, with
// the command line that replays the walk up to there. bench/fuzz/paseo walks many seeds.

#include "VentanaPrueba.h"

#include "core/CodigoPagina.h"
#include "files/Recuperacion.h"
#include "ui/CajaTextoRica.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QComboBox>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStatusBar>
#include <QStringDecoder>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <deque>
#include <random>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define QUERTIX_CON_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUERTIX_CON_ASAN 1
#endif
#endif
#ifdef QUERTIX_CON_ASAN
extern "C" void __sanitizer_set_death_callback(void (*callback)(void));
#endif

using namespace quertix;
using namespace quertix::pruebas;

namespace {

QString T(const char16_t* s) {
    return QString::fromUtf16(s);
}
const QString kCrLf = QStringLiteral("\r\n");

// ---------------------------------------------------------------------------------------------
// What a crash leaves on the terminal. A sanitizer report or a signal ends the process before
// the test can say anything, so the walk keeps the lines that replay it ready at every step
// and the last moments of the process write them out.

std::string g_rastro;
std::atomic<bool> g_volcado{false};

void volcarRastro() {
    if (g_rastro.empty() || g_volcado.exchange(true))
        return;
    const char* p = g_rastro.data();
    size_t resta = g_rastro.size();
    while (resta > 0) {
        const ssize_t n = ::write(STDERR_FILENO, p, resta);
        if (n <= 0)
            break;
        p += n;
        resta -= size_t(n);
    }
}

#ifdef Q_OS_WIN
// Windows ends the process on a fault nobody handles (a bad pointer, a division by zero)
// through the unhandled-exception filter, and on abort() through SIGABRT of its C runtime.
// Both write the lines out, then leave the end to whoever was there before (QTest's report).
LPTOP_LEVEL_EXCEPTION_FILTER g_filtroPrevio = nullptr;
void (*g_abortoPrevio)(int) = SIG_DFL;

LONG WINAPI alFallar(EXCEPTION_POINTERS* excepcion) {
    volcarRastro();
    return g_filtroPrevio ? g_filtroPrevio(excepcion) : EXCEPTION_CONTINUE_SEARCH;
}

void alAbortar(int senal) {
    volcarRastro();
    std::signal(senal, g_abortoPrevio == SIG_ERR ? SIG_DFL : g_abortoPrevio);
    std::raise(senal);
}

void vigilarMuerte() {
#ifdef QUERTIX_CON_ASAN
    __sanitizer_set_death_callback(volcarRastro);
#endif
    g_filtroPrevio = SetUnhandledExceptionFilter(alFallar);
    g_abortoPrevio = std::signal(SIGABRT, alAbortar);
}

void dejarDeVigilar() {
    g_rastro.clear();
    SetUnhandledExceptionFilter(g_filtroPrevio);
    std::signal(SIGABRT, g_abortoPrevio == SIG_ERR ? SIG_DFL : g_abortoPrevio);
}
#else
const int kSenales[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
struct sigaction g_previas[sizeof kSenales / sizeof kSenales[0]];

void alMorir(int senal) {
    volcarRastro();
    // Whoever handled the signal before (QTest's report, the sanitizer's) has its turn.
    for (size_t i = 0; i < sizeof kSenales / sizeof kSenales[0]; ++i)
        if (kSenales[i] == senal)
            ::sigaction(senal, &g_previas[i], nullptr);
    ::raise(senal);
}

void vigilarMuerte() {
#ifdef QUERTIX_CON_ASAN
    __sanitizer_set_death_callback(volcarRastro);
#endif
    for (size_t i = 0; i < sizeof kSenales / sizeof kSenales[0]; ++i) {
        struct sigaction a {};
        a.sa_handler = alMorir;
        sigemptyset(&a.sa_mask);
        ::sigaction(kSenales[i], &a, &g_previas[i]);
    }
}

void dejarDeVigilar() {
    g_rastro.clear();
    for (size_t i = 0; i < sizeof kSenales / sizeof kSenales[0]; ++i)
        ::sigaction(kSenales[i], &g_previas[i], nullptr);
}

#endif

// ---------------------------------------------------------------------------------------------

// The walk's dice. The steps and the dialogs each draw from a stream of their own, both made
// from the seed, so a seed walks the same way every time on the same build.
class Azar {
public:
    explicit Azar(quint64 semilla) : m_g(semilla) {}
    int hasta(int n) { return n <= 1 ? 0 : int(m_g() % quint64(n)); }
    bool si(int porCiento) { return hasta(100) < porCiento; }
    template <typename L> auto uno(const L& lista) { return lista[hasta(int(lista.size()))]; }

private:
    std::mt19937_64 m_g;
};

QString NombreRespuesta(Respuesta r) {
    switch (r) {
    case Respuesta::Aceptar:
        return QStringLiteral("Aceptar");
    case Respuesta::Si:
        return QStringLiteral("Sí");
    case Respuesta::No:
        return QStringLiteral("No");
    case Respuesta::Cancelar:
        return QStringLiteral("Cancelar");
    }
    return QString();
}

QString Corto(const QString& texto, int largo = 70) {
    QString t = texto;
    t.replace(kCrLf, QStringLiteral(" / "));
    return t.size() > largo ? t.left(largo) + QStringLiteral("…") : t;
}

// Answers every dialog at random with one of the choices it offers, and writes down what it
// showed and what it answered.
class DialogosAzar : public Dialogos {
public:
    using Dialogos::abrirArchivo;
    explicit DialogosAzar(quint64 semilla) : m_azar(semilla * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}

    QStringList formularios; // what the open dialogs choose from (the open and the merge commands)
    QStringList textos;      // what the save dialog chooses from
    QStringList registro;    // what was shown during the current step
    QStringList elegidos;    // the paths handed to the program during the current step

    Respuesta mensaje(const Mensaje& m) override {
        Respuesta r = Respuesta::Aceptar;
        if (m.botones == Botones::SiNo)
            r = m_azar.si(50) ? Respuesta::Si : Respuesta::No;
        else if (m.botones == Botones::SiNoCancelar)
            r = m_azar.uno(std::vector<Respuesta>{Respuesta::Si, Respuesta::No, Respuesta::Cancelar});
        registro << QStringLiteral("mensaje «%1» → %2").arg(Corto(m.texto), NombreRespuesta(r));
        return r;
    }
    std::optional<QString> guardarArchivo(const QString&, const QString&) override {
        return archivo(textos, QStringLiteral("guardar"));
    }
    std::optional<QString> abrirArchivo(const QString&, const QString&) override {
        return archivo(formularios, QStringLiteral("abrir"));
    }
    std::optional<ColorVB> elegirColor(ColorVB, int) override {
        if (m_azar.si(20)) {
            registro << QStringLiteral("color → cancelado");
            return std::nullopt;
        }
        const ColorVB c = ColorVB::rgb(m_azar.hasta(256), m_azar.hasta(256), m_azar.hasta(256));
        registro << QStringLiteral("color → %1,%2,%3").arg(c.rojo()).arg(c.verde()).arg(c.azul());
        return c;
    }
    std::optional<FuenteDialogo> elegirFuente(const FuenteDialogo&, int) override {
        if (m_azar.si(20)) {
            registro << QStringLiteral("fuente → cancelada");
            return std::nullopt;
        }
        FuenteDialogo f;
        f.nombre = m_azar.uno(
            QStringList{"Arial", "DejaVu Sans", "Liberation Mono", "Courier New", T(u"Una fuente que no hay")});
        f.negrita = m_azar.si(50);
        f.cursiva = m_azar.si(30);
        f.tamano = m_azar.uno(std::vector<double>{6.0, 8.25, 9.0, 10.5, 12.0, 14.0});
        registro << QStringLiteral("fuente → «%1» %2").arg(f.nombre).arg(f.tamano);
        return f;
    }

private:
    std::optional<QString> archivo(const QStringList& opciones, const QString& que) {
        if (opciones.isEmpty() || m_azar.si(15)) {
            registro << que + QStringLiteral(" → cancelado");
            return std::nullopt;
        }
        const QString ruta = m_azar.uno(opciones);
        registro << que + QStringLiteral(" → ") + QFileInfo(ruta).fileName();
        elegidos << ruta;
        return ruta;
    }

    Azar m_azar;
};

// ---------------------------------------------------------------------------------------------
// The forms of the walk, written by it: a good one with a control array and a KeyPress of its
// own, one with LF line endings, a font block, an array of three and a Change, one with UTF-8
// text, a truncated one, random bytes, copies, a read-only one, one beside a TempForm.txt that
// is not ours, a folder named like a form, and a name that does not exist.

QByteArray ConFinDeLinea(const char* lineas, const char* fin) {
    QByteArray b(lineas);
    b.replace("\n", fin);
    return b;
}

const char* const kDatos = "VERSION 5.00\n"
                           "Begin VB.Form frmDatos\n"
                           "   Caption         =   \"Datos personales\"\n"
                           "   ClientHeight    =   3195\n"
                           "   ClientWidth     =   4680\n"
                           "   Begin VB.Frame fraDatos\n"
                           "      Caption         =   \"Datos\"\n"
                           "      Begin VB.TextBox txtEdad\n"
                           "         Height          =   285\n"
                           "      End\n"
                           "      Begin VB.TextBox txtDato\n"
                           "         Height          =   285\n"
                           "         Index           =   0\n"
                           "      End\n"
                           "      Begin VB.TextBox txtDato\n"
                           "         Height          =   285\n"
                           "         Index           =   1\n"
                           "      End\n"
                           "   End\n"
                           "   Begin VB.CommandButton cmdAceptar\n"
                           "      Caption         =   \"Aceptar\"\n"
                           "   End\n"
                           "   Begin VB.Label lblNombre\n"
                           "      Caption         =   \"Nombre:\"\n"
                           "   End\n"
                           "End\n"
                           "Attribute VB_Name = \"frmDatos\"\n"
                           "Attribute VB_GlobalNameSpace = False\n"
                           "Option Explicit\n"
                           "\n"
                           "Private Sub txtEdad_KeyPress(KeyAscii As Integer)\n"
                           "    If KeyAscii = 13 Then cmdAceptar.SetFocus\n"
                           "End Sub\n";

const char* const kClientes = "VERSION 5.00\n"
                              "Begin VB.Form frmClientes\n"
                              "   Caption         =   \"Clientes\"\n"
                              "   BeginProperty Font \n"
                              "      Name            =   \"Arial\"\n"
                              "      Size            =   8.25\n"
                              "   EndProperty\n"
                              "   Begin VB.TextBox txtNombreCliente\n"
                              "   End\n"
                              "   Begin VB.TextBox txtMail\n"
                              "   End\n"
                              "   Begin VB.Frame fraTelefonos\n"
                              "      Begin VB.TextBox txtTelefono\n"
                              "         Index           =   0\n"
                              "      End\n"
                              "      Begin VB.TextBox txtTelefono\n"
                              "         Index           =   1\n"
                              "      End\n"
                              "      Begin VB.TextBox txtTelefono\n"
                              "         Index           =   2\n"
                              "      End\n"
                              "   End\n"
                              "   Begin VB.TextBox txtCuit\n"
                              "   End\n"
                              "   Begin VB.CommandButton cmdAceptarCliente\n"
                              "      Caption         =   \"Aceptar\"\n"
                              "   End\n"
                              "End\n"
                              "Attribute VB_Name = \"frmClientes\"\n"
                              "Private Sub txtMail_KeyPress(KeyAscii As Integer)\n"
                              "    KeyAscii = Asc(LCase$(Chr$(KeyAscii)))\n"
                              "End Sub\n"
                              "\n"
                              "Private Sub txtCuit_Change()\n"
                              "    txtCuit.Text = Trim$(txtCuit.Text)\n"
                              "End Sub\n";

// UTF-8 bytes: "Precios del año", "Descripción", a TextBox named txtAño.
const char* const kPrecios = "VERSION 5.00\n"
                             "Begin VB.Form frmPrecios\n"
                             "   Caption         =   \"Precios del a\xC3\xB1o\"\n"
                             "   Begin VB.TextBox txtPrecio\n"
                             "   End\n"
                             "   Begin VB.TextBox txtCantidad\n"
                             "   End\n"
                             "   Begin VB.TextBox txtA\xC3\xB1o\n"
                             "   End\n"
                             "   Begin VB.Label lblDescripcion\n"
                             "      Caption         =   \"Descripci\xC3\xB3n\"\n"
                             "   End\n"
                             "End\n"
                             "Attribute VB_Name = \"frmPrecios\"\n";

// Cut off inside a font block.
const char* const kRoto = "VERSION 5.00\n"
                          "Begin VB.Form frmRoto\n"
                          "   Caption         =   \"Roto\"\n"
                          "   Begin VB.TextBox txtImporte\n"
                          "      BeginProperty Font \n"
                          "         Name            =   \"Arial\"\n";

enum class Tipo { Formulario, Texto, Intocable };

struct Archivo {
    QString ruta;
    Tipo tipo = Tipo::Formulario;
    QByteArray original;  // what the walk wrote; empty for a path it did not write
    bool legible = false; // a form the reader must take
    QStringList arreglos; // its control arrays, in lower case
};

// What a path holds: nothing, a folder, or bytes.
struct Contenido {
    enum { Nada, Carpeta, Bytes } clase = Nada;
    QByteArray bytes;
    bool operator==(const Contenido& o) const { return clase == o.clase && bytes == o.bytes; }
    bool operator!=(const Contenido& o) const { return !(*this == o); }
};

Contenido Leer(const QString& ruta) {
    const QFileInfo i(ruta);
    if (i.isDir())
        return {Contenido::Carpeta, {}};
    QFile f(ruta);
    if (!i.exists() || !f.open(QIODevice::ReadOnly))
        return {};
    return {Contenido::Bytes, f.readAll()};
}

bool EscribirArchivo(const QString& ruta, const QByteArray& bytes) {
    QFile f(ruta);
    if (QFileInfo(ruta).exists())
        f.setPermissions(f.permissions() | QFile::WriteOwner);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// ---------------------------------------------------------------------------------------------
// The procedures of a piece of Visual Basic, by name in lower case, each as its lines from the
// declaration to its End, joined with LF.

QMap<QString, QString> Procedimientos(const QString& codigo) {
    static const QRegularExpression inicio(
        QStringLiteral("^\\s*(?:(?:Private|Public|Friend)\\s+)?(?:Static\\s+)?(Sub|Function)\\s+(\\w+)\\s*\\("),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression fin(QStringLiteral("^\\s*End\\s+(Sub|Function)\\s*$"),
                                        QRegularExpression::CaseInsensitiveOption);
    QMap<QString, QString> r;
    QString nombre;
    QStringList lineas;
    QString texto = codigo;
    texto.replace(kCrLf, QStringLiteral("\n"));
    for (const QString& l : texto.split(QLatin1Char('\n'))) {
        if (nombre.isEmpty()) {
            const auto m = inicio.match(l);
            if (m.hasMatch()) {
                nombre = m.captured(2).toLower();
                lineas = QStringList{l};
            }
            continue;
        }
        lineas << l;
        if (fin.match(l).hasMatch()) {
            r.insert(nombre, lineas.join(QLatin1Char('\n')));
            nombre.clear();
        }
    }
    return r;
}

// A form after a merge: its old bytes, then a part whose procedures are those of the pane that
// the form did not hold yet, each as the pane has it. A procedure of the pane the form holds
// already is never appended again, and one it holds with other text stops the merge.
QString RevisarAnexo(const QByteArray& viejo, const QByteArray& nuevo, const QString& panel) {
    if (!nuevo.startsWith(viejo))
        return QStringLiteral("el formulario no empieza con sus bytes anteriores");
    const QMap<QString, QString> delPanel = Procedimientos(panel);
    // A form is Windows-1252 or UTF-8, and so is the part appended to it: each reading counts.
    const auto lecturas = [](const QByteArray& bytes) {
        QList<QMap<QString, QString>> r{Procedimientos(cp1252::decodificar(bytes))};
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString comoUtf8 = utf8(bytes);
        if (!utf8.hasError())
            r << Procedimientos(comoUtf8);
        return r;
    };
    const QList<QMap<QString, QString>> tenia = lecturas(viejo);
    const auto teniaNombre = [&](const QString& clave) {
        return std::any_of(tenia.begin(), tenia.end(), [&](const auto& p) { return p.contains(clave); });
    };
    const auto teniaIgual = [&](const QString& clave, const QString& texto) {
        return std::any_of(tenia.begin(), tenia.end(), [&](const auto& p) { return p.value(clave) == texto; });
    };
    QStringList razones;
    for (const QMap<QString, QString>& anexados : lecturas(nuevo.mid(viejo.size()))) {
        QString razon;
        for (auto i = anexados.begin(); i != anexados.end() && razon.isEmpty(); ++i) {
            if (teniaNombre(i.key()))
                razon = QStringLiteral("se anexó %1, que el formulario ya tenía").arg(i.key());
            else if (delPanel.value(i.key()) != i.value())
                razon = QStringLiteral("se anexó %1, que no es el del panel").arg(i.key());
        }
        for (auto i = delPanel.begin(); i != delPanel.end() && razon.isEmpty(); ++i) {
            if (anexados.contains(i.key()))
                continue;
            if (!teniaNombre(i.key()))
                razon = QStringLiteral("falta %1 en lo anexado").arg(i.key());
            else if (!teniaIgual(i.key(), i.value()))
                razon = QStringLiteral("el formulario tenía otro %1 y aun así se anexó lo demás").arg(i.key());
        }
        if (razon.isEmpty())
            return QString();
        razones << razon;
    }
    return razones.join(QStringLiteral("; "));
}

// What typing may leave in a name field: letters, digits, the underscore, ñ and Ñ, a letter
// first, 34 at most.
QString RevisarCampoNombre(const QLineEdit* campo) {
    const QString t = campo->text();
    if (t.size() > 34)
        return QStringLiteral("%1 tiene %2 caracteres").arg(campo->objectName()).arg(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        const bool letra = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == QChar(0xF1) || c == QChar(0xD1);
        if (!(letra || (i > 0 && ((c >= '0' && c <= '9') || c == '_'))))
            return QStringLiteral("%1 quedó con «%2»").arg(campo->objectName(), t);
    }
    return QString();
}

// A click where a check box or option reacts: on its indicator.
void Clic(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
}

const QStringList kReservadas = {"Dim", "End",     "If",    "Sub",    "Next", "Loop", "Then",    "Else",   "Function",
                                 "For", "Private", "While", "Select", "Exit", "Call", "Integer", "String", "end"};

// ---------------------------------------------------------------------------------------------

class Paseo {
public:
    Paseo(quint64 semilla, int pasos) : m_semilla(semilla), m_pasos(pasos), m_azar(semilla) {}

    // Empty when the whole walk held; otherwise what broke, with the lines that replay it.
    QString andar();
    QString resumen() const;

private:
    enum class Clase { Generar, Abrir, GuardarFrm, GuardarTxt, Limpiar, Apariencia, Banco, Cerrar, Terminar };

    void prepararArchivos();
    QString abrirVentana();
    QAction* accion(const QString& caption) const;
    // A toolbar button by its caption, a menu item by its name, run as a click runs them
    // (nothing while disabled); a control by its name. One that is not there stops the walk.
    void pulsar(const QString& caption);
    void pulsarMenu(const char* nombre);
    QWidget* control(const char* nombre);
    QString texto() const { return m_panel->texto(); }
    QString esperado() const { return m_partes.join(kCrLf); }
    void apuntar(const QString& linea) { m_paso += linea; }
    void actualizarRastro(int paso);
    QString informe(int paso, const QString& fallo) const;

    Clase elegirClase();
    QString generar();
    // One change of the options; cual chooses which kind (1: a preset), or any.
    void opcionAlAzar(int cual = -1);
    QString nombreAlAzar(bool paraEnter);
    void escribirNombre(QLineEdit* campo, const QString& nombre);
    QString abrir();
    QString guardarFrm();
    QString guardarTxt();
    QString limpiar();
    QString apariencia();
    QString banco();
    QString cerrar();
    QString terminar();

    QString revisarArchivos(Clase clase, const QString& panelAntes);
    QString revisarRecuperacion();
    QList<CopiaRecuperacion> copiasEn() const;
    const Archivo* archivoDe(const QString& ruta) const;
    QString rutaAbierta() const;
    // A form became the open one: the second time in a window is what a fresh window never sees.
    void formularioAbierto();

    const quint64 m_semilla;
    const int m_pasos;
    Azar m_azar;
    QTemporaryDir m_raiz;
    QString m_carpetaFormularios;
    QString m_carpetaEstado;
    QList<Archivo> m_archivos;
    QHash<QString, Contenido> m_conocido;

    std::shared_ptr<DialogosAzar> m_dialogos = std::make_shared<DialogosAzar>(m_semilla);
    std::shared_ptr<ReproductorFalso> m_sonido = std::make_shared<ReproductorFalso>();
    std::shared_ptr<AlmacenMemoria> m_almacen = std::make_shared<AlmacenMemoria>();
    std::unique_ptr<frmQuertix> w;
    QLineEdit* m_nombre = nullptr;
    QLineEdit* m_enter = nullptr;
    CajaTextoRica* m_panel = nullptr;

    // The model: the handlers added since the last clear (or the text a recovery gave back) and
    // the names generated, in lower case.
    QStringList m_partes;
    QStringList m_nombres;

    int m_pasoActual = 0;
    QStringList m_faltan;          // controls the step looked for and did not find
    QString m_paso;                // what the running step did, for the log
    std::deque<QString> m_ultimos; // the last steps, with what their dialogs showed

    // How much of the program the walk reached.
    int m_generados = 0, m_rechazados = 0, m_fusiones = 0, m_textos = 0, m_aperturas = 0, m_reaperturas = 0,
        m_primeraReapertura = -1, m_ventanas = 0, m_recuperadas = 0, m_revisionesRecuperacion = 0;
    int m_aperturasEnVentana = 0;
};

void Paseo::prepararArchivos() {
    const QDir raiz(m_raiz.path());
    raiz.mkpath("formularios/otra");
    raiz.mkpath("formularios/ajena");
    raiz.mkpath("formularios/carpeta.frm");
    raiz.mkpath("programa");
    m_carpetaFormularios = raiz.filePath("formularios");
    m_carpetaEstado = raiz.filePath("estado");
    const QDir f(m_carpetaFormularios);
    Azar bytes(m_semilla + 7);
    QByteArray basura;
    for (int i = 0; i < 400; ++i)
        basura.append(char(bytes.hasta(256)));
    const QByteArray datos = ConFinDeLinea(kDatos, "\r\n");
    const QByteArray clientes = ConFinDeLinea(kClientes, "\n");
    const QByteArray precios = ConFinDeLinea(kPrecios, "\r\n");
    m_archivos = {
        {f.filePath("frmDatos.frm"), Tipo::Formulario, datos, true, {"txtdato"}},
        {f.filePath("copia de frmDatos.frm"), Tipo::Formulario, datos, true, {"txtdato"}},
        {f.filePath("frmClientes.frm"), Tipo::Formulario, clientes, true, {"txttelefono"}},
        {f.filePath("otra/frmClientes.frm"), Tipo::Formulario, clientes, true, {"txttelefono"}},
        {f.filePath("frmPrecios.frm"), Tipo::Formulario, precios, true, {}},
        {f.filePath("frmRoto.frm"), Tipo::Formulario, ConFinDeLinea(kRoto, "\r\n"), false, {}},
        {f.filePath("basura.frm"), Tipo::Formulario, basura, false, {}},
        // Never changed: read-only, or beside a TempForm.txt that is not ours.
        {f.filePath("solo lectura.frm"), Tipo::Intocable, precios, true, {}},
        {f.filePath("ajena/frmAjeno.frm"), Tipo::Intocable, datos, true, {"txtdato"}},
        {f.filePath("ajena/TempForm.txt"), Tipo::Intocable, "No es de Quertix.\r\n", false, {}},
        {f.filePath("carpeta.frm"), Tipo::Intocable, {}, false, {}},
        {f.filePath("no existe.frm"), Tipo::Intocable, {}, false, {}},
        {f.filePath("resultado.txt"), Tipo::Texto, {}, false, {}},
        {f.filePath("otra/resultado.txt"), Tipo::Texto, {}, false, {}},
    };
    for (const Archivo& a : m_archivos)
        if (!a.original.isEmpty())
            EscribirArchivo(a.ruta, a.original);
    QFile::setPermissions(f.filePath("solo lectura.frm"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    for (const Archivo& a : m_archivos) {
        m_conocido.insert(a.ruta, Leer(a.ruta));
        if (a.tipo == Tipo::Texto)
            m_dialogos->textos << a.ruta;
        else if (a.ruta.endsWith(".frm"))
            m_dialogos->formularios << a.ruta;
    }
    // A folder cannot become a text file.
    m_dialogos->textos << f.filePath("carpeta.frm");
}

QString Paseo::abrirVentana() {
    Servicios s;
    s.dialogos = m_dialogos;
    s.sonido = m_sonido;
    s.almacen = m_almacen;
    s.carpetaPrograma = QDir(m_raiz.path()).filePath("programa");
    s.nombreAplicacion = "quertix-paseo";
    s.carpetaRecuperacion = m_carpetaEstado;
    w = std::make_unique<frmQuertix>(s);
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w.get()))
        return QStringLiteral("la ventana nueva no se activó");
    // The offer of a recovery copy comes once the window is up.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    m_nombre = w->findChild<QLineEdit*>("txtNombre");
    m_enter = w->findChild<QLineEdit*>("txtEnter");
    m_panel = w->findChild<CajaTextoRica*>("txtResultado");
    if (!m_nombre || !m_enter || !m_panel)
        return QStringLiteral("faltan txtNombre, txtEnter o txtResultado");
    ++m_ventanas;
    m_aperturasEnVentana = 0;
    return QString();
}

QAction* Paseo::accion(const QString& caption) const {
    for (int i = 1; QAction* a = i < 64 ? w->boton(i) : nullptr; ++i)
        if (a->text() == caption)
            return a;
    return nullptr;
}

void Paseo::pulsar(const QString& caption) {
    if (QAction* a = accion(caption))
        a->trigger();
    else
        m_faltan << caption;
}

void Paseo::pulsarMenu(const char* nombre) {
    if (auto* a = w->findChild<QAction*>(QLatin1String(nombre)))
        a->trigger();
    else
        m_faltan << QLatin1String(nombre);
}

QWidget* Paseo::control(const char* nombre) {
    QWidget* c = w->findChild<QWidget*>(QLatin1String(nombre));
    if (!c)
        m_faltan << QLatin1String(nombre);
    return c;
}

const Archivo* Paseo::archivoDe(const QString& ruta) const {
    for (const Archivo& a : m_archivos)
        if (a.ruta == ruta)
            return &a;
    return nullptr;
}

void Paseo::formularioAbierto() {
    ++m_aperturas;
    if (++m_aperturasEnVentana < 2)
        return;
    ++m_reaperturas;
    if (m_primeraReapertura < 0)
        m_primeraReapertura = m_pasoActual;
}

QString Paseo::rutaAbierta() const {
    return w->contexto().formulario ? w->contexto().formulario->ruta : QString();
}

Paseo::Clase Paseo::elegirClase() {
    const std::pair<Clase, int> pesos[] = {{Clase::Generar, 30},   {Clase::Abrir, 12},  {Clase::GuardarFrm, 12},
                                           {Clase::GuardarTxt, 6}, {Clase::Limpiar, 6}, {Clase::Apariencia, 10},
                                           {Clase::Banco, 8},      {Clase::Cerrar, 2},  {Clase::Terminar, 1}};
    int total = 0;
    for (const auto& p : pesos)
        total += p.second;
    int r = m_azar.hasta(total);
    for (const auto& p : pesos) {
        if (r < p.second)
            return p.first;
        r -= p.second;
    }
    return Clase::Generar;
}

// ---------------------------------------------------------------------------------------------
// The steps. Each returns what broke, or nothing.

void Paseo::opcionAlAzar(int cual) {
    switch (cual >= 0 ? cual : m_azar.hasta(8)) {
    case 0: {
        const char* modo = m_azar.si(50) ? "optAuto" : "optManual";
        apuntar(QStringLiteral(" clic:%1").arg(modo));
        Clic(control(modo));
        break;
    }
    case 1: {
        auto* tipos = qobject_cast<QComboBox*>(control("cmbTipos"));
        if (!tipos || !tipos->isEnabled() || tipos->count() == 0)
            break;
        const int i = m_azar.hasta(tipos->count());
        apuntar(QStringLiteral(" tipo:%1").arg(tipos->itemText(i)));
        tipos->setCurrentIndex(i);
        emit tipos->activated(i);
        break;
    }
    case 2:
    case 3: {
        const char* clase =
            m_azar.uno(std::vector<const char*>{"chkNumeros", "chkLetras", "optMayMin", "optMay", "optMin", "chkTilde",
                                                "chkEspacios", "chkOperadores", "chkLiterales"});
        apuntar(QStringLiteral(" clic:%1").arg(clase));
        Clic(control(clase));
        break;
    }
    case 4: {
        QWidget* manual = control("txtManual");
        if (!manual || !manual->isEnabled())
            break;
        manual->setFocus();
        if (m_azar.si(30))
            Tecla(manual, Qt::Key_A, QStringLiteral("\x01"), Qt::ControlModifier);
        static const QString pool = T(u"abcXYZ0189.,-+*/ \u00E1\u00C9\u00F1\u00D1\"'()@#$%&?\u00BF!\u00A1<>=_");
        QString s;
        for (int i = 0, n = 1 + m_azar.hasta(6); i < n; ++i)
            s += pool.at(m_azar.hasta(int(pool.size())));
        apuntar(QStringLiteral(" manual:«%1»").arg(s));
        pruebas::Escribir(manual, s);
        break;
    }
    case 5:
    case 6: {
        const char* casilla = m_azar.uno(
            std::vector<const char*>{"chkCopyPaste", "chkMensaje", "chkFiltrarPegado", "chkNumeroBienFormado"});
        apuntar(QStringLiteral(" clic:%1").arg(casilla));
        Clic(control(casilla));
        break;
    }
    case 7: {
        const int n = m_azar.hasta(5);
        apuntar(QStringLiteral(" decimales:%1").arg(n));
        if (auto* decimales = qobject_cast<QSpinBox*>(control("spnDecimales")))
            decimales->setValue(n);
        break;
    }
    }
}

QString Paseo::nombreAlAzar(bool paraEnter) {
    const QStringList delFormulario = {
        "txtEdad",     "txtDato", "TXTDATO",           "cmdAceptar", "lblNombre",       "txtNombreCliente", "txtMail",
        "txtTelefono", "txtCuit", "cmdAceptarCliente", "txtPrecio",  T(u"txtA\u00F1o"), "txtImporte"};
    switch (m_azar.hasta(paraEnter ? 4 : 9)) {
    case 0:
    case 7:
        return m_azar.uno(delFormulario);
    case 1: {
        // Any name: letters, digits, ñ and the underscore, at times past the 34 the field keeps.
        static const QString pool = T(u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_\u00F1\u00D1");
        QString s = QStringLiteral("txt");
        for (int i = 0, n = m_azar.hasta(m_azar.si(10) ? 40 : 8); i < n; ++i)
            s += pool.at(m_azar.hasta(int(pool.size())));
        return s;
    }
    case 2:
        return m_azar.uno(kReservadas);
    case 3:
        // A digit or an underscore first, or a character no name takes.
        return m_azar.uno(QStringList{"1txtTotal", "9", "_txtA", "txt-Precio", T(u"txt\u00C1rea"), "2"});
    case 4:
        // One generated before, as typed or in another case.
        if (!m_nombres.isEmpty()) {
            const QString n = m_azar.uno(m_nombres);
            return m_azar.si(50) ? n.toUpper() : n;
        }
        return QStringLiteral("txtPrimero");
    case 5:
    case 8:
        return m_azar.uno(QStringList{"txtTotal", "txtImporte", "Text1"});
    default:
        return QString();
    }
}

// Typed key by key, or pasted (at times with the spaces a copy from the properties window brings).
void Paseo::escribirNombre(QLineEdit* campo, const QString& nombre) {
    campo->setFocus();
    campo->clear();
    if (nombre.isEmpty())
        return;
    if (m_azar.si(20)) {
        QGuiApplication::clipboard()->setText(m_azar.si(50) ? QStringLiteral(" ") + nombre + QStringLiteral(" ")
                                                            : nombre);
        // Shift+Insert, or the context menu's Paste (Ctrl+V's code is dropped, as a KeyPress would).
        if (m_azar.si(70))
            Tecla(campo, Qt::Key_Insert, QString(), Qt::ShiftModifier);
        else
            campo->paste();
        apuntar(QStringLiteral(" (pegado)"));
    } else {
        pruebas::Escribir(campo, nombre);
    }
}

QString Paseo::generar() {
    apuntar(QStringLiteral("Generar:"));
    // Each Generate clears the options; most handlers are for a preset, as most of a form's are.
    if (m_azar.si(60))
        opcionAlAzar(1);
    for (int i = 0, n = m_azar.hasta(5); i < n; ++i)
        opcionAlAzar();
    const QString nombre = nombreAlAzar(false);
    escribirNombre(m_nombre, nombre);
    QString enter;
    if (m_azar.si(45)) {
        enter = m_azar.si(15) ? nombre.toUpper() : nombreAlAzar(true);
        escribirNombre(m_enter, enter);
    } else {
        m_enter->clear();
    }
    for (QLineEdit* campo : {m_nombre, m_enter})
        if (const QString r = RevisarCampoNombre(campo); !r.isEmpty())
            return r;
    const QString n = m_nombre->text();
    const QString e = m_enter->text();
    apuntar(QStringLiteral(" nombre «%1»→«%2» enter «%3»→«%4»").arg(nombre, n, enter, e));
    const QString antes = texto();
    const bool arreglo = [&] {
        const Archivo* a = archivoDe(rutaAbierta());
        return a && a->arreglos.contains(n.toLower());
    }();
    switch (m_azar.hasta(3)) {
    case 0:
        apuntar(QStringLiteral(" por cmdGenerar_Click"));
        w->cmdGenerar_Click();
        break;
    case 1:
        apuntar(QStringLiteral(" por la barra"));
        pulsar("Generar");
        break;
    default:
        apuntar(QStringLiteral(" con un clic"));
        if (QWidget* boton = control("cmdGenerar"))
            QTest::mouseClick(boton, Qt::LeftButton);
        break;
    }
    QCoreApplication::processEvents();
    const QString ahora = texto();
    if (ahora == antes) {
        ++m_rechazados;
        return QString();
    }
    // One handler more, after the ones before.
    const QString previo = antes.isEmpty() ? QString() : antes + kCrLf;
    if (!ahora.startsWith(previo))
        return QStringLiteral("Generar cambió lo que el panel ya tenía");
    const QString nuevo = ahora.mid(previo.size());
    if (n.isEmpty())
        return QStringLiteral("Generar sin nombre escribió código");
    for (const QString& r : kReservadas)
        if (n.compare(r, Qt::CaseInsensitive) == 0 || e.compare(r, Qt::CaseInsensitive) == 0)
            return QStringLiteral("Generar aceptó la palabra reservada %1").arg(r);
    if (m_nombres.contains(n.toLower()))
        return QStringLiteral("Generar repitió %1, ya generado").arg(n);
    if (!e.isEmpty() && e.compare(n, Qt::CaseInsensitive) == 0)
        return QStringLiteral("Generar aceptó un Enter igual al nombre");
    QString primera;
    for (const QString& l : nuevo.split(kCrLf))
        if (!l.startsWith(QLatin1Char('\''))) {
            primera = l;
            break;
        }
    const QString cabecera =
        QStringLiteral("Private Sub ") + n +
        (arreglo ? QStringLiteral("_KeyPress(Index As Integer") : QStringLiteral("_KeyPress(KeyAscii"));
    if (!primera.startsWith(cabecera))
        return QStringLiteral("lo nuevo empieza con «%1», no con «%2»").arg(primera, cabecera);
    if (!nuevo.endsWith(QStringLiteral("End Sub")))
        return QStringLiteral("lo nuevo no termina con End Sub");
    if (!e.isEmpty() && !nuevo.contains(e + QStringLiteral(".SetFocus")))
        return QStringLiteral("lo nuevo no lleva el foco a %1").arg(e);
    if (w->estado().bGuardado)
        return QStringLiteral("tras Generar el resultado cuenta como guardado");
    m_partes << nuevo;
    m_nombres << n.toLower();
    ++m_generados;
    return QString();
}

QString Paseo::abrir() {
    const QString antes = rutaAbierta();
    const bool porMenu = m_azar.si(40);
    apuntar(porMenu ? QStringLiteral("Abrir formulario (menú)") : QStringLiteral("Abrir .frm"));
    if (porMenu)
        pulsarMenu("abrirFormulario");
    else
        pulsar("Abrir .frm");
    QCoreApplication::processEvents();
    if (m_dialogos->elegidos.isEmpty())
        return rutaAbierta() == antes ? QString() : QStringLiteral("un diálogo cancelado cambió el formulario abierto");
    const QString elegido = m_dialogos->elegidos.last();
    const Archivo* a = archivoDe(elegido);
    if (a && a->legible) {
        if (rutaAbierta() != elegido)
            return QStringLiteral("no quedó abierto %1").arg(elegido);
        formularioAbierto();
    } else if (rutaAbierta() != antes) {
        return QStringLiteral("%1, que no se puede leer, cambió el formulario abierto").arg(elegido);
    }
    return QString();
}

QString Paseo::guardarFrm() {
    apuntar(QStringLiteral("Guardar .frm"));
    const QString antes = rutaAbierta();
    pulsar("Guardar .frm");
    QCoreApplication::processEvents();
    // A merge into a form that was read whole makes it the open one again.
    const QString elegido = m_dialogos->elegidos.value(0);
    if (!rutaAbierta().isEmpty() &&
        (rutaAbierta() != antes || (rutaAbierta() == elegido && Leer(elegido) != m_conocido.value(elegido))))
        formularioAbierto();
    return QString();
}

QString Paseo::guardarTxt() {
    const bool porMenu = m_azar.si(40);
    apuntar(porMenu ? QStringLiteral("Guardar (menú)") : QStringLiteral("Guardar .txt"));
    if (porMenu)
        pulsarMenu("guardar");
    else
        pulsar("Guardar .txt");
    QCoreApplication::processEvents();
    return QString();
}

QString Paseo::limpiar() {
    const bool porMenu = m_azar.si(40);
    apuntar(porMenu ? QStringLiteral("Limpiar (menú)") : QStringLiteral("Limpiar"));
    const QString antes = texto();
    if (porMenu)
        pulsarMenu("limpiar");
    else
        pulsar("Limpiar");
    QCoreApplication::processEvents();
    if (texto() == antes)
        return QString();
    if (!texto().isEmpty())
        return QStringLiteral("Limpiar dejó el panel con otro texto");
    m_partes.clear();
    m_nombres.clear();
    return QString();
}

QString Paseo::apariencia() {
    const QString caption = m_azar.uno(QStringList{"Fuente", "Color  -  Fuente", "Color  -  Fondo", "Conf. Default"});
    apuntar(caption);
    pulsar(caption);
    QCoreApplication::processEvents();
    return QString();
}

QString Paseo::banco() {
    auto* probar = qobject_cast<QLineEdit*>(control("txtProbar"));
    if (!probar)
        return QString();
    probar->setFocus();
    static const QString pool = T(u"0123456789abcXYZ.,-+ @\u00F1\u00E1\"");
    QString s;
    for (int i = 0, n = 1 + m_azar.hasta(8); i < n; ++i)
        s += pool.at(m_azar.hasta(int(pool.size())));
    apuntar(QStringLiteral("Probar «%1»").arg(s));
    pruebas::Escribir(probar, s);
    if (m_azar.si(20)) {
        apuntar(QStringLiteral(" retroceso"));
        Tecla(probar, Qt::Key_Backspace, QStringLiteral("\b"));
    }
    if (m_azar.si(15)) {
        apuntar(QStringLiteral(" Esc"));
        Tecla(probar, Qt::Key_Escape, QString());
    }
    return QString();
}

QString Paseo::cerrar() {
    apuntar(QStringLiteral("Cerrar la ventana"));
    const QString antes = texto();
    if (!w->close()) {
        apuntar(QStringLiteral(": sigue abierta"));
        QCoreApplication::processEvents();
        if (!w->isVisible())
            return QStringLiteral("el cierre cancelado ocultó la ventana");
        if (texto() != antes)
            return QStringLiteral("el cierre cancelado cambió el panel");
        return QString();
    }
    apuntar(QStringLiteral(": cerrada, ventana nueva"));
    // Saved, or the user chose not to: nothing is left for a next start.
    if (!copiasEn().isEmpty())
        return QStringLiteral("cerrada la ventana, queda una copia de recuperación");
    w.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_partes.clear();
    m_nombres.clear();
    if (const QString r = abrirVentana(); !r.isEmpty())
        return r;
    if (!texto().isEmpty())
        return QStringLiteral("la ventana nueva no empezó vacía");
    return QString();
}

// The run ends without a close, as when it is killed: the next start offers what the recovery
// copy held.
QString Paseo::terminar() {
    apuntar(QStringLiteral("Terminar sin cerrar, ventana nueva"));
    w.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QList<CopiaRecuperacion> copias = copiasEn();
    if (const QString r = abrirVentana(); !r.isEmpty())
        return r;
    m_partes.clear();
    m_nombres.clear();
    if (texto().isEmpty())
        return QString();
    for (const CopiaRecuperacion& c : copias) {
        if (c.texto != texto())
            continue;
        if (w->estado().bGuardado)
            return QStringLiteral("el código recuperado cuenta como guardado");
        m_partes = {c.texto};
        m_nombres = c.nombres;
        ++m_recuperadas;
        apuntar(QStringLiteral(": recuperado"));
        return QString();
    }
    return QStringLiteral("la ventana nueva muestra un texto que ninguna copia de recuperación tenía");
}

// ---------------------------------------------------------------------------------------------
// The checks after each step.

QString Paseo::revisarArchivos(Clase clase, const QString& panelAntes) {
    QStringList fallos;
    for (const Archivo& a : m_archivos) {
        const Contenido ahora = Leer(a.ruta);
        const Contenido antes = m_conocido.value(a.ruta);
        if (ahora == antes)
            continue;
        const QString nombre = QDir(m_carpetaFormularios).relativeFilePath(a.ruta);
        m_conocido.insert(a.ruta, ahora);
        if (a.tipo == Tipo::Intocable) {
            fallos << QStringLiteral("%1 cambió y no debía").arg(nombre);
        } else if (!m_dialogos->elegidos.contains(a.ruta)) {
            fallos << QStringLiteral("%1 cambió sin haberlo elegido").arg(nombre);
        } else if (ahora.clase != Contenido::Bytes) {
            fallos << QStringLiteral("%1 ya no es un archivo").arg(nombre);
        } else if (a.tipo == Tipo::Formulario) {
            if (clase != Clase::GuardarFrm)
                fallos << QStringLiteral("%1 cambió fuera de Guardar .frm").arg(nombre);
            else if (antes.clase != Contenido::Bytes)
                fallos << QStringLiteral("%1 apareció").arg(nombre);
            else if (const QString r = RevisarAnexo(antes.bytes, ahora.bytes, panelAntes); !r.isEmpty())
                fallos << nombre + QStringLiteral(": ") + r;
            else if (!w->estado().bGuardado)
                fallos << QStringLiteral("%1 se amplió y el resultado no cuenta como guardado").arg(nombre);
            ++m_fusiones;
        } else {
            // The pane's text, with or without the line break a text file ends with.
            const QString leido = cp1252::decodificar(ahora.bytes);
            if (clase != Clase::GuardarTxt && clase != Clase::Limpiar && clase != Clase::Cerrar)
                fallos << QStringLiteral("%1 cambió sin guardar").arg(nombre);
            else if (leido != panelAntes && leido != panelAntes + kCrLf)
                fallos << QStringLiteral("%1 no tiene el texto del panel").arg(nombre);
            else if (clase != Clase::Cerrar && !w->estado().bGuardado)
                fallos << QStringLiteral("%1 se guardó y el resultado no cuenta como guardado").arg(nombre);
            ++m_textos;
        }
    }
    // Nothing else in the forms' folders: no copy, temporary or leftover of a save.
    QSet<QString> conocidos;
    for (const Archivo& a : m_archivos) {
        conocidos.insert(a.ruta);
        for (QString d = QFileInfo(a.ruta).absolutePath(); d.startsWith(m_carpetaFormularios + "/");
             d = QFileInfo(d).absolutePath())
            conocidos.insert(d);
    }
    QDirIterator it(m_carpetaFormularios, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString r = it.next();
        if (!conocidos.contains(r) && !r.startsWith(m_carpetaFormularios + "/carpeta.frm/"))
            fallos << QStringLiteral("quedó %1").arg(QDir(m_carpetaFormularios).relativeFilePath(r));
        else if (r.startsWith(m_carpetaFormularios + "/carpeta.frm/"))
            fallos << QStringLiteral("apareció %1").arg(QDir(m_carpetaFormularios).relativeFilePath(r));
    }
    // Forms that merges made large start again from their first bytes (the walk's own doing).
    for (const Archivo& a : m_archivos) {
        if (a.tipo != Tipo::Formulario || m_conocido.value(a.ruta).bytes.size() < 64 * 1024)
            continue;
        EscribirArchivo(a.ruta, a.original);
        m_conocido.insert(a.ruta, Leer(a.ruta));
        apuntar(QStringLiteral(" [la prueba repone %1]").arg(QFileInfo(a.ruta).fileName()));
    }
    return fallos.join(QStringLiteral("; "));
}

QList<CopiaRecuperacion> Paseo::copiasEn() const {
    QList<CopiaRecuperacion> r;
    const QDir d(m_carpetaEstado);
    for (const QString& n : d.entryList(QDir::Files | QDir::Hidden)) {
        QFile f(d.filePath(n));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        if (const auto c = LeerRecuperacion(f.readAll()))
            r << *c;
    }
    return r;
}

// An unsaved pane is in the recovery copy a short while later, with the names generated; a
// saved or empty one leaves none.
QString Paseo::revisarRecuperacion() {
    ++m_revisionesRecuperacion;
    const bool sinGuardar = !w->estado().bGuardado && !m_panel->vacioSinEspacios();
    QStringList nombres = m_nombres;
    const auto bien = [&] {
        const QList<CopiaRecuperacion> copias = copiasEn();
        if (!sinGuardar)
            return copias.isEmpty();
        return copias.size() == 1 && copias.first().texto == texto() && copias.first().nombres == nombres;
    };
    if (QTest::qWaitFor(bien, 10000))
        return QString();
    const QList<CopiaRecuperacion> copias = copiasEn();
    QString que = QStringLiteral("%1 copias").arg(copias.size());
    if (copias.size() == 1)
        que += QStringLiteral(" (%1 el texto del panel, nombres %2 en lugar de %3)")
                   .arg(copias.first().texto == texto() ? QStringLiteral("con") : QStringLiteral("sin"),
                        copias.first().nombres.join(','), nombres.join(','));
    return sinGuardar ? QStringLiteral("la copia de recuperación no alcanzó al panel sin guardar: ") + que
                      : QStringLiteral("con el panel guardado o vacío queda recuperación: ") + que;
}

// ---------------------------------------------------------------------------------------------

void Paseo::actualizarRastro(int paso) {
    g_rastro = informe(paso, QStringLiteral("el proceso terminó de golpe (caída o informe del sanitizador arriba)"))
                   .toStdString();
    g_volcado = false;
}

QString Paseo::informe(int paso, const QString& fallo) const {
    QString s = QStringLiteral("\npaseo: %1 en el paso %2 de %3, semilla %4\n")
                    .arg(fallo)
                    .arg(paso)
                    .arg(m_pasos)
                    .arg(m_semilla);
    s += QStringLiteral("repetir: QUERTIX_SEMILLA=%1 QUERTIX_PASOS=%2 QT_QPA_PLATFORM=offscreen %3\n")
             .arg(m_semilla)
             .arg(paso + 1)
             .arg(QCoreApplication::applicationFilePath());
    s += QStringLiteral("últimos pasos:\n");
    for (const QString& l : m_ultimos)
        s += l + QLatin1Char('\n');
    return s;
}

QString Paseo::andar() {
    if (!m_raiz.isValid())
        return QStringLiteral("no se pudo crear la carpeta temporal del paseo: ") + m_raiz.errorString();
    prepararArchivos();
    if (const QString r = abrirVentana(); !r.isEmpty())
        return r;
    const bool traza = qEnvironmentVariableIsSet("QUERTIX_TRAZA");
    for (int paso = 0; paso < m_pasos; ++paso) {
        const Clase clase = elegirClase();
        m_pasoActual = paso;
        m_paso.clear();
        m_dialogos->registro.clear();
        m_dialogos->elegidos.clear();
        m_faltan.clear();
        // The step about to run is the last one a crash report names.
        m_ultimos.push_back(QStringLiteral("  %1 …").arg(paso));
        if (m_ultimos.size() > 15)
            m_ultimos.pop_front();
        actualizarRastro(paso);

        const QString panelAntes = texto();
        QString fallo;
        switch (clase) {
        case Clase::Generar:
            fallo = generar();
            break;
        case Clase::Abrir:
            fallo = abrir();
            break;
        case Clase::GuardarFrm:
            fallo = guardarFrm();
            break;
        case Clase::GuardarTxt:
            fallo = guardarTxt();
            break;
        case Clase::Limpiar:
            fallo = limpiar();
            break;
        case Clase::Apariencia:
            fallo = apariencia();
            break;
        case Clase::Banco:
            fallo = banco();
            break;
        case Clase::Cerrar:
            fallo = cerrar();
            break;
        case Clase::Terminar:
            fallo = terminar();
            break;
        }
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // What holds after every step.
        if (fallo.isEmpty() && !m_faltan.isEmpty())
            fallo = QStringLiteral("no hay ") + m_faltan.join(QStringLiteral(", "));
        if (fallo.isEmpty() && !w->isVisible())
            fallo = QStringLiteral("la ventana ya no se ve");
        if (fallo.isEmpty() && texto() != esperado())
            fallo = QStringLiteral("el panel no es lo generado desde la última limpieza");
        for (QLineEdit* campo : {m_nombre, m_enter})
            if (fallo.isEmpty())
                fallo = RevisarCampoNombre(campo);
        if (const QString r = revisarArchivos(clase, panelAntes); fallo.isEmpty())
            fallo = r;
        if (fallo.isEmpty() && paso % 40 == 39)
            fallo = revisarRecuperacion();

        QString linea = QStringLiteral("  %1 %2").arg(paso).arg(m_paso);
        for (const QString& r : std::as_const(m_dialogos->registro))
            linea += QStringLiteral("\n        ") + r;
        m_ultimos.back() = linea;
        if (traza)
            fprintf(stderr, "%s\n", qPrintable(linea));
        if (!fallo.isEmpty())
            return informe(paso, fallo);
    }
    // A long walk that never reached these would check little: the dice or the fixtures are off.
    if (m_pasos >= 1000) {
        if (m_generados == 0 || m_fusiones == 0 || m_reaperturas == 0 || m_textos == 0)
            return informe(m_pasos - 1, QStringLiteral("el paseo no llegó a generar, fusionar, guardar un texto y "
                                                       "abrir un segundo formulario en una ventana"));
    }
    return QString();
}

QString Paseo::resumen() const {
    return QStringLiteral("semilla %1, %2 pasos: %3 manejadores generados, %4 Generar rechazados, %5 fusiones, "
                          "%6 textos guardados, %7 formularios abiertos, %8 veces otro formulario en la misma "
                          "ventana (la primera en el paso %9), %10 ventanas, %11 recuperaciones, %12 revisiones "
                          "de la copia")
        .arg(m_semilla)
        .arg(m_pasos)
        .arg(m_generados)
        .arg(m_rechazados)
        .arg(m_fusiones)
        .arg(m_textos)
        .arg(m_aperturas)
        .arg(m_reaperturas)
        .arg(m_primeraReapertura)
        .arg(m_ventanas)
        .arg(m_recuperadas)
        .arg(m_revisionesRecuperacion);
}

} // namespace

namespace {
// The offscreen platform says, each time a suggestion list opens, what it cannot do with a
// popup; thousands of those lines would bury a report.
QtMessageHandler g_anterior = nullptr;
void FiltrarAvisos(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto) {
    if (tipo == QtWarningMsg && texto.startsWith(QLatin1String("This plugin does not support")))
        return;
    g_anterior(tipo, contexto, texto);
}
} // namespace

class TstPaseoVentana : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QGuiApplication::setQuitOnLastWindowClosed(false);
        g_anterior = qInstallMessageHandler(FiltrarAvisos);
    }
    void paseo();
};

void TstPaseoVentana::paseo() {
    bool ok = false;
    quint64 semilla = qEnvironmentVariable("QUERTIX_SEMILLA").toULongLong(&ok);
    if (!ok)
        semilla = 1;
    int pasos = qEnvironmentVariable("QUERTIX_PASOS").toInt(&ok);
    if (!ok || pasos <= 0)
        pasos = 2000;
    vigilarMuerte();
    QElapsedTimer reloj;
    reloj.start();
    QString fallo;
    QString resumen;
    {
        Paseo p(semilla, pasos);
        fallo = p.andar();
        resumen = p.resumen();
    }
    dejarDeVigilar();
    qInfo("%s; %lld ms", qPrintable(resumen), static_cast<long long>(reloj.elapsed()));
    if (!fallo.isEmpty()) {
        fprintf(stderr, "%s\n", qPrintable(fallo));
        QFAIL("el paseo se detuvo: la semilla y los pasos están arriba");
    }
}

QTEST_MAIN(TstPaseoVentana)
#include "tst_paseo_ventana.moc"
