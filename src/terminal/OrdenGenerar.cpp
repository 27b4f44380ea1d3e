/*
 * Carries out "quertix generar": turns the arguments into one TextBox's KeyPress handler and
 * either returns its bytes or merges it into a form. The options drive a PanelOpciones over an
 * EstadoPrincipal, as clicks in the window would, and the accepted set and the code are then taken
 * from that state. Each check returns its own RespuestaTerminal on failure, through Uso for a
 * wrong command line and Rechazo for a refused request. The merge comes after all the checks, so a
 * refused name or an empty set never reaches the form.
 */
#include "terminal/Opciones.h"
#include "terminal/Terminal.h"

#include "platform/Consola.h"

#include "core/CamposNombre.h"
#include "core/ClasesFijas.h"
#include "core/CodigoPagina.h"
#include "core/ConjuntoAceptado.h"
#include "core/GenerarCodigo.h"
#include "core/PanelOpciones.h"
#include "core/ReglasGenerar.h"
#include "files/FusionPanel.h"
#include "files/GuardoDatos.h"
#include "forms/LectorFormulario.h"

namespace quertix {

using terminal::Opcion;
using terminal::ParaTerminal;
using terminal::Plano;
using terminal::RechazoDelNombre;

namespace {

// A {} in the second place is a null QChar, which LeerOpciones skips when it matches short names,
// so those options have only the long form. The third field decides whether the following argument
// is consumed as a value. The long names are also the keys OrdenGenerar looks up with tiene and
// valor; a spelling that differs there would simply read as an option not given.
const QList<Opcion> kOpcionesGenerar = {
    {QStringLiteral("nombre"), QLatin1Char('n'), true},
    {QStringLiteral("enter"), QLatin1Char('e'), true},
    {QStringLiteral("tipo"), QLatin1Char('t'), true},
    {QStringLiteral("numeros"), {}, false},
    {QStringLiteral("letras"), {}, false},
    {QStringLiteral("mayusculas"), {}, false},
    {QStringLiteral("minusculas"), {}, false},
    {QStringLiteral("sin-tildes"), {}, false},
    {QStringLiteral("sin-espacios"), {}, false},
    {QStringLiteral("operadores"), {}, false},
    {QStringLiteral("signos"), {}, false},
    {QStringLiteral("caracteres"), QLatin1Char('c'), true},
    {QStringLiteral("mensaje"), QLatin1Char('m'), false},
    {QStringLiteral("bloquear"), QLatin1Char('b'), false},
    {QStringLiteral("filtrar-pegado"), QLatin1Char('p'), false},
    {QStringLiteral("numero-bien-formado"), {}, false},
    {QStringLiteral("decimales"), QLatin1Char('d'), true},
    {QStringLiteral("formulario"), QLatin1Char('f'), true},
    {QStringLiteral("utf8"), {}, false},
    {QStringLiteral("help"), QLatin1Char('h'), false},
};

// The options that choose characters by class, as the manual mode of the panel does.
const QStringList kClases = {QStringLiteral("numeros"),    QStringLiteral("letras"),     QStringLiteral("mayusculas"),
                             QStringLiteral("minusculas"), QStringLiteral("sin-tildes"), QStringLiteral("sin-espacios"),
                             QStringLiteral("operadores"), QStringLiteral("signos"),     QStringLiteral("caracteres")};

// Written by hand, not built from kOpcionesGenerar: an option added to the table is accepted at
// once but appears here only if it is added too. The type names and the 0 to 15 range are likewise
// repeated in OrdenGenerar's checks and messages.
QString AyudaGenerar() {
    return QStringLiteral("Uso: quertix generar --nombre NOMBRE [--tipo TIPO | CLASES...] [OPCIONES...]\n"
                          "\n"
                          "Escribe en la salida estándar el manejador KeyPress del TextBox NOMBRE, con los\n"
                          "mismos bytes que «Guardar .txt» (Windows-1252, CR LF), o lo añade a un formulario.\n"
                          "\n"
                          "  -n, --nombre NOMBRE       el TextBox (obligatorio)\n"
                          "  -e, --enter CONTROL       el control que recibe el foco al pulsar Intro\n"
                          "  -t, --tipo TIPO           un tipo ya hecho: literal, literal-con-simbolos,\n"
                          "                            enteros, decimales, e-mail o password (sin importar\n"
                          "                            mayúsculas ni tildes)\n"
                          "Clases de caracteres, en lugar de --tipo:\n"
                          "      --numeros             los dígitos\n"
                          "      --letras              las letras, con tildes y espacio\n"
                          "      --mayusculas          solo las mayúsculas (implica --letras)\n"
                          "      --minusculas          solo las minúsculas (implica --letras)\n"
                          "      --sin-tildes          las letras sin tildes (implica --letras)\n"
                          "      --sin-espacios        las letras sin el espacio (implica --letras)\n"
                          "      --operadores          - + * / % # $ \\ ^ < >\n"
                          "      --signos              el espacio y , . ; : _ ( ) ¿ ? ¡ ! & @ { } [ ] º ª |\n"
                          "  -c, --caracteres TEXTO    estos caracteres, tal como se escriben\n"
                          "Opciones del código:\n"
                          "  -m, --mensaje             un mensaje por cada tecla rechazada\n"
                          "  -b, --bloquear            bloquea el menú de copiar y pegar (MouseDown)\n"
                          "  -p, --filtrar-pegado      filtra también lo pegado (Change)\n"
                          "      --numero-bien-formado un solo separador decimal y el signo solo al principio\n"
                          "  -d, --decimales N         como máximo N decimales, de 0 (cualquiera) a 15\n"
                          "                            (implica --numero-bien-formado)\n"
                          "Salida:\n"
                          "  -f, --formulario ARCHIVO  añade el código al formulario .frm, como «Guardar .frm»\n"
                          "      --utf8                escribe UTF-8 en lugar de Windows-1252\n"
                          "  -h, --help                muestra esta ayuda y termina\n"
                          "\n"
                          "Estado de salida: 0 si escribió el código, 1 si se rechazó (nombre, caracteres,\n"
                          "formulario), 2 si las opciones son incorrectas.\n");
}

// For a command line that cannot be understood; it points the user to --help, which Rechazo does
// not.
RespuestaTerminal Uso(const QString& motivo) {
    RespuestaTerminal r;
    r.estado = kSalidaUso;
    r.errores = QStringLiteral("quertix generar: ") + motivo +
                QStringLiteral("\nPruebe «quertix generar --help» para más información.\n");
    return r;
}

// For a well-formed command whose content is refused. The message may be one the window also
// shows, so its CR LF breaks go through ParaTerminal first.
RespuestaTerminal Rechazo(const QString& mensaje) {
    RespuestaTerminal r;
    r.estado = kSalidaRechazo;
    r.errores = QStringLiteral("quertix generar: ") + ParaTerminal(mensaje) + QLatin1Char('\n');
    return r;
}

// The preset's place in the panel's list, compared without case or accents.
int IndiceDelTipo(const PanelOpciones& panel, const QString& tipo) {
    // Both sides go through Plano, so "LITERAL_CON_SIMBOLOS" finds a list entry written "Literal
    // con Símbolos". The index returned is a position in cmbTipos, the one elegirTipo expects; -1
    // means no entry matched.
    const QString buscado = Plano(tipo);
    for (int i = 0; i < panel.cmbTipos.elementos.size(); ++i)
        if (Plano(panel.cmbTipos.elementos.at(i)) == buscado)
            return i;
    return -1;
}

} // namespace

RespuestaTerminal OrdenGenerar(const QStringList& argumentos) {
    const terminal::OpcionesLeidas o = terminal::LeerOpciones(argumentos, kOpcionesGenerar);
    if (!o.error.isEmpty())
        return Uso(o.error);
    // Help comes after the parse error but before every other check: "--help" works without
    // --nombre and with stray operands, while "--help --xyz" still reports the unknown option.
    if (o.tiene(QStringLiteral("help"))) {
        RespuestaTerminal r;
        r.salida = AyudaGenerar().toUtf8();
        return r;
    }
    if (!o.operandos.isEmpty())
        return Uso(QStringLiteral("argumento no reconocido: «%1»").arg(o.operandos.first()));

    // The panel as the window starts it: the fixed classes stored, the automatic mode chosen.
    EstadoPrincipal e;
    GuardarClasesFijas(e);
    PanelOpciones panel(e);
    // With neither --tipo nor a class, the panel stays in this mode down to the empty-set check.
    panel.seleccionarOpcion(PanelOpciones::Opcion::Auto);

    // Collected in the order of kClases, not in the order typed: with "--signos --numeros --tipo
    // enteros" the message names --numeros.
    QStringList clases;
    for (const QString& c : kClases)
        if (o.tiene(c))
            clases.append(c);
    if (o.tiene(QStringLiteral("tipo"))) {
        if (!clases.isEmpty())
            return Uso(QStringLiteral("--tipo no se combina con --%1: elija un tipo o las clases de caracteres")
                           .arg(clases.first()));
        const int indice = IndiceDelTipo(panel, o.valor(QStringLiteral("tipo")));
        if (indice < 0)
            return Uso(QStringLiteral("tipo desconocido: «%1» (literal, literal-con-simbolos, enteros, decimales, "
                                      "e-mail, password)")
                           .arg(o.valor(QStringLiteral("tipo"))));
        panel.elegirTipo(indice);
    } else if (!clases.isEmpty()) {
        // Refused before the panel is touched, because the two elegirOpcion calls below would
        // otherwise run one after the other and the later one would decide.
        if (o.tiene(QStringLiteral("mayusculas")) && o.tiene(QStringLiteral("minusculas")))
            return Uso(QStringLiteral("--mayusculas y --minusculas se excluyen; sin ninguna de las dos se aceptan "
                                      "ambas"));
        // The mode matters beyond the clicks: modoManual() is passed to
        // ConjuntoAceptado::DelEstado further down.
        panel.seleccionarOpcion(PanelOpciones::Opcion::Manual);
        // Each option that narrows the letters also turns them on, so "--sin-tildes" alone clicks
        // Letras to true and then Tilde to false. The Letras click goes first, and the narrowing
        // choices are applied on top of it.
        const bool letras = o.tiene(QStringLiteral("letras")) || o.tiene(QStringLiteral("mayusculas")) ||
                            o.tiene(QStringLiteral("minusculas")) || o.tiene(QStringLiteral("sin-tildes")) ||
                            o.tiene(QStringLiteral("sin-espacios"));
        if (letras)
            panel.clicCasilla(PanelOpciones::Casilla::Letras, true);
        if (o.tiene(QStringLiteral("mayusculas")))
            panel.elegirOpcion(PanelOpciones::Opcion::May);
        if (o.tiene(QStringLiteral("minusculas")))
            panel.elegirOpcion(PanelOpciones::Opcion::Min);
        // The option is worded as a negative and the box as a positive, hence false here and for
        // the spaces below.
        if (o.tiene(QStringLiteral("sin-tildes")))
            panel.clicCasilla(PanelOpciones::Casilla::Tilde, false);
        if (o.tiene(QStringLiteral("sin-espacios")))
            panel.clicCasilla(PanelOpciones::Casilla::Espacios, false);
        if (o.tiene(QStringLiteral("numeros")))
            panel.clicCasilla(PanelOpciones::Casilla::Numeros, true);
        if (o.tiene(QStringLiteral("operadores")))
            panel.clicCasilla(PanelOpciones::Casilla::Operadores, true);
        if (o.tiene(QStringLiteral("signos")))
            panel.clicCasilla(PanelOpciones::Casilla::Literales, true);
        // "--caracteres=" counts as a class even with nothing after the sign: it selects the
        // manual mode and passes an empty text.
        if (o.tiene(QStringLiteral("caracteres")))
            panel.cambiarManual(o.valor(QStringLiteral("caracteres")));
    }
    // From here on the options apply to a preset and to chosen classes alike.
    if (o.tiene(QStringLiteral("mensaje")))
        panel.clicCasilla(PanelOpciones::Casilla::Mensaje, true);
    if (o.tiene(QStringLiteral("bloquear")))
        panel.clicCasilla(PanelOpciones::Casilla::CopyPaste, true);
    // These fields are set directly in the state rather than by a click on the panel. They must be
    // in place before DelEstado and PedidoDelEstado read e.
    e.bFiltrarPegado = o.tiene(QStringLiteral("filtrar-pegado"));
    // Any use of --decimales turns the well-formed number on, even "--decimales 0", which puts no
    // limit on the decimals.
    e.bNumeroBienFormado = o.tiene(QStringLiteral("numero-bien-formado")) || o.tiene(QStringLiteral("decimales"));
    if (o.tiene(QStringLiteral("decimales"))) {
        bool ok = false;
        const int n = o.valor(QStringLiteral("decimales")).toInt(&ok);
        // toInt returns 0 for text it cannot read, and 0 is a valid choice here, so only ok tells
        // "abc" from "0". "15" passes; "16" and "-1" are refused.
        if (!ok || n < 0 || n > 15)
            return Uso(QStringLiteral("--decimales espera un número de 0 a 15, no «%1»")
                           .arg(o.valor(QStringLiteral("decimales"))));
        e.iDecimales = n;
    }

    // Generate's checks, in its order, with its words.
    const QString nombre = o.valor(QStringLiteral("nombre"));
    const QString enter = o.valor(QStringLiteral("enter"));
    // valor gives an empty string both when --nombre is absent and when it is given empty, so both
    // end here. The test is needed because RechazoDelNombre lets an empty name through, as it must
    // for an enter that was not given.
    if (nombre.isEmpty())
        return Rechazo(TextoFaltaNombre());
    // Both names pass this check before either is compared with the reserved words, so a badly
    // formed enter is reported ahead of a reserved nombre.
    for (const QString& n : {nombre, enter}) {
        const RechazoNombre rechazo = RechazoDelNombre(n);
        if (rechazo != RechazoNombre::Ninguno)
            return Rechazo(QStringLiteral("«%1»: ").arg(n) + TextoRechazo(rechazo));
    }
    for (const QString& n : {nombre, enter})
        if (EsPalabraReservada(n))
            return Rechazo(TextoPalabraReservada(n));
    // Compared without case, as Visual Basic treats names: "txtEdad" and "TXTEDAD" are the same
    // control. An absent enter cannot match, since nombre is not empty by now.
    if (Minusculas(enter) == Minusculas(nombre))
        return Rechazo(TextoEnterIgualNombre());

    // With a form, the code is written for it: a control array gets its Index, and a name the
    // form has no TextBox of is refused, as the window's question answered with its default No.
    const QString ruta = o.valor(QStringLiteral("formulario"));
    // Presence is kept apart from the path, so that "--formulario=" is a usage error and does not
    // fall back to standard output.
    const bool conFormulario = o.tiene(QStringLiteral("formulario"));
    bool arreglo = false;
    if (conFormulario) {
        if (ruta.isEmpty())
            return Uso(QStringLiteral("--formulario necesita la ruta de un formulario"));
        const LecturaFormulario lectura = LeerFormulario(ruta);
        if (!lectura.ok)
            return Rechazo(MensajeFormularioIlegible(ruta, lectura.error).texto);
        // The lookup gives null when the form has no control of that name, so this test has to
        // come before esTextBox. Each case has its own message.
        const ControlFormulario* control = lectura.control(nombre);
        if (!control)
            return Rechazo(TextoSinControl(NombreArchivo(ruta), nombre));
        if (!control->esTextBox())
            return Rechazo(TextoNoEsTextBox(NombreArchivo(ruta), control->nombre, control->clase));
        // Only a form can tell that the name is a control array; without --formulario it stays
        // false and the request is made for a single control.
        arreglo = lectura.esArreglo(nombre);
    }

    // Taken once every option has reached e. An empty set would mean a handler that accepts no
    // character, so it is refused before any code is generated.
    const ConjuntoAceptado conjunto = ConjuntoAceptado::DelEstado(e, panel.modoManual());
    if (conjunto.vacio())
        return Rechazo(TextoSoloLectura() +
                       QStringLiteral(".\nElija un tipo (--tipo) o alguna clase de caracteres (--numeros, "
                                      "--letras, --caracteres...)."));
    const QString codigo = GenerarCodigo(PedidoDelEstado(e, conjunto, nombre, enter, arreglo));

    RespuestaTerminal r;
    if (conFormulario) {
        // The one step that can change the form. The message describes success and failure alike;
        // contieneCodigo() decides whether it goes to errores with the refusal status or to
        // salida. On success estado keeps the value RespuestaTerminal starts with.
        const FusionDelPanel fusion = FusionarPanel(ruta, codigo);
        const QString mensaje = ParaTerminal(MensajeDeFusion(ruta, fusion).texto) + QLatin1Char('\n');
        if (!fusion.contieneCodigo()) {
            r.estado = kSalidaRechazo;
            r.errores = QStringLiteral("quertix generar: ") + mensaje;
        } else {
            r.salida = consola::bytes(mensaje);
        }
        return r;
    }
    // The bytes "Guardar .txt" writes for a pane holding this handler.
    const QString texto = codigo + QStringLiteral("\r\n");
    // Has no effect together with --formulario, whose branch has already returned.
    if (o.tiene(QStringLiteral("utf8"))) {
        r.salida = texto.toUtf8();
        return r;
    }
    // codificar gives no value when a character has no place in Windows-1252. The whole text is
    // then refused, so no partial handler reaches standard output.
    const auto bytes = cp1252::codificar(texto);
    if (!bytes)
        return Rechazo(QStringLiteral("El código tiene un carácter que Windows-1252 no puede escribir; pruebe con "
                                      "--utf8."));
    r.salida = *bytes;
    return r;
}

} // namespace quertix
