#include "app/ComandoGenerar.h"

#include "app/OfertaControles.h"
#include "core/BancoPrueba.h"
#include "core/CamposNombre.h"
#include "core/ConjuntoAceptado.h"
#include "core/GenerarCodigo.h"
#include "core/PanelOpciones.h"
#include "core/ReglasGenerar.h"

#include <QFileInfo>

namespace quertix {

Mensaje MensajeNombreDuplicado() {
    return {QString::fromUtf16(u"Ya se ha hecho la validaci\u00F3n de un TextBox con ese nombre."), Icono::Critico,
            Botones::Aceptar, Respuesta::Aceptar, QStringLiteral("Quertix")};
}

namespace {
const QString kCrLf = QStringLiteral("\r\n");

QString Atencion() {
    return QString::fromUtf16(u"Atenci\u00F3n");
}
} // namespace

bool ConfirmarContraFormulario(Contexto& c, const QString& nombre, bool conMouseDown) {
    const LecturaFormulario& f = c.formulario->lectura;
    const QString archivo = QFileInfo(c.formulario->ruta).fileName();
    const QString seguir = QStringLiteral("¿Desea generar el código de todos modos?");
    const auto preguntar = [&](const QString& texto) {
        return c.dialogos.mensaje({texto + kCrLf + seguir, Icono::Pregunta, Botones::SiNo, Respuesta::No,
                                   Atencion()}) == Respuesta::Si;
    };
    const ControlFormulario* control = f.control(nombre);
    if (!control) {
        if (!preguntar(TextoSinControl(archivo, nombre)))
            return false;
    } else if (!control->esTextBox()) {
        if (!preguntar(TextoNoEsTextBox(archivo, control->nombre, control->clase)))
            return false;
    }
    QStringList repetidos;
    QStringList nuevos{nombre + QLatin1String("_KeyPress")};
    if (conMouseDown)
        nuevos.append(nombre + QLatin1String("_MouseDown"));
    for (const QString& p : nuevos)
        if (const ProcedimientoFormulario* suyo = f.procedimiento(p))
            repetidos.append(suyo->nombre);
    if (!repetidos.isEmpty()) {
        const QString que = repetidos.size() == 1 ? QStringLiteral(" ya tiene el procedimiento ") + repetidos.first()
                                                  : QStringLiteral(" ya tiene los procedimientos ") +
                                                        repetidos.join(QLatin1String(" y "));
        if (!preguntar(QStringLiteral("El formulario ") + archivo + que + QLatin1Char('.') + kCrLf +
                       QStringLiteral("Visual Basic rechazará el formulario con «Ambiguous name detected».")))
            return false;
    }
    return true;
}

void MostrarDocumento(Contexto& c, qsizetype largoAnterior, const QString& agregado) {
    PanelResultado& panel = c.txtResultado;
    // After an edit by hand the pane first goes back to the code generated before, which
    // costs what the edit changed; the new handler is then appended as always.
    if (!panel.textoDelPrograma() || panel.longitud() != largoAnterior)
        panel.fijarTexto(c.estado.sCodigo.left(largoAnterior));
    if (largoAnterior > 0 && panel.colorUniforme() != c.estado.lColorFuente)
        panel.colorear(c.estado.lColorFuente);
    panel.anexar(largoAnterior == 0 ? agregado : kCrLf + agregado, c.estado.lColorFuente);
}

bool ComandoGenerar(Contexto& c, PanelOpciones& panel, CampoTexto& txtNombre, CampoTexto& txtEnter) {
    EstadoPrincipal& e = c.estado;
    if (txtNombre.texto().isEmpty()) {
        c.dialogos.mensaje({TextoFaltaNombre(), Icono::Exclamacion, Botones::Aceptar, Respuesta::Aceptar, Atencion()});
        txtNombre.enfocar();
        return false;
    }
    // A reserved word names no control Visual Basic would let exist, and the handler would
    // not compile.
    for (CampoTexto* campo : {&txtNombre, &txtEnter}) {
        if (!EsPalabraReservada(campo->texto()))
            continue;
        c.dialogos.mensaje({TextoPalabraReservada(campo->texto()), Icono::Exclamacion, Botones::Aceptar,
                            Respuesta::Aceptar, Atencion()});
        campo->enfocar();
        return false;
    }
    if (Minusculas(txtEnter.texto()) == Minusculas(txtNombre.texto())) {
        c.dialogos.mensaje(
            {TextoEnterIgualNombre(), Icono::Exclamacion, Botones::Aceptar, Respuesta::Aceptar, Atencion()});
        txtEnter.enfocar();
        return false;
    }
    if (NombreYaGenerado(e, txtNombre.texto())) {
        c.dialogos.mensaje(MensajeNombreDuplicado());
        txtNombre.limpiar();
        txtNombre.enfocar();
        return false;
    }

    // With a form open, code that could not work there is written only when the user says so.
    if (c.formulario && !ConfirmarContraFormulario(c, txtNombre.texto(), e.bNoCopiarPegar))
        return false;

    const ConjuntoAceptado conjunto = ConjuntoAceptado::DelEstado(e, panel.modoManual());
    if (conjunto.vacio()) {
        const Respuesta r = c.dialogos.mensaje({TextoSoloLectura() + kCrLf + PreguntaContinuar(), Icono::Pregunta,
                                                Botones::SiNo, Respuesta::Si, QStringLiteral("Quertix")});
        if (r != Respuesta::Si)
            return false;
    }

    const bool arreglo = c.formulario && c.formulario->lectura.esArreglo(txtNombre.texto());
    const QString texto = GenerarCodigo(PedidoDelEstado(e, conjunto, txtNombre.texto(), txtEnter.texto(), arreglo));

    e.bGuardado = false;
    e.nombres().agregar(Minusculas(txtNombre.texto()));
    // The Enter target is the next TextBox to validate, as a rule. With the form known, only
    // when it really is one of its TextBoxes still without a KeyPress: a button or a box that has
    // its handler would only have to be erased.
    const QString siguiente = txtEnter.texto();
    const bool tomarSiguiente =
        !c.formulario || (EsSiguienteTextBox(c.formulario->lectura, siguiente) && !NombreYaGenerado(e, siguiente));
    panel.LimpiarOpciones([&] {
        txtNombre.fijarTexto(tomarSiguiente ? siguiente : QString());
        txtEnter.limpiar();
    });

    // Appended in place: the document is never copied for a new handler.
    const qsizetype largoAnterior = e.sCodigo.size();
    if (largoAnterior > 0)
        e.sCodigo.append(kCrLf);
    e.sCodigo.append(texto);
    MostrarDocumento(c, largoAnterior, texto);

    if (!e.sWavGenerar.isEmpty())
        c.sonido.reproducir(e.sWavGenerar);
    return true;
}

} // namespace quertix
