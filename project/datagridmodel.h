#pragma once
// Shows a DataGrid in a Qt item view the way a spreadsheet looks: the grid's row 0
// (field names) becomes the column headings and its column 0 (record numbers) the row
// headings, so the view's cell (r, c) is the grid's cell (r + 1, c + 1).
#include <QAbstractTableModel>
#include <QColor>

class DataGrid;

class DataGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DataGridModel(DataGrid &grid, QObject *parent = nullptr);
    ~DataGridModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Background of the record cells (the view's base colour fills the rest).
    void setCellBackground(const QColor &colour);

private:
    DataGrid &m_grid;
    int m_listenerId = 0;
    QColor m_cellBackground;
};
