#include "ui/Aplicacion.h"

#include "ui/Estilo.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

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

template <std::size_t N> bool Contiene(const char* const (&lista)[N], const QString& nombre) {
    return std::any_of(std::begin(lista), std::end(lista),
                       [&nombre](const char* opcion) { return nombre == QLatin1String(opcion); });
}

RespuestaTerminal Rechazo(const QString& motivo) {
    RespuestaTerminal r;
    r.estado = 2;
    r.errores =
        QStringLiteral("quertix: ") + motivo + QStringLiteral("\nPruebe «quertix --help» para más información.\n");
    return r;
}

RespuestaTerminal Respuesta(const QString& salida) {
    RespuestaTerminal r;
    r.salida = salida;
    return r;
}

} // namespace

std::optional<RespuestaTerminal> LeerArgumentos(const QStringList& argumentos) {
    for (qsizetype i = 0; i < argumentos.size(); ++i) {
        const QString& a = argumentos.at(i);
        if (a == QLatin1String("--help"))
            return Respuesta(
                QStringLiteral("Uso: quertix [--help | --version]\n"
                               "\n"
                               "Escribe el manejador KeyPress de Visual Basic que deja pasar a un TextBox\n"
                               "solo los caracteres elegidos. Sin opciones abre la ventana, que necesita\n"
                               "una pantalla (DISPLAY o WAYLAND_DISPLAY).\n"
                               "\n"
                               "  --help       muestra esta ayuda y termina\n"
                               "  --version    muestra la versión y termina\n"
                               "\n"
                               "También acepta las opciones de Qt, como -style o -platform.\n"));
        if (a == QLatin1String("--version"))
            return Respuesta(QStringLiteral("Quertix " QUERTIX_VERSION "\n"));
        if (a.size() < 2 || !a.startsWith(QLatin1Char('-')))
            return Rechazo(QStringLiteral("argumento no reconocido: «%1»").arg(a));
        // Qt reads "--style" as "-style".
        const QString sinGuiones = a.mid(a.startsWith(QLatin1String("--")) ? 2 : 1);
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

std::optional<int> AtenderArgumentos(int argc, char* argv[]) {
    QStringList argumentos;
    for (int i = 1; i < argc; ++i)
        argumentos << QString::fromLocal8Bit(argv[i]);
    const auto respuesta = LeerArgumentos(argumentos);
    if (!respuesta)
        return std::nullopt;
    std::fputs(respuesta->salida.toLocal8Bit().constData(), stdout);
    std::fputs(respuesta->errores.toLocal8Bit().constData(), stderr);
    return respuesta->estado;
}

bool HayPantalla() {
    if (qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
        qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return true;
    std::fputs("quertix: no hay pantalla disponible (DISPLAY y WAYLAND_DISPLAY sin definir).\n", stderr);
    return false;
}

void PrepararAplicacion(QApplication& app) {
    // No display name: Qt would add it to every title ("Atención — Quertix"), and each
    // window and box shows exactly the title it is given.
    QApplication::setApplicationName(QStringLiteral("Quertix"));
    // Lets docks and task bars match the window to its desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.quertix.Quertix"));
    // Around whatever style the desktop or the user (-style, QT_STYLE_OVERRIDE) chose.
    QApplication::setStyle(new EstiloQuertix(QApplication::style()));
    auto* traductor = new QTranslator(&app);
    if (traductor->load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(traductor);
}

} // namespace quertix
