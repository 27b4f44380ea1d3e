#pragma once

#include "app/Contexto.h"
#include "app/Progreso.h"

#include <QString>

#include <functional>

namespace quertix {

// Runs work that may take long (a read, a merge, a save) off the interface's thread, while the
// interface's thread shows its progress and lets the window repaint and handle what comes
// (a signal's close among it). `trabajo` gets the Avance to hand to the file layers; it must
// touch nothing of the window or of the state record, which belong to the interface's thread.
// Without a Progreso in the context, the work runs in place, never cancelled. True when the
// user cancelled (or the run began to end) before the work was over; the work itself, told by
// its Avance, has then stopped and left everything as it was.
bool HacerConProgreso(Contexto& c, const QString& que, const std::function<void(const Avance& avance)>& trabajo);

} // namespace quertix
