#pragma once

#include "app/Contexto.h"
#include "files/FusionPanel.h" // the merge's texts, MensajeNoSeGuardo
#include "files/Recuperacion.h"

#include <QString>

namespace quertix {

// The texts of the output commands, as the user sees them.
inline const QString kFiltroTexto = QStringLiteral("Archivo de Texto (*.txt)| *.txt");
inline const QString kFiltroFormulario = QStringLiteral("Formulario (*.frm)| *.frm");
inline const QString kPreguntaCambios = QStringLiteral("Realizó cambios y no ha guardado.\r\nDesea guardar?");
inline const QString kAvisoFormulario = QStringLiteral(
    "Debe seleccionar un Formulario existente, en el cual se adicionará el código resultante.\r\n"
    "Si no quiere que el programa modifique el Formulario seleccionado guarde el Código resultante como .txt y "
    "luego copie el código en el Formulario.\r\n"
    "Desea Continuar?");
inline const QString kFiltroAbrirFormulario =
    QStringLiteral("Formularios y controles de usuario (*.frm *.ctl)| *.frm;*.ctl");

// "Guardar .txt" (also the menu item guardar): writes the pane's text to a chosen file and
// counts the result as saved; the pane keeps its text.
void ComandoGuardarTxt(Contexto& c);

// "Limpiar" (also the menu item limpiar): empties the pane and forgets the names generated,
// asking first (save, discard or cancel) when the result is not saved.
void ComandoLimpiar(Contexto& c);

// The unsaved-changes guard of the close order. True when the window may close. The window
// stores its settings before calling it and releases colNombres after it.
bool GuardiaCierre(Contexto& c);

// "Abrir formulario...": reads a chosen form (or user control) file and makes it the open
// form, which Generate checks its names and procedures against. The file is only read. A
// form that cannot be read is named with the reason and the line, and the form open before
// stays open.
void ComandoAbrirFormulario(Contexto& c);
// The same for a form named without the dialog: the one the program was started with ("Abrir
// con Quertix" on Windows, quertix FORMULARIO.frm).
void ComandoAbrirFormularioDe(Contexto& c, const QString& ruta);

// What the window shows of the open form: "Formulario: X.frm (N TextBoxes)", or that there is
// none.
QString EstadoDelFormulario(const Contexto& c);

// "Guardar .frm": appends the pane's text, under a banner, to a chosen existing form file. A
// file the form reader refuses is not touched. A procedure the form holds already with the same
// text is left out (and named); one it holds with another text stops the merge. With a form
// open, the dialog starts on it.
void ComandoGuardarFrm(Contexto& c);

// The recovery file brought to what the pane holds now: the generated code not yet saved, or
// no file when everything is saved or the pane is empty.
void SeguirPanel(const Contexto& c, GuardianRecuperacion& g);
// The end of the run: the file brought up to date (conservar) or removed, waited for, and sealed
// so that no later request changes it. Nothing more once sealed.
void TerminarRecuperacion(const Contexto& c, GuardianRecuperacion& g, bool conservar);

inline const QString kPreguntaRecuperar =
    QStringLiteral("Quertix se cerró sin guardar el código generado.\r\n¿Desea recuperarlo?");
// The question for a copy older than the pane was: when it was written, and why what came
// after it is missing.
QString PreguntaRecuperarAnticuada(const QDateTime& momento);

// Puts a text in the pane: a long one in pieces, showing how far it is (Contexto::progreso),
// the window repainting and handling what comes between them. False when it was cancelled, or
// `detener` said to stop: the pane is then empty again.
inline constexpr qsizetype kTrozoPanel = qsizetype(1) << 20;
bool LlenarPanel(Contexto& c, const QString& texto, ColorVB color, const QString& que,
                 const std::function<bool()>& detener = {});

inline const QString kRecuperacionCancelada =
    QStringLiteral("Se canceló la recuperación del código. La copia sigue guardada: se le ofrecerá de nuevo la "
                   "próxima vez que abra Quertix.");

// At start, with a recovery file that an earlier run left: asks (Atención, Yes/No, Yes first)
// whether to restore it, saying when it was written if the code generated after it could not
// be kept. Yes puts the pane's text and the names generated back as unsaved work
// and hands them to this run's recovery file before the old one goes; No removes it. True when
// the pane was restored. A long copy fills the pane with progress (LlenarPanel); cancelled, the
// pane stays empty, nothing counts as unsaved and the old file stays for the next start.
bool OfrecerRecuperacion(Contexto& c, const RecuperacionHallada& hallada, GuardianRecuperacion& propia);

} // namespace quertix
