/*
 * Shows a form's TextBoxes as an editable table and generates code for the ticked rows. m_filas
 * holds the data and the table is only a drawing of it: row i of one is row i of the other, so the
 * table must not be sorted. A user's edit arrives through itemChanged, leerCelda stores it in
 * m_filas and mostrarFila draws the row again. Those drawings fire itemChanged too, so m_llenando
 * is up while they last and leerCelda then returns at once. generar hands the rows to GenerarFilas
 * and redraws the table from them.
 */
#include "ui/frmGenerarFormulario.h"

#include "core/ClasesFijas.h"
#include "core/PanelOpciones.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace quertix {

namespace {

QString T(const char16_t* t) {
    return QString::fromUtf16(t);
}

// Indexed by column number, so the order here must be that of the Columna enum. Built once and
// shared by the header and the accessible texts.
const QStringList& Encabezados() {
    static const QStringList e{T(u"Generar"),
                               T(u"Nombre"),
                               T(u"Contenedor"),
                               T(u"Ya declara"),
                               T(u"Propiedades"),
                               T(u"Tipo"),
                               T(u"Control Enter"),
                               T(u"Mensaje"),
                               T(u"Sin men\u00FA de pegar"),
                               T(u"Filtrar lo pegado"),
                               T(u"N\u00FAmero bien formado"),
                               T(u"Decimales"),
                               T(u"Resultado")};
    return e;
}

// The position in this list is the code a Tipo cell keeps: 0 for no kind, 1 to 6 for the Preset
// value plus one, 7 for the manual set. The names must therefore follow the order of Preset.
QStringList NombresDeTipo() {
    return {T(u"(sin tipo)"),         fijas::nombreLiteral(), fijas::nombreLiteralSimbolos(), fijas::nombreEnteros(),
            fijas::nombreDecimales(), fijas::nombreEmail(),   fijas::nombrePassword(),        T(u"Manual...")};
}
// The index of the last name above; it has to move if a name is added before it.
constexpr int kOpcionManual = 7;

// The Tipo cell: the six presets, none, or the manual set (chosen, then edited in its dialog).
class DelegadoTipo final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* lista = new QComboBox(padre);
        lista->addItems(NombresDeTipo());
        lista->setAccessibleName(T(u"Tipo"));
        return lista;
    }
    // Starts from the code mostrarFila left in UserRole, not from the cell's text, which for a
    // manual set need not be one of the names offered.
    void setEditorData(QWidget* editor, const QModelIndex& indice) const override {
        static_cast<QComboBox*>(editor)->setCurrentIndex(indice.data(Qt::UserRole).toInt());
    }
    // The choice goes into a role of its own, so UserRole and the text keep describing the kind
    // the row really has. If the manual dialog is then cancelled, the cell needs no undoing.
    void setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& indice) const override {
        modelo->setData(indice, static_cast<QComboBox*>(editor)->currentIndex(), Qt::UserRole + 1);
    }
};

// The Control Enter cell: the form's controls that take the focus offered, any name typed.
class DelegadoEnter final : public QStyledItemDelegate {
public:
    DelegadoEnter(QStringList destinos, QObject* padre) : QStyledItemDelegate(padre), m_destinos(std::move(destinos)) {}
    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* lista = new QComboBox(padre);
        lista->setEditable(true);
        // The empty first entry lets the user pick no target at all.
        lista->addItem(QString());
        lista->addItems(m_destinos);
        lista->setAccessibleName(T(u"Control Enter"));
        return lista;
    }
    void setEditorData(QWidget* editor, const QModelIndex& indice) const override {
        auto* lista = static_cast<QComboBox*>(editor);
        lista->setCurrentText(indice.data(Qt::EditRole).toString());
    }
    // A name made only of spaces is stored as empty, the same as no target.
    void setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& indice) const override {
        modelo->setData(indice, static_cast<QComboBox*>(editor)->currentText().trimmed(), Qt::EditRole);
    }

private:
    QStringList m_destinos;
};

