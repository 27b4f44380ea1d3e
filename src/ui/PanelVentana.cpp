/*
 * Passes each call straight on to widgets held by reference, keeping no copy of their state, so a
 * read sees what the widget holds at that moment and the widgets must outlive these objects.
 */
#include "ui/PanelVentana.h"

#include "ui/CajaTextoRica.h"

#include <QLineEdit>

namespace quertix {

QString PanelVentana::texto() const {
    return m_caja.texto();
}
void PanelVentana::fijarTexto(const QString& texto) {
    m_caja.fijarTexto(texto);
}
void PanelVentana::anexar(const QString& texto, ColorVB color) {
    m_caja.anexar(texto, color);
}
void PanelVentana::colorear(ColorVB color) {
    m_caja.colorear(color);
}
std::optional<ColorVB> PanelVentana::colorUniforme() const {
    return m_caja.colorUniforme();
}
bool PanelVentana::textoDelPrograma() const {
    return m_caja.textoDelPrograma();
}
qsizetype PanelVentana::longitud() const {
    return m_caja.longitud();
}
bool PanelVentana::vacioSinEspacios() const {
    return m_caja.vacioSinEspacios();
}
ColorVB PanelVentana::colorFondo() const {
    return m_caja.colorFondo();
}
void PanelVentana::fijarColorFondo(ColorVB color) {
    m_caja.fijarColorFondo(color);
}
QFont PanelVentana::fuente() const {
    return m_caja.font();
}
void PanelVentana::fijarFuente(const QFont& fuente) {
    m_caja.setFont(fuente);
}
QString PanelVentana::nombreFuente() const {
    return m_txtFont.text();
}
// Stores the name only: the pane's font stays as it was until fijarFuente is called.
void PanelVentana::fijarNombreFuente(const QString& nombre) {
    m_txtFont.setText(nombre);
}

QString CampoVentana::texto() const {
    return m_campo.text();
}
void CampoVentana::fijarTexto(const QString& texto) {
    // Replaces the whole content and clears the field's undo history; QLineEdit emits textChanged
    // for it, but not textEdited.
    m_campo.setText(texto);
}
void CampoVentana::enfocar() {
    // In a window that is not active, the field gets the focus only once the window becomes
    // active.
    m_campo.setFocus();
}

} // namespace quertix
