/*
 * Serves the list to Qt views as a flat, read-only table, working out each cell from the list when
 * a view asks for it.
 */
#include "ui/ModeloControles.h"

namespace quertix {

void ModeloControles::fijar(QList<ControlOfrecido> ofrecidos) {
    beginResetModel();
    // The swap must stay between the two reset calls: views drop their indexes and selection
    // there, so none is left pointing into the old list.
    m_ofrecidos = std::move(ofrecidos);
    endResetModel();
}

int ModeloControles::rowCount(const QModelIndex& padre) const {
    // Only the invalid root index has rows; a cell used as parent has none, which keeps the table
    // flat.
    return padre.isValid() ? 0 : static_cast<int>(m_ofrecidos.size());
}

int ModeloControles::columnCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : 2;
}

QVariant ModeloControles::data(const QModelIndex& indice, int rol) const {
    if (!indice.isValid() || indice.row() >= m_ofrecidos.size())
        return QVariant();
    const ControlOfrecido& o = m_ofrecidos.at(indice.row());
    switch (rol) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return indice.column() == 0 ? o.nombre : o.descripcion;
    case Qt::UserRole:
        // The bare name comes from the first column only; the second gives an invalid QVariant.
        return indice.column() == 0 ? QVariant(o.nombre) : QVariant();
    case Qt::AccessibleTextRole:
        // A screen reader reads the row as one entry: the name and what it is.
        return indice.column() == 0 ? QVariant(o.nombre + QStringLiteral(", ") + o.descripcion)
                                    : QVariant(o.descripcion);
    default:
        return QVariant();
    }
}

Qt::ItemFlags ModeloControles::flags(const QModelIndex& indice) const {
    return indice.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}

} // namespace quertix