// Lists just the properties that are set, such as "MaxLength 8; Locked". A MaxLength of 0 is left
// out, and a TextBox with none of them gives an empty cell.
QString Propiedades(const FilaFormulario& f) {
    QStringList p;
    if (f.maxLength > 0)
        p << QStringLiteral("MaxLength %1").arg(f.maxLength);
    if (!f.passwordChar.isEmpty())
        p << T(u"PasswordChar \u00AB") + f.passwordChar + T(u"\u00BB");
    if (f.locked)
        p << QStringLiteral("Locked");
    if (!f.dataField.isEmpty())
        p << T(u"DataField \u00AB") + f.dataField + T(u"\u00BB");
    if (!f.dataFormat.isEmpty())
        p << QStringLiteral("DataFormat: ") + f.dataFormat;
    return p.join(QStringLiteral("; "));
}

} // namespace

frmGenerarFormulario::frmGenerarFormulario(Contexto& contexto, QWidget* padre) : QDialog(padre), m_c(contexto) {
    setObjectName(QStringLiteral("frmGenerarFormulario"));
    setWindowTitle(T(u"Generar para el formulario"));
    setModal(true);
    // Without an open form both lists stay empty and the dialog comes up with a table of no rows.
    // They are filled before the table is built, which takes its row count and its Enter targets
    // from them.
    if (m_c.formulario) {
        m_filas = FilasDelFormulario(m_c.formulario->lectura, m_c.estado.bFiltrarPegado);
        m_destinos = DestinosDelFormulario(m_c.formulario->lectura);
    }

    auto* caja = new QVBoxLayout(this);
    const QString archivo = m_c.formulario ? QFileInfo(m_c.formulario->ruta).fileName() : QString();
    auto* explicacion = new QLabel(
        T(u"TextBoxes de %1 en el orden de tabulaci\u00F3n. Marque los que desea validar, revise el tipo y el "
          u"control que recibir\u00E1 el foco al presionar Enter, y pulse Generar. Espacio marca la fila; F2 o "
          u"Enter modifica la celda.")
            .arg(archivo),
        this);
    explicacion->setObjectName(QStringLiteral("lblExplicacion"));
    explicacion->setWordWrap(true);
    caja->addWidget(explicacion);

    m_tabla = new QTableWidget(static_cast<int>(m_filas.size()), kColumnas, this);
    m_tabla->setObjectName(QStringLiteral("tblTextBoxes"));
    m_tabla->setAccessibleName(T(u"TextBoxes del formulario"));
    m_tabla->setAccessibleDescription(explicacion->text());
    m_tabla->setHorizontalHeaderLabels(Encabezados());
    m_tabla->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_tabla->setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing over a cell does not start an edit, since AnyKeyPressed is not among the triggers.
    m_tabla->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::DoubleClicked |
                             QAbstractItemView::SelectedClicked);
    m_tabla->setTabKeyNavigation(false); // Tab leaves the table for the buttons; arrows move inside
    m_tabla->setFocusPolicy(Qt::StrongFocus);
    m_tabla->setItemDelegateForColumn(ColTipo, new DelegadoTipo(m_tabla));
    m_tabla->setItemDelegateForColumn(ColEnter, new DelegadoEnter(m_destinos, m_tabla));
    m_tabla->verticalHeader()->setVisible(false);
    // The dialog has to see Space and Enter before the table does; eventFilter gives them their
    // meaning here.
    m_tabla->installEventFilter(this);
    caja->addWidget(m_tabla, 1);

    m_resumen = new QLabel(this);
    m_resumen->setObjectName(QStringLiteral("lblResumen"));
    caja->addWidget(m_resumen);

    auto* botones = new QDialogButtonBox(this);
    m_generar = botones->addButton(T(u"&Generar"), QDialogButtonBox::ActionRole);
    m_generar->setObjectName(QStringLiteral("cmdGenerarTodo"));
    m_generar->setAccessibleDescription(T(u"Genera el c\u00F3digo de todos los TextBoxes marcados."));
    QPushButton* cerrar = botones->addButton(QDialogButtonBox::Close);
    cerrar->setText(T(u"&Cerrar"));
    cerrar->setObjectName(QStringLiteral("cmdCerrar"));
    caja->addWidget(botones);
    connect(m_generar, &QPushButton::clicked, this, &frmGenerarFormulario::generar);
    connect(cerrar, &QPushButton::clicked, this, &QDialog::accept);
    // Connected before the first fill, so that fill also reaches leerCelda and relies on
    // m_llenando to be ignored.
    connect(m_tabla, &QTableWidget::itemChanged, this, &frmGenerarFormulario::leerCelda);

    llenar();
    // Only after the fill, because the widths are measured from the cells' contents.
    m_tabla->resizeColumnsToContents();
    if (!m_filas.isEmpty())
        m_tabla->setCurrentCell(0, ColGenerar);
    m_tabla->setFocus(Qt::OtherFocusReason);
    resize(1000, 480);
}

