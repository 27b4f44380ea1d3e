#pragma once

#include "core/EstadoPrincipal.h"
#include "core/ReglasGenerar.h" // GuardarClasesFijas

#include <functional>

namespace quertix {

// The steps of start-up that belong to other parts of the window. Any hook may be empty.
struct GanchosArranque {
    std::function<void()> cargarConfiguracion;           // load step: stored appearance
    std::function<void()> fuenteArial;                   // the pane's font name becomes Arial
    std::function<void()> seleccionarAuto;               // optAuto on, with its Click
    std::function<void(const QString&)> carpetaDialogos; // starting folder of the dialogs
    std::function<void()> fuentePredeterminada;          // the default font object
};

// The four cue files, in the order start-up looks them up.
inline const char* const kCarpetaSonidos = "GenerarWav";
inline const char* const kSonidoGenerar = "Generar.wav";
inline const char* const kSonidoLimpiar = "Limpiar.wav";
inline const char* const kSonidoFuente = "Fuente.wav";
inline const char* const kSonidoAbout = "About.wav";

// Full path of a cue file under the program folder.
QString RutaSonido(const QString& carpetaPrograma, const char* archivo);

// Sets the four cue paths, keeping each one only when an ordinary file is there.
void BuscarSonidos(EstadoPrincipal& estado, const QString& carpetaPrograma);

// Where the file dialogs first open: the program's folder when the user can write there (a
// copy run from the user's own folder), else the documents folder when there is one, else the
// home folder. Installed, the program's folder is a system folder nobody saves into. Write
// permission is judged by the folder's bits as well, so that it holds for root too.
QString CarpetaInicialDialogos(const QString& carpetaPrograma);

// The whole start-up sequence, once, before the window is first shown.
void EjecutarArranque(EstadoPrincipal& estado, const QString& carpetaPrograma, const GanchosArranque& ganchos);

} // namespace quertix
