/*
 * Keeps the toolbar as one list in display order and looks commands up in it by caption.
 * TablaBarra builds the list on its first call and hands the same one to each later caller;
 * ComandoDeCaption walks it, so a caption changed here changes what the lookup accepts. In each
 * entry the command is followed by its caption and tooltip, then the button's own shortcut and,
 * last, the key another control owns.
 */
#include "ui/AccionesVentana.h"

namespace quertix {

const std::vector<EntradaBarra>& TablaBarra() {
    static const std::vector<EntradaBarra> tabla = [] {
        const auto T = [](const char16_t* t) { return QString::fromUtf16(t); };
        // A separator has no command but takes up a place like a button: Generar is entry 7, after
        // three buttons, a separator, Conf. Default and another separator. Inserting an entry
        // shifts the index of those after it.
        const EntradaBarra separador{};
        return std::vector<EntradaBarra>{
            {Comando::Fuente, T(u"Fuente"), T(u"Fuente"), QKeySequence(Qt::CTRL | Qt::Key_F), {}},
            {Comando::ColorFuente,
             T(u"Color  -  Fuente"),
             T(u"Color de la Fuente"),
             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F),
             {}},
            {Comando::ColorFondo,
             T(u"Color  -  Fondo"),
             T(u"Color de Fondo"),
             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O),
             {}},
            separador,
            {Comando::ConfDefault,
             T(u"Conf. Default"),
             T(u"Configuraci\u00F3n Predeterminada"),
             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D),
             {}},
            separador,
            {Comando::Generar, T(u"Generar"), T(u"Generar"), {}, QKeySequence(Qt::ALT | Qt::Key_G)},
            separador,
            {Comando::Limpiar,
             T(u"Limpiar"),
             T(u"Limpiar el C\u00F3digo Resultante"),
             {},
             QKeySequence(Qt::CTRL | Qt::Key_L)},
            separador,
            {Comando::GuardarTxt, T(u"Guardar .txt"), T(u"Guardar Cambios"), {}, QKeySequence(Qt::CTRL | Qt::Key_G)},
            separador,
            {Comando::GuardarFrm,
             T(u"Guardar .frm"),
             T(u"Adiciona el C\u00F3digo a un Formulario"),
             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G),
             {}},
            separador,
            {Comando::Salir, T(u"Salir"), T(u"Salir a Windows"), {}, QKeySequence(Qt::CTRL | Qt::Key_S)},
            // Last, so that the buttons before it keep their places.
            separador,
            {Comando::AbrirFrm, T(u"Abrir .frm"), T(u"Abrir un Formulario"), {}, QKeySequence(Qt::CTRL | Qt::Key_O)},
            separador,
            {Comando::GenerarFormulario,
             T(u"Formulario"),
             T(u"Generar para todos los TextBoxes del formulario"),
             {},
             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A)}, // the menu item's key
        };
    }();
    return tabla;
}

// The colour captions have two spaces on each side of the dash; a text with one finds nothing.
std::optional<Comando> ComandoDeCaption(const QString& caption) {
    // First match wins, as the captions are unique.
    for (const EntradaBarra& e : TablaBarra())
        if (e.comando && e.caption == caption)
            return e.comando;
    return std::nullopt;
}

} // namespace quertix
