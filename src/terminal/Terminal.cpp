/*
 * Decides from the command line whether the program answers in the terminal or opens its window,
 * and carries that out. Principal sends a known order to EjecutarOrden and anything else to
 * LeerArgumentos; both return their answer as a RespuestaTerminal, which Principal alone writes
 * out and turns into the exit status. An empty result from LeerArgumentos means the window, which
 * lives in a separate module that AbrirVentana loads at run time. The orders therefore run without
 * loading that module or needing a display.
 */
#include "terminal/Terminal.h"

#include "platform/Consola.h"

#include <QFileInfo>
#include <QLibrary>

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace quertix {
namespace {

// Qt's own options, as QGuiApplication, QApplication and the X11 platform take them off the
// command line; each may also be written with two dashes. Qt reads the value of these from
// the next argument,
const char* const kQtConValor[] = {"display",       "geometry",
                                   "icon",          "name",
                                   "platform",      "platformpluginpath",
                                   "platformtheme", "plugin",
                                   "qmljsdebugger", "qwindowgeometry",
                                   "qwindowicon",   "qwindowtitle",
                                   "session",       "style",
                                   "stylesheet",    "title",
                                   "visual"};
// of these also from "-option=value",
const char* const kQtConIgual[] = {"qmljsdebugger", "style", "stylesheet"};
// and these take none.
const char* const kQtSinValor[] = {"dograb", "nograb", "reverse", "sync", "testability", "widgetcount"};

// Takes the array by reference so that its length is deduced and cannot fall out of step with the
// list. Names are compared exactly, without their dashes.
template <std::size_t N> bool Contiene(const char* const (&lista)[N], const QString& nombre) {
    return std::any_of(std::begin(lista), std::end(lista),
                       [&nombre](const char* opcion) { return nombre == QLatin1String(opcion); });
}

RespuestaTerminal Rechazo(const QString& motivo) {
    RespuestaTerminal r;
    r.estado = kSalidaUso;
    r.errores =
        QStringLiteral("quertix: ") + motivo + QStringLiteral("\nPruebe «quertix --help» para más información.\n");
    return r;
}

RespuestaTerminal Respuesta(const QString& salida) {
    RespuestaTerminal r;
    r.salida = consola::bytes(salida);
    return r;
}

QString Ayuda() {
    return QStringLiteral("Uso: quertix [--help | --version]\n"
                          "     quertix generar --nombre NOMBRE [--tipo TIPO | CLASES...] [OPCIONES...]\n"
                          "     quertix formulario [--simular] [--reglas ARCHIVO] FORMULARIO.frm\n"
                          "     quertix revisar [--json] RUTA...\n"
                          "\n"
                          "Escribe el manejador KeyPress de Visual Basic que deja pasar a un TextBox\n"
                          "solo los caracteres elegidos. Sin argumentos abre la ventana, que necesita\n"
                          "una pantalla (DISPLAY o WAYLAND_DISPLAY); las órdenes no la necesitan.\n"
                          "Con la ruta de un formulario .frm, la ventana lo abre al empezar.\n"
                          "\n"
                          "Órdenes:\n"
                          "  generar      escribe un manejador en la salida estándar o en un formulario\n"
                          "  formulario   genera para todos los TextBox de un formulario a la vez\n"
                          "  revisar      dice qué TextBox de formularios, proyectos y carpetas tienen KeyPress\n"
                          "Cada orden explica sus opciones con «quertix ORDEN --help».\n"
                          "\n"
                          "  --help       muestra esta ayuda y termina\n"
                          "  --version    muestra la versión y termina\n"
                          "\n"
                          "También acepta las opciones de Qt, como -style o -platform.\n");
}

} // namespace

// Must name the same orders as EjecutarOrden: one missing here would never get there from
// Principal, and one missing there would be refused as unknown.
bool EsOrden(const QString& argumento) {
    return argumento == QLatin1String("generar") || argumento == QLatin1String("formulario") ||
           argumento == QLatin1String("revisar");
}

RespuestaTerminal EjecutarOrden(const QStringList& argumentos) {
    // value(0) yields an empty string for an empty list, which ends in the refusal below instead
    // of an out-of-range access.
    const QString orden = argumentos.value(0);
    const QStringList resto = argumentos.mid(1);
    if (orden == QLatin1String("generar"))
        return OrdenGenerar(resto);
    if (orden == QLatin1String("formulario"))
        return OrdenFormulario(resto);
    if (orden == QLatin1String("revisar"))
        return OrdenRevisar(resto);
    return Rechazo(QStringLiteral("orden desconocida: «%1»").arg(orden));
}

// Returns nothing when the window should open, and otherwise the answer to the first argument that
// calls for one; what follows that argument is not examined.
std::optional<RespuestaTerminal> LeerArgumentos(const QStringList& argumentos) {
    // Allows a single form. With "A.frm B.frm" the second one skips the branch below and is
    // refused as an unrecognized argument.
    bool conFormulario = false;
    for (qsizetype i = 0; i < argumentos.size(); ++i) {
        const QString& a = argumentos.at(i);
        // One form to open in the window, as "Abrir con Quertix" passes it.
        if (!conFormulario && !a.startsWith(QLatin1Char('-')) &&
            a.endsWith(QLatin1String(".frm"), Qt::CaseInsensitive)) {
            conFormulario = true;
            continue;
        }
        // Arguments are taken in order, so in "-style --help" the second is consumed as the value
        // of the first and no help is shown.
        if (a == QLatin1String("--help") || a == QLatin1String("-h"))
            return Respuesta(Ayuda());
        if (a == QLatin1String("--version"))
            return Respuesta(QStringLiteral("Quertix " QUERTIX_VERSION "\n"));
        // Also catches an empty argument and a lone "-", neither of which names an option.
        if (a.size() < 2 || !a.startsWith(QLatin1Char('-')))
            return Rechazo(QStringLiteral("argumento no reconocido: «%1»").arg(a));
        // Qt reads "--style" as "-style".
        const QString sinGuiones = a.mid(a.startsWith(QLatin1String("--")) ? 2 : 1);
        // "-style=fusion" is accepted because style is in kQtConIgual, while "-platform=xcb" falls
        // through to the refusal: that option takes its value only from the next argument.
        const qsizetype igual = sinGuiones.indexOf(QLatin1Char('='));
        if (igual >= 0) {
            if (Contiene(kQtConIgual, sinGuiones.left(igual)))
                continue;
        } else if (Contiene(kQtSinValor, sinGuiones)) {
            continue;
        } else if (Contiene(kQtConValor, sinGuiones)) {
            // Qt would leave a value-less "-style" in place and start as if it were not there.
            if (++i == argumentos.size())
                return Rechazo(QStringLiteral("falta el valor de la opción «%1»").arg(a));
            continue;
        }
        return Rechazo(QStringLiteral("opción no reconocida: «%1»").arg(a));
    }
    return std::nullopt;
}

bool HayPantalla() {
    return consola::hayPantalla();
}

// Returns the window's own exit status, or 1 when the module could not be used. The folder of the
// program is tried before any other.
int AbrirVentana(int argc, char* argv[], AlAbrirVentana alAbrir) {
    const QString nombre = QStringLiteral(QUERTIX_NOMBRE_MODULO_VENTANA);
    QStringList rutas{consola::carpetaDelPrograma() + QLatin1Char('/') + nombre};
#ifdef QUERTIX_CARPETA_VENTANA_COMPILADA
    // Programs run from the build tree (the bench) find the module where it was built.
    rutas << QStringLiteral(QUERTIX_CARPETA_VENTANA_COMPILADA) + QLatin1Char('/') + nombre;
#endif
    using Abrir = int (*)(int, char**, AlAbrirVentana);
    // Stands as the reason when none of the candidate files exists.
    QString motivo = QStringLiteral("no está junto al programa");
    // The first file that exists decides. If it fails to load, the search stops there, so the
    // message gives that file's error and is not blurred by a later candidate.
    for (const QString& ruta : rutas) {
        if (!QFileInfo(ruta).isFile())
            continue;
        // The library stays loaded until the program ends: the window lives in it.
        QLibrary modulo(ruta);
        // resolve loads the library if needed and returns null both when loading fails and when
        // the symbol is absent. The cast is not checked by anything, so Abrir must be kept
        // identical to the signature of the exported function.
        if (auto abrir = reinterpret_cast<Abrir>(modulo.resolve("quertix_abrir_ventana")))
            return abrir(argc, argv, alAbrir);
        motivo = modulo.errorString();
        break;
    }
    consola::escribir(
        stderr, consola::bytes(QStringLiteral("quertix: no se pudo cargar la ventana (%1): %2\n").arg(nombre, motivo)));
    return 1;
}

int Principal(int argc, char* argv[]) {
    const QStringList argumentos = consola::argumentos(argc, argv);
    std::optional<RespuestaTerminal> respuesta;
    // An order counts only as the first argument: in "-style fusion generar" the last word goes to
    // LeerArgumentos, which refuses it.
    if (!argumentos.isEmpty() && EsOrden(argumentos.first()))
        respuesta = EjecutarOrden(argumentos);
    else
        respuesta = LeerArgumentos(argumentos);
    if (!respuesta) {
        // Before Qt: without a display Qt would abort with a long message.
        if (!HayPantalla())
            return 1;
        consola::antesDeLaVentana();
        return AbrirVentana(argc, argv);
    }
    // The output already comes as bytes in the encoding each order chose, whereas the errors are
    // still text and are converted here.
    consola::escribir(stdout, respuesta->salida);
    consola::escribir(stderr, consola::bytes(respuesta->errores));
    // Buffered output may fail only when it is flushed, so the flush has to come before the ferror
    // test. That test changes the status only of a run that had gone well; an earlier failure
    // keeps its own code.
    std::fflush(stdout);
    // A full disk or a closed pipe: the code did not arrive, and a script must know.
    if (std::ferror(stdout) && respuesta->estado == kSalidaBien)
        return kSalidaRechazo;
    return respuesta->estado;
}

} // namespace quertix