// Writes a text cell, creating it on the first call. A new cell is read-only; the caller adds
// ItemIsEditable where wanted, and later calls leave the flags alone.
void frmGenerarFormulario::texto(int fila, int columna, const QString& valor, const QString& descripcion) {
    QTableWidgetItem* item = m_tabla->item(fila, columna);
    if (!item) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_tabla->setItem(fila, columna, item);
    }
    item->setText(valor);
    const QString encabezado = Encabezados().at(columna);
    // A screen reader hears the column with the value, also when it reads a cell on its own.
    item->setData(Qt::AccessibleTextRole,
                  encabezado + QStringLiteral(": ") + (valor.isEmpty() ? T(u"(vac\u00EDo)") : valor));
    item->setData(Qt::AccessibleDescriptionRole, descripcion);
    item->setToolTip(descripcion);
}

// Writes a check box cell. Here the flags are set again on each call, unlike in texto, so
// habilitada can change between two drawings. A disabled box still shows its tick, but neither a
// click nor Space changes it.
void frmGenerarFormulario::casilla(int fila, int columna, bool marcada, bool habilitada) {
    QTableWidgetItem* item = m_tabla->item(fila, columna);
    if (!item) {
        item = new QTableWidgetItem;
        m_tabla->setItem(fila, columna, item);
    }
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | (habilitada ? Qt::ItemIsEnabled : Qt::NoItemFlags));
    item->setCheckState(marcada ? Qt::Checked : Qt::Unchecked);
    item->setData(Qt::AccessibleTextRole,
                  Encabezados().at(columna) + QStringLiteral(": ") + (marcada ? T(u"s\u00ED") : T(u"no")));
}

void frmGenerarFormulario::llenar() {
    m_llenando = true;
    for (int i = 0; i < m_filas.size(); ++i)
        mostrarFila(i);
    m_llenando = false;
}

