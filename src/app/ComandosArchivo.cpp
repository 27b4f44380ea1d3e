#include "app/ComandosArchivo.h"

#include "app/AyudasComandos.h"
#include "app/TrabajoLargo.h"

#include "files/FusionFormulario.h"
#include "files/GuardoDatos.h"
#include "forms/LectorFormulario.h"

#include <QFileInfo>

namespace quertix {

using namespace comandos;

namespace {

Respuesta preguntarPorCambios(Contexto& c) {
    return c.dialogos.mensaje(
        {kPreguntaCambios, Icono::Informacion, Botones::SiNoCancelar, Respuesta::Si, kTituloQuertix});
}

// The save dialog and the write of the pane's text. False when the user cancelled, the
// dialog could not be shown, or the write failed (which the user has then been told):
// in every one of these cases the caller goes on as if nothing had been chosen.
bool guardarResultadoComoTexto(Contexto& c) {
    const auto ruta = c.dialogos.guardarArchivo(kFiltroTexto, c.cdGuardar.carpetaInicial);
    if (!ruta || ruta->isEmpty())
        return false;
    recordarCarpeta(c, *ruta);
    // Written beside the window, which shows how far it is and can stop it: a stopped save
    // leaves the file as it was, and says so.
    const QString texto = c.txtResultado.texto();
    ResultadoArchivo r;
    HacerConProgreso(c, QStringLiteral("Guardando el código..."),
                     [&](const Avance& avance) { r = GuardarTexto(texto, *ruta, avance); });
    if (r.cancelado) {
        c.dialogos.mensaje(MensajeCancelado(*ruta, kGuardadoCancelado));
        return false;
    }
    if (!r) {
        c.dialogos.mensaje(MensajeNoSeGuardo(*ruta, r.motivo));
        return false;
    }
    return true;
}

void vaciarPanel(Contexto& c) {
    c.txtResultado.fijarTexto(QString());
}

void olvidarNombres(Contexto& c) {
    c.estado.colNombres = std::make_unique<ColeccionNombres>();
}

} // namespace

void ComandoGuardarTxt(Contexto& c) {
    TocarSonidoYCeder(c, c.estado.sWavFuente);
    if (guardarResultadoComoTexto(c))
        c.estado.bGuardado = true;
}

void ComandoLimpiar(Contexto& c) {
    if (c.estado.bGuardado) {
        c.estado.sCodigo.clear();
        // An empty pane has nothing to clear, so nothing to sound.
        if (c.txtResultado.longitud() > 0)
            TocarSonidoYCeder(c, c.estado.sWavLimpiar);
        vaciarPanel(c);
        olvidarNombres(c);
        return;
    }
    switch (preguntarPorCambios(c)) {
    case Respuesta::Si:
        if (!guardarResultadoComoTexto(c))
            return;
        c.estado.bGuardado = true;
        vaciarPanel(c);
        c.estado.sCodigo.clear();
        TocarSonidoYCeder(c, c.estado.sWavLimpiar);
        olvidarNombres(c);
        return;
    case Respuesta::No:
        vaciarPanel(c);
        c.estado.sCodigo.clear();
        TocarSonidoYCeder(c, c.estado.sWavLimpiar);
        olvidarNombres(c);
        c.estado.bGuardado = true;
        return;
    default: // Cancel, Escape or the box's close button
        return;
    }
}

bool GuardiaCierre(Contexto& c) {
    if (c.estado.bGuardado)
        return true;
    switch (preguntarPorCambios(c)) {
    case Respuesta::Si:
        if (!guardarResultadoComoTexto(c))
            return false;
        c.estado.bGuardado = true;
        vaciarPanel(c);
        c.estado.sCodigo.clear();
        return true;
    case Respuesta::No:
        return true;
    default:
        return false;
    }
}

void ComandoAbrirFormulario(Contexto& c) {
    const auto ruta = c.dialogos.abrirArchivo(kFiltroAbrirFormulario, c.cdGuardar.carpetaInicial);
    if (!ruta || ruta->isEmpty())
        return;
    ComandoAbrirFormularioDe(c, *ruta);
}

void ComandoAbrirFormularioDe(Contexto& c, const QString& ruta) {
    recordarCarpeta(c, ruta);
    // Read beside the window, which shows how far it is and can stop it; a stopped reading
    // leaves the form open before as it was.
    LecturaFormulario lectura;
    bool cancelada = false;
    HacerConProgreso(c, QStringLiteral("Leyendo el formulario..."),
                     [&](const Avance& avance) { lectura = LeerFormulario(ruta, avance, cancelada); });
    if (cancelada)
        return;
    if (!lectura.ok) {
        c.dialogos.mensaje({QStringLiteral("No se pudo leer el formulario.") + kCrLf + ruta + kCrLf + lectura.error,
                            Icono::Exclamacion, Botones::Aceptar, Respuesta::Aceptar, kTituloAtencion});
        return;
    }
    AbrirFormularioLeido(c, ruta, std::move(lectura));
}

QString EstadoDelFormulario(const Contexto& c) {
    if (!c.formulario)
        return QStringLiteral("Sin formulario abierto");
    const int n = c.formulario->lectura.cantidadTextBoxes();
    return QStringLiteral("Formulario: ") + NombreArchivo(c.formulario->ruta) + QStringLiteral(" (") +
           QString::number(n) + (n == 1 ? QStringLiteral(" TextBox)") : QStringLiteral(" TextBoxes)"));
}

namespace {

// Whether the pane holds generated code that was not saved: what a recovery file keeps.
bool HayCodigoSinGuardar(const Contexto& c) {
    return !c.estado.bGuardado && !c.txtResultado.vacioSinEspacios();
}

CopiaRecuperacion CopiaDelPanel(const Contexto& c) {
    const QStringList nombres = c.estado.colNombres ? c.estado.colNombres->elementos() : QStringList();
    return {c.txtResultado.texto(), nombres};
}

} // namespace

void SeguirPanel(const Contexto& c, GuardianRecuperacion& g) {
    if (HayCodigoSinGuardar(c))
        g.guardar(CopiaDelPanel(c));
    else
        g.quitar();
}

void TerminarRecuperacion(const Contexto& c, GuardianRecuperacion& g, bool conservar) {
    if (g.sellado())
        return;
    if (conservar)
        SeguirPanel(c, g);
    else
        g.quitar();
    g.esperar();
    g.sellar();
}

QString PreguntaRecuperarAnticuada(const QDateTime& momento) {
    return QStringLiteral("Quertix se cerró sin guardar el código generado.\r\n"
                          "La copia que se pudo guardar es del %1 a las %2: el código generado después no se "
                          "guardó porque la carpeta de estado estaba llena o no se podía escribir en ella.\r\n"
                          "¿Desea recuperar esa copia?")
        .arg(momento.toString(QStringLiteral("dd/MM/yyyy")), momento.toString(QStringLiteral("HH:mm:ss")));
}

bool LlenarPanel(Contexto& c, const QString& texto, ColorVB color, const QString& que,
                 const std::function<bool()>& detener) {
    if (!c.progreso || texto.size() <= kTrozoPanel) {
        c.txtResultado.fijarTexto(texto);
        return true;
    }
    c.progreso->empezar(que);
    bool seguir = c.progreso->avanzar(0, texto.size());
    for (qsizetype desde = 0; seguir && desde < texto.size();) {
        // Each piece ends after a line break, so that no CR LF is ever split between two.
        qsizetype hasta = texto.indexOf(QLatin1Char('\n'), qMin(desde + kTrozoPanel, texto.size()) - 1);
        hasta = hasta < 0 ? texto.size() : hasta + 1;
        const QString trozo = texto.mid(desde, hasta - desde);
        if (desde == 0)
            c.txtResultado.fijarTexto(trozo);
        else
            c.txtResultado.anexar(trozo, color);
        desde = hasta;
        seguir = c.progreso->avanzar(desde, texto.size()) && !(detener && detener());
    }
    c.progreso->terminar();
    if (!seguir)
        c.txtResultado.fijarTexto(QString());
    return seguir;
}

bool OfrecerRecuperacion(Contexto& c, const RecuperacionHallada& hallada, GuardianRecuperacion& propia) {
    const QString pregunta = hallada.anticuada ? PreguntaRecuperarAnticuada(hallada.momento) : kPreguntaRecuperar;
    const Respuesta r = c.dialogos.mensaje({pregunta, Icono::Pregunta, Botones::SiNo, Respuesta::Si, kTituloAtencion});
    if (r != Respuesta::Si) {
        DescartarRecuperacion(hallada.ruta);
        return false;
    }
    // Until the pane holds the whole copy, the state says nothing is unsaved: a close meanwhile
    // (a signal) then writes no half pane over the copy, which stays on the disk.
    // A close in order meanwhile (a signal) seals this run's file: the old one must then stay.
    const auto terminando = [&] { return propia.sellado(); };
    if (!LlenarPanel(c, hallada.copia.texto, c.estado.lColorFuente, QStringLiteral("Recuperando el código..."),
                     terminando) ||
        terminando()) {
        if (!propia.sellado())
            c.dialogos.mensaje(
                {kRecuperacionCancelada, Icono::Informacion, Botones::Aceptar, Respuesta::Aceptar, kTituloAtencion});
        return false;
    }
    c.estado.sCodigo = hallada.copia.texto;
    c.txtResultado.colorear(c.estado.lColorFuente);
    olvidarNombres(c);
    for (const QString& n : hallada.copia.nombres)
        c.estado.nombres().agregar(n);
    c.estado.bGuardado = false;
    // The old file goes only once this run's own holds the same: there is no moment when a
    // kill would lose the restored code.
    propia.guardar(CopiaDelPanel(c));
    if (propia.esperar())
        DescartarRecuperacion(hallada.ruta);
    return true;
}

} // namespace quertix
