#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace quertix {

class PanelOpciones;
struct EstadoPrincipal;

// The six presets, in the order the preset list shows them (the value is the item's index).
enum class Preset { Literal, LiteralSimbolos, Enteros, Decimales, Email, Password };

// The case option of the letters class.
enum class CasoLetras { MayMin, May, Min };

// A TextBox's kind as a single Generate takes it from the main panel: one of the six presets
// (automatic mode), or a manual set of the panel's classes and typed characters; and the
// number's form with its decimals, which apply only to sets that take a separator or a minus.
struct TipoTextBox {
    std::optional<Preset> preset; // automatic mode with this preset
    bool manual = false;          // manual mode with the classes below (preset then ignored)
    bool letras = false;
    CasoLetras caso = CasoLetras::MayMin;
    bool tilde = true;    // with letras: accented letters too
    bool espacios = true; // with letras: the space too
    bool numeros = false;
    bool operadores = false;
    bool signos = false;
    QString caracteres; // the typed characters of the manual box
    bool numeroBienFormado = false;
    int decimales = 0; // 0: any number of decimals

    // Whether there is a kind at all: a name nothing matched has none.
    bool conocido() const { return manual || preset.has_value(); }
    bool operator==(const TipoTextBox& o) const;
    bool operator!=(const TipoTextBox& o) const { return !(*this == o); }
};

// What the form says of a TextBox that tells what it holds.
struct PistasTextBox {
    QString nombre;                 // the control's name as the form writes it
    bool conPasswordChar = false;   // PasswordChar holds a character
    std::optional<int> tipoFormato; // Type of its DataFormat block: 1 number, 2 currency, 3 date, 5 percent...
    QString formato;                // Format of its DataFormat block: "0", "#,##0.00"
};

// A guess and what it was made from, for the user to see ("«precio» en el nombre"); an
// empty reason goes with an unknown kind.
struct TipoAdivinado {
    TipoTextBox tipo;
    QString motivo;
};

// The kind a TextBox most likely holds. The PasswordChar property and a numeric or date
// DataFormat come first; then the words of the name, its prefix taken off ("txt", "text",
// "tb", "t"...; any case; "_" and digits split words), in Spanish, Portuguese or English,
// from one table. A name nothing matches gets no kind.
TipoAdivinado AdivinarTipo(const PistasTextBox& pistas);

// The words of a control's name as the guess reads them: split at "_", digits and changes of
// case, in lower case, accents off ("ñ" as "n"), the prefix word dropped. "txtFechaNac1" gives
// "fecha", "nac".
QStringList PalabrasDelNombre(const QString& nombre);

// A short Spanish description of a kind, for a table cell or the terminal: "Enteros",
// "Manual: números y «/»", "Decimales, número bien formado con 2 decimales". Empty when unknown.
QString DescribirTipo(const TipoTextBox& tipo);

// The options of a single Generate beside the kind: the panel's two boxes and the window's
// paste backstop.
struct EleccionGenerar {
    TipoTextBox tipo;
    bool mensaje = false;       // chkMensaje
    bool noCopiarPegar = false; // chkCopyPaste
    bool filtrarPegado = false; // chkFiltrarPegado
};

// Sets a panel (its mode, preset or classes, typed characters, boxes) through its own
// handlers, as the user's clicks would, and the number's options and paste backstop of the
// state, so that Generate then finds what it would after the user chose the same on the main
// panel. Every class is set, ticked or not, so nothing of an earlier choice is left over.
void AplicarEleccion(PanelOpciones& panel, EstadoPrincipal& estado, const EleccionGenerar& eleccion);

} // namespace quertix