// Redraws the whole row, because one edit can change other cells: a new tick, for instance, can
// swap the text under Resultado.
void frmGenerarFormulario::mostrarFila(int i) {
    // The former value is put back at the end instead of false. Called from llenar it was already
    // true and must stay so until the last row; called after an edit it was false, and the next
    // edit is heard again.
    const bool antes = m_llenando;
    m_llenando = true;
    const FilaFormulario& f = m_filas.at(i);
    casilla(i, ColGenerar, f.generar);
    if (QTableWidgetItem* item = m_tabla->item(i, ColGenerar))
        item->setData(Qt::AccessibleDescriptionRole, f.motivoSinMarcar);
    // A control array takes a single row, shown for example as "Text1 (arreglo de 3)".
    texto(i, ColNombre, f.arreglo() ? f.nombre + T(u" (arreglo de %1)").arg(f.miembros) : f.nombre);
    texto(i, ColContenedor, f.contenedor);
    texto(i, ColDeclarados, f.declarados.join(QStringLiteral(", ")));
    texto(i, ColPropiedades, Propiedades(f));
    const TipoTextBox& tipo = f.eleccion.tipo;
    texto(i, ColTipo, tipo.conocido() ? DescribirTipo(tipo) : NombresDeTipo().first(),
          f.adivinado.motivo.isEmpty() ? QString() : T(u"Adivinado por ") + f.adivinado.motivo);
    QTableWidgetItem* celdaTipo = m_tabla->item(i, ColTipo);
    celdaTipo->setFlags(celdaTipo->flags() | Qt::ItemIsEditable);
    // The manual set is tested first, so it wins should a preset be present too. A preset of value
    // 2 is stored as 3, the position of its name in NombresDeTipo.
    celdaTipo->setData(Qt::UserRole, tipo.manual   ? kOpcionManual
                                     : tipo.preset ? static_cast<int>(*tipo.preset) + 1
                                                   : 0);
    texto(i, ColEnter, f.controlEnter);
    QTableWidgetItem* celdaEnter = m_tabla->item(i, ColEnter);
    celdaEnter->setFlags(celdaEnter->flags() | Qt::ItemIsEditable);
    casilla(i, ColMensaje, f.eleccion.mensaje);
    casilla(i, ColSinMenu, f.eleccion.noCopiarPegar);
    casilla(i, ColFiltrarPegado, f.eleccion.filtrarPegado);
    casilla(i, ColNumero, tipo.numeroBienFormado);
    texto(i, ColDecimales, tipo.decimales == 0 ? T(u"todos") : QString::number(tipo.decimales),
          T(u"Decimales que se aceptan tras el separador; 0: todos."));
    QTableWidgetItem* celdaDecimales = m_tabla->item(i, ColDecimales);
    // Stored as an int, the value makes the default delegate open a spin box for it.
    celdaDecimales->setData(Qt::EditRole, tipo.decimales);
    celdaDecimales->setFlags(celdaDecimales->flags() | Qt::ItemIsEditable);
    QString resultado = f.resultado;
    // A row neither generated nor ticked has no result to tell, so it shows why it was left
    // unticked.
    if (!f.generado && !f.generar)
        resultado = f.motivoSinMarcar;
    texto(i, ColResultado, resultado);
    m_llenando = antes;
}

// Runs for each change of a cell, whether by mouse, by editor or by the Space key in eventFilter.
// It stores the value in the row, then redraws the row so the table shows what was really kept.
void frmGenerarFormulario::leerCelda(QTableWidgetItem* item) {
    if (m_llenando || !item)
        return;
    const int i = item->row();
    if (i < 0 || i >= m_filas.size())
        return;
    FilaFormulario& f = m_filas[i];
    switch (item->column()) {
    case ColGenerar:
        f.generar = item->checkState() == Qt::Checked;
        break;
    case ColMensaje:
        f.eleccion.mensaje = item->checkState() == Qt::Checked;
        break;
    case ColSinMenu:
        f.eleccion.noCopiarPegar = item->checkState() == Qt::Checked;
        break;
    case ColFiltrarPegado:
        f.eleccion.filtrarPegado = item->checkState() == Qt::Checked;
        break;
    case ColNumero:
        f.eleccion.tipo.numeroBienFormado = item->checkState() == Qt::Checked;
        break;
    case ColDecimales:
        // Kept between 0 and 15: 20 becomes 15, -3 becomes 0, and text that is not a number also
        // becomes 0. The redraw below then shows the corrected number.
        f.eleccion.tipo.decimales = qBound(0, item->data(Qt::EditRole).toInt(), 15);
        break;
    case ColEnter:
        f.controlEnter = item->text();
        break;
    case ColTipo: {
        const QVariant elegido = item->data(Qt::UserRole + 1);
        // No choice has come from the editor yet, so the kind stays and the row is just redrawn.
        if (!elegido.isValid())
            break;
        const int n = elegido.toInt();
        if (n == kOpcionManual) {
            // Its dialog once the editor is gone.
            QTimer::singleShot(0, this, [this, i] {
                // The timer has the dialog as its context, so the call is dropped if the dialog is
                // destroyed first. The row is caught by number and its kind read only now, when
                // the editor has closed. A cancelled dialog gives nothing back and the row keeps
                // the kind it had.
                if (const auto t = EditarTipoManual(this, m_c.estado, m_filas.at(i).eleccion.tipo))
                    fijarTipo(i, *t);
            });
        } else {
            // The kind is built anew rather than changed in place, so only the number check and
            // the decimals carry over from the old one. Position 3 becomes Preset 2; position 0
            // leaves the preset unset.
            TipoTextBox t;
            if (n > 0)
                t.preset = static_cast<Preset>(n - 1);
            t.numeroBienFormado = f.eleccion.tipo.numeroBienFormado;
            t.decimales = f.eleccion.tipo.decimales;
            fijarTipo(i, t);
            // fijarTipo has redrawn the row already, so the redraw at the end is skipped.
            return;
        }
        break;
    }
    default:
        break;
    }
    mostrarFila(i);
}

