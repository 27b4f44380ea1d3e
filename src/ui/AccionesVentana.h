#pragma once

#include "ui/Comando.h"

#include <QKeySequence>
#include <QString>

#include <optional>
#include <vector>

namespace quertix {

// One entry of the toolbar, in its order (separators included: a button's 1-based place there
// is the index the program has always addressed it by).
struct EntradaBarra {
    std::optional<Comando> comando; // none: a separator
    QString caption;
    QString tooltip; // what it does, without its key
    // Every command has a way from the keyboard. Those the menus or the Generate button already
    // reach keep that key (the button only shows it); the others get one of their own on the
    // button itself, clear of the keys the menus and the text fields use.
    QKeySequence propio; // the button's own shortcut
    QKeySequence ajeno;  // the key another control already gives the command

    QKeySequence tecla() const { return propio.isEmpty() ? ajeno : propio; }
};

const std::vector<EntradaBarra>& TablaBarra();

// The command a button's caption names: exact, case-sensitive; none for any other text, which
// then runs nothing.
std::optional<Comando> ComandoDeCaption(const QString& caption);

} // namespace quertix
