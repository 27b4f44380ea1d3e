#pragma once

#include "app/OfertaControles.h"

#include <QAbstractTableModel>

namespace quertix {

// What the name lists offer of the open form, as the two columns their views show: the name
// and what it is. A view over the list itself, not an item per cell: a form of many thousand
// controls is offered at the cost of handing the list over.
class ModeloControles final : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Shows another list; the views are told once.
    void fijar(QList<ControlOfrecido> ofrecidos);
    const QList<ControlOfrecido>& ofrecidos() const { return m_ofrecidos; }

    int rowCount(const QModelIndex& padre = QModelIndex()) const override;
    int columnCount(const QModelIndex& padre = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;

private:
    QList<ControlOfrecido> m_ofrecidos;
};

} // namespace quertix
