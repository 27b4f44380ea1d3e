#pragma once

#include "app/GenerarFormulario.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace quertix {

// "Generar para el formulario...": one row per TextBox of the open form, in tab order, with
// the guessed kind, the proposed Enter target and the options of the main panel; one Generate
// for every ticked row. A table a keyboard walks: Tab into it, arrows, Space ticks the row,
// F2 or Enter edits the cell; a screen reader hears each cell with its column's name.
class frmGenerarFormulario : public QDialog {
    Q_OBJECT
public:
    // The columns, in order.
    enum Columna {
        ColGenerar,
        ColNombre,
        ColContenedor,
        ColDeclarados,
        ColPropiedades,
        ColTipo,
        ColEnter,
        ColMensaje,
        ColSinMenu,
        ColFiltrarPegado,
        ColNumero,
        ColDecimales,
        ColResultado,
        kColumnas
    };

    frmGenerarFormulario(Contexto& contexto, QWidget* padre = nullptr);

    // The rows as the user has left them.
    const QList<FilaFormulario>& filas() const { return m_filas; }
    QTableWidget* tabla() const { return m_tabla; }
    // Sets a row's kind, as choosing it in the Tipo cell does.
    void fijarTipo(int fila, const TipoTextBox& tipo);
    // The Generate of the dialog: every ticked row, in order.
    void generar();

signals:
    // Something was generated: the window shows the pane and the recovery copy follows it.
    void generado();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void llenar();
    void mostrarFila(int fila);
    void leerCelda(QTableWidgetItem* item);
    void texto(int fila, int columna, const QString& valor, const QString& descripcion = QString());
    void casilla(int fila, int columna, bool marcada, bool habilitada = true);

    Contexto& m_c;
    QList<FilaFormulario> m_filas;
    QStringList m_destinos;
    QTableWidget* m_tabla = nullptr;
    QLabel* m_resumen = nullptr;
    QPushButton* m_generar = nullptr;
    bool m_llenando = false;
};

// The manual set of a row: the main panel's classes and typed characters, their enabled
// states worked out by the option panel's own code. Nothing when cancelled.
std::optional<TipoTextBox> EditarTipoManual(QWidget* padre, const EstadoPrincipal& clases, const TipoTextBox& actual);

} // namespace quertix
