#include "app/ComandosArchivo.h"

#include "app/AyudasComandos.h"
#include "app/TrabajoLargo.h"
#include "files/FusionPanel.h"

#include <QDir>
#include <QFileInfo>

// "Guardar .frm": the dialogs around the merge of the pane into a form (files/FusionPanel).
namespace quertix {

using namespace comandos;

void ComandoGuardarFrm(Contexto& c) {
    TocarSonidoYCeder(c, c.estado.sWavFuente);
    if (c.dialogos.mensaje({kAvisoFormulario, Icono::Pregunta, Botones::SiNo, Respuesta::Si, kTituloQuertix}) !=
        Respuesta::Si)
        return;
    // With a form open, the dialog starts on it: Enter merges into the form the code was
    // written for.
    QString carpeta = c.cdGuardar.carpetaInicial;
    QString elegido;
    if (c.formulario) {
        const QFileInfo abierto(c.formulario->ruta);
        if (abierto.absoluteDir().exists()) {
            carpeta = abierto.absolutePath();
            if (abierto.isFile())
                elegido = abierto.absoluteFilePath();
        }
    }
    const auto ruta = c.dialogos.abrirArchivo(kFiltroFormulario, carpeta, elegido);
    if (!ruta || ruta->isEmpty())
        return;
    recordarCarpeta(c, *ruta);
    // The merge runs beside the window, which shows how far it is and can stop it: a stopped
    // merge leaves the form as it was, and says so.
    const QString codigo = c.txtResultado.texto();
    FusionDelPanel fusion;
    HacerConProgreso(c, QStringLiteral("Adicionando el código al formulario..."),
                     [&](const Avance& avance) { fusion = FusionarPanel(*ruta, codigo, avance); });
    if (fusion.contieneCodigo()) {
        // Nothing of the pane's code would be lost now. The form holds the new procedures too,
        // text and all: it becomes the open form, and a later merge of the same pane finds
        // them there.
        c.estado.bGuardado = true;
        AbrirFormularioLeido(c, *ruta, std::move(fusion.lectura));
    }
    c.dialogos.mensaje(MensajeDeFusion(*ruta, fusion));
}

} // namespace quertix
