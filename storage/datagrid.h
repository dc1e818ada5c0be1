#pragma once
// The records grid: a rectangle of text cells, rows and columns counted from 0.
// Row 0 holds the field names (cell (0, 0) stays empty), column 0 the record numbers,
// rows 1 … R the records in sheet order. The row count includes the header row.
//
// A plain class: the project commands write it, the print checks and printing read it,
// and the pane's grid view follows it through a change listener.
#include "storage/fieldlist.h"

#include <QString>
#include <functional>
#include <vector>

class DataGrid
{
public:
    // The most records a load keeps (rows 1 … 10000 below the header row).
    static constexpr int maxRecords = 10000;

    struct Change {
        enum Kind { Cell, Reset } kind = Reset;
        int row = -1;
        int column = -1;
    };
    using Listener = std::function<void(const Change &)>;

    DataGrid() : DataGrid(1, 1) {}
    DataGrid(int rows, int columns);
    // Copies carry the cells only, never the listeners of the original.
    DataGrid(const DataGrid &other);
    DataGrid &operator=(const DataGrid &other);

    int rowCount() const { return m_rows; }
    int columnCount() const { return m_columns; }
    // Records below the header row (0 for an empty grid).
    int recordCount() const { return m_rows > 0 ? m_rows - 1 : 0; }

    // Changing a count keeps every cell inside the new bounds and adds empty ones.
    void setRowCount(int rows);
    void setColumnCount(int columns);
    void resize(int rows, int columns);

    // Empty text outside the grid.
    QString cell(int row, int column) const;
    // Ignored outside the grid.
    void setCell(int row, int column, const QString &text);

    // Row 0 := "" followed by the names; widens the grid to names + 1 columns when needed.
    void setHeader(const FieldList &fields);
    // Record numbers "1" … "R" in column 0.
    void numberRecords();

    // Takes over all cells of `other` with one change notification (listeners stay).
    void assign(const DataGrid &other);
    // The same without copying the cells: `other` is left empty.
    void assign(DataGrid &&other);

    int addListener(Listener listener);
    void removeListener(int id);

private:
    void notify(const Change &change) const;

    int m_rows = 0;
    int m_columns = 0;
    std::vector<QString> m_cells; // row-major, m_rows * m_columns
    std::vector<std::pair<int, Listener>> m_listeners;
    int m_nextListenerId = 1;
};
