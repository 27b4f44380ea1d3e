#include "terminal/Opciones.h"
#include "terminal/ReglasFormulario.h"
#include "terminal/Terminal.h"

#include "core/CamposNombre.h"
#include "core/CodigoPagina.h"
#include "core/ConjuntoAceptado.h"
#include "core/GenerarCodigo.h"
#include "core/PanelOpciones.h"
#include "core/ReglasGenerar.h"
#include "files/FusionPanel.h"
#include "files/GuardoDatos.h"
#include "forms/FilasFormulario.h"
#include "forms/LectorFormulario.h"
#include "platform/ArchivosSistema.h"
#include "platform/Consola.h"
#include "platform/MotivosSistema.h"

#include <QFile>
#include <QHash>
#include <QStringDecoder>

#include <cerrno>
#include <cstdio>

// "quertix formulario": every TextBox of a form at once, with the whole-form dialog's guesses or
// a file of rules, through Generate's checks and words, and merged as "Guardar .frm" merges.
namespace quertix {

using terminal::Opcion;
using terminal::ParaTerminal;
using terminal::ReglaTextBox;

namespace {

const QList<Opcion> kOpcionesFormulario = {
    {QStringLiteral("reglas"), QLatin1Char('r'), true},          {QStringLiteral("simular"), QLatin1Char('s'), false},
    {QStringLiteral("mensaje"), QLatin1Char('m'), false},        {QStringLiteral("bloquear"), QLatin1Char('b'), false},
    {QStringLiteral("filtrar-pegado"), QLatin1Char('p'), false}, {QStringLiteral("help"), QLatin1Char('h'), false},
};

const QString kOrden = QStringLiteral("quertix formulario: ");

QString AyudaFormulario() {
    return QStringLiteral("Uso: quertix formulario [--simular] [--reglas ARCHIVO] [OPCIONES...] FORMULARIO.frm\n"
                          "\n"
                          "Genera el manejador KeyPress de cada TextBox del formulario a la vez, en el orden\n"
                          "de tabulación, y los añade al formulario como «Guardar .frm». El tipo de cada uno\n"
                          "se adivina como en «Generar para el formulario...» (por su nombre y sus\n"
                          "propiedades), e Intro pasa el foco al control siguiente en el orden de tabulación.\n"
                          "Se omiten, diciendo por qué, los TextBox que ya tienen KeyPress, los Locked y\n"
                          "aquellos cuyo tipo no se adivina.\n"
                          "\n"
                          "  -r, --reglas ARCHIVO   el tipo y las opciones de cada TextBox, una línea por\n"
                          "                         TextBox, en lugar de las adivinanzas («-»: la entrada\n"
                          "                         estándar); los TextBox sin línea se omiten. Por ejemplo:\n"
                          "                           # comentario\n"
                          "                           txtEdad: enteros, mensaje, enter=txtNombre\n"
                          "                           txtCodigo: numeros caracteres=\"-/\" bloquear\n"
                          "                           txtPrecio: decimales=2\n"
                          "                         (una línea sin tipo toma el adivinado; «man quertix»\n"
                          "                         explica todas las palabras)\n"
                          "  -s, --simular          dice qué haría, una línea por TextBox, sin escribir nada\n"
                          "  -m, --mensaje          un mensaje por cada tecla rechazada, en todos\n"
                          "  -b, --bloquear         bloquea el menú de copiar y pegar (MouseDown), en todos\n"
                          "  -p, --filtrar-pegado   filtra también lo pegado (Change), en todos\n"
                          "  -h, --help             muestra esta ayuda y termina\n"
                          "\n"
                          "Estado de salida: 0 si generó (o generaría) todos los que no se omiten y los añadió\n"
                          "al formulario; 1 si alguno se rechazó, no quedó ninguno que generar o no se pudo\n"
                          "añadir el código (el formulario queda como estaba); 2 si las opciones son\n"
                          "incorrectas o el formulario o el archivo de reglas no se pueden leer.\n");
}

RespuestaTerminal Uso(const QString& motivo) {
    RespuestaTerminal r;
    r.estado = kSalidaUso;
    r.errores = kOrden + motivo + QStringLiteral("\nPruebe «quertix formulario --help» para más información.\n");
    return r;
}

RespuestaTerminal Fallo(int estado, const QString& motivo) {
    RespuestaTerminal r;
    r.estado = estado;
    r.errores = kOrden + ParaTerminal(motivo) + QLatin1Char('\n');
    return r;
}

// A rules file as a person writes it: UTF-8, or else Windows-1252 as Visual Basic's own files.
// Why a rules file did not open, in the program's words: QFile's own texts are English, and
// the same on every system only by chance.
QString motivoSinAbrir(const QString& ruta) {
    if (ruta == QLatin1String("-"))
        return QStringLiteral("la entrada estándar está cerrada");
    struct stat datos {};
    if (const int e = archivos::datosDe(archivos::nativo(ruta), datos))
        return motivoDeError(e);
    if (S_ISDIR(datos.st_mode))
        return motivoNoRegular(datos.st_mode);
    return motivoDeError(EACCES);
}

std::optional<QString> LeerTextoReglas(const QString& ruta, QString& error) {
    QFile f;
    const bool abierto = ruta == QLatin1String("-") ? f.open(stdin, QIODevice::ReadOnly)
                                                    : (f.setFileName(ruta), f.open(QIODevice::ReadOnly));
    if (!abierto) {
        error = motivoSinAbrir(ruta);
        return std::nullopt;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        error = motivoDeError(EIO);
        return std::nullopt;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString texto = utf8(bytes);
    if (!utf8.hasError())
        return texto;
    return cp1252::decodificar(bytes);
}

// What a row comes to.
enum class Desenlace { Generar, Omitir, Rechazar };

struct PlanFila {
    FilaFormulario fila;
    Desenlace desenlace = Desenlace::Omitir;
    QString motivo; // why it is left out or refused
    QString codigo; // the handlers, for Generar
};

// Generate's checks for a row of the form, in its order and with its words, and the row's code as
// a single Generate writes it with those choices: the panel set through its own handlers, then the
// accepted set and the request taken from the state. What the window would ask is refused here as
// generar refuses it: an empty set, procedures the form already has.
void GenerarFila(const LecturaFormulario& lectura, PlanFila& plan) {
    const FilaFormulario& f = plan.fila;
    const auto rechazar = [&plan](const QString& motivo) {
        plan.desenlace = Desenlace::Rechazar;
        plan.motivo = ParaTerminal(motivo);
    };
    const RechazoNombre rechazo = terminal::RechazoDelNombre(f.controlEnter);
    if (rechazo != RechazoNombre::Ninguno)
        return rechazar(QStringLiteral("«%1»: ").arg(f.controlEnter) + TextoRechazo(rechazo));
    for (const QString& n : {f.nombre, f.controlEnter})
        if (EsPalabraReservada(n))
            return rechazar(TextoPalabraReservada(n));
    if (Minusculas(f.controlEnter) == Minusculas(f.nombre))
        return rechazar(TextoEnterIgualNombre());

    EstadoPrincipal e;
    GuardarClasesFijas(e);
    PanelOpciones panel(e);
    AplicarEleccion(panel, e, f.eleccion);
    const ConjuntoAceptado conjunto = ConjuntoAceptado::DelEstado(e, panel.modoManual());
    if (conjunto.vacio())
        return rechazar(TextoSoloLectura() + QLatin1Char('.'));
    const QString codigo = GenerarCodigo(PedidoDelEstado(e, conjunto, f.nombre, f.controlEnter, f.arreglo()));

    // A procedure of the code the form already declares (MouseDown for the lock, Change for the
    // paste filter) would make the merge refuse every row: this one is left out instead.
    QStringList repetidos;
    const QLatin1String sub("Private Sub ");
    for (qsizetype i = codigo.indexOf(sub); i >= 0; i = codigo.indexOf(sub, i + 1)) {
        const qsizetype desde = i + sub.size();
        const QString nombre = codigo.mid(desde, codigo.indexOf(QLatin1Char('('), desde) - desde);
        if (const ProcedimientoFormulario* suyo = lectura.procedimiento(nombre))
            repetidos.append(suyo->nombre);
    }
    if (!repetidos.isEmpty())
        return rechazar(QStringLiteral("el formulario ya tiene ") +
                        (repetidos.size() == 1
                             ? QStringLiteral("el procedimiento ") + repetidos.first()
                             : QStringLiteral("los procedimientos ") + repetidos.join(QLatin1String(" y "))) +
                        QStringLiteral("; Visual Basic rechazaría el formulario con «Ambiguous name detected»."));
    plan.desenlace = Desenlace::Generar;
    plan.codigo = codigo;
}

// One line of what is (or would be) done with a row.
QString Linea(const PlanFila& p) {
    const FilaFormulario& f = p.fila;
    QString linea = f.nombre + (f.arreglo() ? QStringLiteral("()") : QString()) + QStringLiteral(": ");
    switch (p.desenlace) {
    case Desenlace::Omitir:
        return linea + QStringLiteral("se omite: ") + p.motivo;
    case Desenlace::Rechazar:
        return linea + QStringLiteral("no se genera: ") + p.motivo;
    case Desenlace::Generar:
        break;
    }
    linea += DescribirTipo(f.eleccion.tipo);
    linea += f.controlEnter.isEmpty() ? QStringLiteral("; sin Enter") : QStringLiteral("; Enter: ") + f.controlEnter;
    if (f.eleccion.mensaje)
        linea += QStringLiteral("; mensaje");
    if (f.eleccion.noCopiarPegar)
        linea += QStringLiteral("; bloquear");
    if (f.eleccion.filtrarPegado)
        linea += QStringLiteral("; filtrar pegado");
    return linea;
}

} // namespace

RespuestaTerminal OrdenFormulario(const QStringList& argumentos) {
    const terminal::OpcionesLeidas o = terminal::LeerOpciones(argumentos, kOpcionesFormulario);
    if (!o.error.isEmpty())
        return Uso(o.error);
    if (o.tiene(QStringLiteral("help"))) {
        RespuestaTerminal r;
        r.salida = AyudaFormulario().toUtf8();
        return r;
    }
    if (o.operandos.isEmpty())
        return Uso(QStringLiteral("falta el formulario (.frm)"));
    if (o.operandos.size() > 1)
        return Uso(QStringLiteral("un solo formulario a la vez: sobra «%1»").arg(o.operandos.at(1)));
    const QString ruta = o.operandos.first();
    const bool conReglas = o.tiene(QStringLiteral("reglas"));
    const QString rutaReglas = o.valor(QStringLiteral("reglas"));
    const QString nombreReglas = rutaReglas == QLatin1String("-") ? QStringLiteral("(entrada estándar)") : rutaReglas;
    if (conReglas && rutaReglas.isEmpty())
        return Uso(QStringLiteral("--reglas necesita la ruta de un archivo de reglas"));

    const LecturaFormulario lectura = LeerFormulario(ruta);
    if (!lectura.ok)
        return Fallo(kSalidaUso, MensajeFormularioIlegible(ruta, lectura.error).texto);

    // The rules, each naming a TextBox of this form: a name that is not one is a mistake in the
    // file, said before anything is done.
    QHash<QString, ReglaTextBox> reglas;
    if (conReglas) {
        QString error;
        const std::optional<QString> texto = LeerTextoReglas(rutaReglas, error);
        if (!texto)
            return Fallo(kSalidaUso, QStringLiteral("no se pudo leer %1: %2").arg(nombreReglas, error));
        const terminal::ReglasLeidas leidas = terminal::LeerReglas(*texto);
        if (!leidas.error.isEmpty())
            return Fallo(kSalidaUso,
                         QStringLiteral("%1:%2: %3").arg(nombreReglas).arg(leidas.lineaError).arg(leidas.error));
        for (const ReglaTextBox& regla : leidas.reglas) {
            const ControlFormulario* control = lectura.control(regla.nombre);
            const QString donde = QStringLiteral("%1:%2: ").arg(nombreReglas).arg(regla.linea);
            if (!control)
                return Fallo(kSalidaUso, donde + TextoSinControl(NombreArchivo(ruta), regla.nombre));
            if (!control->esTextBox())
                return Fallo(kSalidaUso,
                             donde + TextoNoEsTextBox(NombreArchivo(ruta), control->nombre, control->clase));
            reglas.insert(regla.nombre.toCaseFolded(), regla);
        }
    }

    QList<PlanFila> planes;
    for (FilaFormulario& fila : FilasDelFormulario(lectura, o.tiene(QStringLiteral("filtrar-pegado")))) {
        PlanFila plan;
        fila.eleccion.mensaje = o.tiene(QStringLiteral("mensaje"));
        fila.eleccion.noCopiarPegar = o.tiene(QStringLiteral("bloquear"));
        const auto regla = reglas.constFind(fila.nombre.toCaseFolded());
        const bool conRegla = regla != reglas.constEnd();
        if (conRegla) {
            fila.eleccion.tipo = terminal::TipoDeLaRegla(*regla, fila.adivinado.tipo);
            fila.eleccion.mensaje = fila.eleccion.mensaje || regla->mensaje;
            fila.eleccion.noCopiarPegar = fila.eleccion.noCopiarPegar || regla->bloquear;
            fila.eleccion.filtrarPegado = fila.eleccion.filtrarPegado || regla->filtrarPegado;
            if (regla->enter)
                fila.controlEnter = *regla->enter;
        }
        plan.fila = fila;
        // What the form says of a row comes first: a rule cannot write a second KeyPress.
        if (fila.sinMarcar == SinMarcar::TieneKeyPress || fila.sinMarcar == SinMarcar::Locked)
            plan.motivo = fila.motivoSinMarcar;
        else if (conReglas && !conRegla)
            plan.motivo = QStringLiteral("no tiene línea en ") + nombreReglas + QLatin1Char('.');
        else if (!fila.eleccion.tipo.conocido() && !conRegla)
            plan.motivo = QStringLiteral("No se pudo adivinar el tipo: déselo con --reglas.");
        else if (!fila.eleccion.tipo.conocido()) {
            // Its line asks for it: not doing it is a refusal, not a row left out.
            plan.desenlace = Desenlace::Rechazar;
            plan.motivo = QStringLiteral("No se pudo adivinar el tipo: escríbalo en su línea de ") + nombreReglas +
                          QLatin1Char('.');
        } else {
            GenerarFila(lectura, plan);
        }
        planes.append(plan);
    }

    RespuestaTerminal r;
    QString lineas;
    QStringList codigos;
    bool rechazo = false;
    for (const PlanFila& p : planes) {
        lineas += Linea(p) + QLatin1Char('\n');
        if (p.desenlace == Desenlace::Generar)
            codigos.append(p.codigo);
        // A refusal is said on standard error too, as generar says it, for a script whose
        // standard output goes to a file.
        if (p.desenlace == Desenlace::Rechazar) {
            rechazo = true;
            r.errores += kOrden + p.fila.nombre + QStringLiteral(": ") + p.motivo + QLatin1Char('\n');
        }
    }
    r.salida = consola::bytes(lineas);
    if (codigos.isEmpty()) {
        r.estado = kSalidaRechazo;
        r.errores += kOrden + (planes.isEmpty() ? QStringLiteral("el formulario no tiene ningún TextBox.\n")
                                                : QStringLiteral("no queda ningún TextBox que generar.\n"));
        return r;
    }
    r.estado = rechazo ? kSalidaRechazo : kSalidaBien;
    if (o.tiene(QStringLiteral("simular")))
        return r;

    // The pane's document after the batch: the handlers in tab order, joined as Generate joins them.
    const FusionDelPanel fusion = FusionarPanel(ruta, codigos.join(QStringLiteral("\r\n")));
    const QString mensaje = ParaTerminal(MensajeDeFusion(ruta, fusion).texto) + QLatin1Char('\n');
    if (!fusion.contieneCodigo()) {
        r.estado = kSalidaRechazo;
        r.errores += kOrden + mensaje;
        return r;
    }
    lineas += codigos.size() == 1 ? QStringLiteral("Se generó 1 manejador.\n")
                                  : QStringLiteral("Se generaron %1 manejadores.\n").arg(codigos.size());
    r.salida = consola::bytes(lineas + mensaje);
    return r;
}

} // namespace quertix
