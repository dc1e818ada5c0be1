/*
 * Presents the grid through Qt's table-model interface with every index shifted by one, and keeps
 * attached views current by listening to the grid. Cell changes become header or data signals, and
 * any other change resets the model. The listener is registered in the constructor and removed in
 * the destructor, so the grid must outlive the model.
 */
#include "project/datagridmodel.h"

#include "storage/datagrid.h"

#include <algorithm>

DataGridModel::DataGridModel(DataGrid &grid, QObject *parent) : QAbstractTableModel(parent), m_grid(grid)
{
    m_listenerId = m_grid.addListener([this](const DataGrid::Change &change) {
        if (change.kind == DataGrid::Change::Cell) {
            // Row 0 holds the column headings, and grid column c is view column c − 1, so a change
            // at (0, 3) updates heading 2; the corner cell (0, 0) maps to no section and emits
            // nothing.
            if (change.row == 0) {
                if (change.column > 0)
                    emit headerDataChanged(Qt::Horizontal, change.column - 1, change.column - 1);
            } else if (change.column == 0) {
                emit headerDataChanged(Qt::Vertical, change.row - 1, change.row - 1);
            } else {
                const QModelIndex i = index(change.row - 1, change.column - 1);
                emit dataChanged(i, i, {Qt::DisplayRole});
            }
            return;
        }
        // The grid has already changed shape: tell the views to ask again.
        beginResetModel();
        endResetModel();
    });
}

DataGridModel::~DataGridModel()
{
    m_grid.removeListener(m_listenerId);
}

int DataGridModel::rowCount(const QModelIndex &parent) const
{
    // The grid's heading row is not a view row: a grid of 5 rows shows 4, and an empty grid gives
    // 0 rather than −1.
    return parent.isValid() ? 0 : std::max(0, m_grid.rowCount() - 1);
}

int DataGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : std::max(0, m_grid.columnCount() - 1);
}

QVariant DataGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::BackgroundRole)
        return m_cellBackground.isValid() ? QVariant(m_cellBackground) : QVariant();
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    return m_grid.cell(index.row() + 1, index.column() + 1);
}

QVariant DataGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    return orientation == Qt::Horizontal ? m_grid.cell(0, section + 1) : m_grid.cell(section + 1, 0);
}

Qt::ItemFlags DataGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void DataGridModel::setCellBackground(const QColor &colour)
{
    m_cellBackground = colour;
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
}