void frmGenerarFormulario::fijarTipo(int fila, const TipoTextBox& tipo) {
    // This method is public and is also reached from a delayed call, so the row number is checked
    // here too; one out of range changes nothing.
    if (fila < 0 || fila >= m_filas.size())
        return;
    FilaFormulario& f = m_filas[fila];
    f.eleccion.tipo = tipo;
    // Choosing a kind for a row nothing was guessed for is choosing to generate it; a row that
    // has its handler or is Locked stays as the user left it.
    const bool sinTrabas = !f.locked && !f.declarados.contains(QStringLiteral("_KeyPress"), Qt::CaseInsensitive);
    // The tick is only ever set here, never cleared: going back to no kind leaves it as it was. A
    // row whose kind was guessed keeps its tick as well, since there the user is correcting a
    // guess.
    if (tipo.conocido() && !f.adivinado.tipo.conocido() && sinTrabas)
        f.generar = true;
    mostrarFila(fila);
}

void frmGenerarFormulario::generar() {
    const ResumenLote r = GenerarFilas(m_c, m_filas);
    // All the rows are drawn again, not just the ticked ones, since Resultado is taken from the
    // row's data. The dialog stays open, so the user can adjust rows and generate again.
    llenar();
    m_resumen->setText(r.texto);
    m_resumen->setAccessibleName(r.texto);
    // A run that generated nothing sends no signal, so listeners are not told of a change.
    if (r.generados > 0)
        emit generado();
}

void frmGenerarFormulario::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // The table is what the dialog is for: the keyboard starts there.
    m_tabla->setFocus(Qt::ActiveWindowFocusReason);
}

bool frmGenerarFormulario::eventFilter(QObject* objeto, QEvent* evento) {
    // While a cell is edited, its keys go to the editor, not to the table.
    if (objeto == m_tabla && evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        const QModelIndex actual = m_tabla->currentIndex();
        // With no current cell, as in an empty table, or with Shift, Ctrl or Alt held, the key
        // goes on to the table untouched.
        if (tecla->modifiers() == Qt::NoModifier && actual.isValid()) {
            if (tecla->key() == Qt::Key_Space) {
                // Space ticks the row, from any of its cells; on another check box, that box.
                const int columna = (m_tabla->item(actual.row(), actual.column()) &&
                                     (m_tabla->item(actual.row(), actual.column())->flags() & Qt::ItemIsUserCheckable))
                                        ? actual.column()
                                        : static_cast<int>(ColGenerar);
                QTableWidgetItem* item = m_tabla->item(actual.row(), columna);
                // setCheckState fires itemChanged, so leerCelda stores this tick just as it stores
                // one made by mouse. A disabled box is left as it is.
                if (item && (item->flags() & Qt::ItemIsEnabled))
                    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
                // Consumed even when nothing changed: passed on, Space would reach the cell's
                // delegate, which toggles a check box itself and would undo the tick.
                return true;
            }
            if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
                QTableWidgetItem* item = m_tabla->item(actual.row(), actual.column());
                if (item && (item->flags() & Qt::ItemIsEditable))
                    m_tabla->editItem(item);
                // Enter stops here on read-only cells too. Passed on, it could reach the dialog
                // and press its default button.
                return true;
            }
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

} // namespace quertix
