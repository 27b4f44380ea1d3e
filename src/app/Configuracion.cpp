/*
 * Carries the result pane's look and the paste-filter option between the running program and a
 * settings store that holds them as text. Loading reads key by key and applies what can be parsed;
 * saving rebuilds the values from live state and sends them as one batch through EscribirCambios.
 * Both sides meet in c.ajustesConocidos, which tells a value this run changed from one it merely
 * loaded. Start-up therefore has to load first and call RecordarAjustes afterwards, before the
 * first save.
 */
#include "app/Configuracion.h"

#include "core/TextoConfiguracion.h"

#include <QFont>
#include <QStringList>

#include <cstdio>

namespace quertix {
namespace {

const QString kFont = QStringLiteral("Font");
const QString kFontColor = QStringLiteral("FontColor");
const QString kFontBold = QStringLiteral("FontBold");
const QString kFontItalic = QStringLiteral("FontItalic");
const QString kFontSize = QStringLiteral("FontSize");
const QString kBackColor = QStringLiteral("BackColor");
const QString kFiltrarPegado = QStringLiteral("FiltrarPegado");

// Edits a copy of the pane's whole font and sets it back, so changes add up: setting the size
// after bold keeps the bold.
template <typename Cambio> void CambiarFuente(PanelResultado& panel, Cambio cambio) {
    QFont f = panel.fuente();
    cambio(f);
    panel.fijarFuente(f);
}

std::vector<ValorConfiguracion> ValoresApariencia(Contexto& c) {
    const QString seccion = SeccionConfiguracion();
    const QFont fuente = c.txtResultado.fuente();
    // txtFont holds the name the pane is waiting to show: the stored one, until the pane's
    // first change takes it. A run that never changed the pane would otherwise store the
    // Arial of start-up over the user's font.
    const QString nombre = c.txtResultado.nombreFuente().isEmpty() ? fuente.family() : c.txtResultado.nombreFuente();
    return {
        {seccion, kFont, nombre},
        {seccion, kFontBold, TextoBandera(fuente.bold())},
        {seccion, kFontItalic, TextoBandera(fuente.italic())},
        {seccion, kFontSize, TextoTamano(fuente.pointSizeF())},
        {seccion, kFontColor, TextoColor(c.estado.lColorFuente)},
        {seccion, kBackColor, TextoColor(c.txtResultado.colorFondo())},
    };
}

ValorConfiguracion ValorOpciones(const EstadoPrincipal& e) {
    return {SeccionOpciones(), kFiltrarPegado, TextoBandera(e.bFiltrarPegado)};
}

std::vector<ValorConfiguracion> ValoresAjustes(Contexto& c) {
    std::vector<ValorConfiguracion> valores = ValoresApariencia(c);
    valores.push_back(ValorOpciones(c.estado));
    return valores;
}

// Gives, for example, "txtResultado/FontBold". Lookups and inserts both build the key here, so
// they cannot drift apart.
QString ClaveConocida(const ValorConfiguracion& v) {
    return v.seccion + QLatin1Char('/') + v.clave;
}

// The batch as this run has it: what it has not changed yields to what the store holds; once
// stored, it is what the run knows the store to hold.
bool EscribirCambios(Contexto& c, AlmacenConfiguracion& almacen, const QString& aplicacion,
                     std::vector<ValorConfiguracion> valores) {
    for (ValorConfiguracion& v : valores) {
        // A key not yet recorded counts as changed and is written outright. With "Falso" recorded
        // for FiltrarPegado, an option still off yields to the store, while "Verdadero" differs
        // and replaces what is there.
        const auto conocido = c.ajustesConocidos.constFind(ClaveConocida(v));
        v.soloSiFalta = conocido != c.ajustesConocidos.cend() && *conocido == v.valor;
    }
    // Leaving before the map is touched keeps a changed value different from the recorded one, so
    // the next save still sends it as a change.
    if (!almacen.escribirVarios(aplicacion, valores))
        return false;
    // Values that yielded are recorded too, as this run has them and not as the store may hold
    // them, so they go on yielding.
    for (const ValorConfiguracion& v : valores)
        c.ajustesConocidos.insert(ClaveConocida(v), v.valor);
    return true;
}

} // namespace

void CargarConfiguracion(Contexto& c, AlmacenConfiguracion& almacen, const QString& aplicacion) {
    const QString seccion = SeccionConfiguracion();
    auto leer = [&](const QString& clave) { return almacen.leer(aplicacion, seccion, clave); };

    const QString nombre = leer(kFont);
    c.txtResultado.fijarNombreFuente(NombreFuenteAdmitido(nombre) ? nombre : c.txtResultado.fuente().family());

    if (const auto color = LeerColor(leer(kFontColor)))
        c.estado.lColorFuente = *color;

    const QString negrita = leer(kFontBold);
    // LeerBandera gives a plain flag with no "missing" state; without this test an absent key
    // would switch off the pane's own bold.
    if (!negrita.isEmpty())
        CambiarFuente(c.txtResultado, [&](QFont& f) { f.setBold(LeerBandera(negrita)); });

    const QString cursiva = leer(kFontItalic);
    if (!cursiva.isEmpty())
        CambiarFuente(c.txtResultado, [&](QFont& f) { f.setItalic(LeerBandera(cursiva)); });

    if (const auto tamano = LeerTamano(leer(kFontSize)))
        CambiarFuente(c.txtResultado, [&](QFont& f) { f.setPointSizeF(*tamano); });

    if (const auto fondo = LeerColor(leer(kBackColor)))
        c.txtResultado.fijarColorFondo(*fondo);
}

// The values are built inside the try as well: an exception leaving a noexcept function would end
// the program.
bool GuardarConfiguracion(Contexto& c, AlmacenConfiguracion& almacen, const QString& aplicacion) noexcept {
    try {
        return EscribirCambios(c, almacen, aplicacion, ValoresApariencia(c));
    } catch (...) {
        return false;
    }
}

// Unlike bold and italic, an empty value is not skipped here: it sets the option to off.
void CargarOpciones(EstadoPrincipal& e, AlmacenConfiguracion& almacen, const QString& aplicacion) {
    e.bFiltrarPegado = LeerBandera(almacen.leer(aplicacion, SeccionOpciones(), kFiltrarPegado));
}

bool GuardarAjustes(Contexto& c, AlmacenConfiguracion& almacen, const QString& aplicacion) noexcept {
    try {
        return EscribirCambios(c, almacen, aplicacion, ValoresAjustes(c));
    } catch (...) {
        return false;
    }
}

// Goes through the same ValoresAjustes as the save, so the texts compare equal until the user
// changes something.
void RecordarAjustes(Contexto& c) {
    c.ajustesConocidos.clear();
    for (const ValorConfiguracion& v : ValoresAjustes(c))
        c.ajustesConocidos.insert(ClaveConocida(v), v.valor);
}

QString GuardarAjustesAlCerrar(Contexto& c, AlmacenConfiguracion& almacen, const QString& aplicacion) noexcept {
    try {
        QStringList avisos;
        if (!GuardarAjustes(c, almacen, aplicacion)) {
            const QString fallo = almacen.avisoDeFallo();
            avisos << (fallo.isEmpty() ? QStringLiteral("La configuración no se pudo guardar.") : fallo);
        }
        const QString hallado = almacen.tomarAviso();
        // The store may give the same sentence as failure and as notice; it is then told once.
        if (!hallado.isEmpty() && !avisos.contains(hallado))
            avisos << hallado;
        const QString texto = avisos.join(QLatin1Char(' '));
        if (!texto.isEmpty()) {
            std::fprintf(stderr, "%s: %s\n", aplicacion.toLocal8Bit().constData(), texto.toLocal8Bit().constData());
            std::fflush(stderr);
        }
        // Called with an empty text too, which takes back what an earlier close request left.
        almacen.avisarAlArrancar(aplicacion, texto);
        return texto;
    } catch (...) {
        return QString();
    }
}

} // namespace quertix
