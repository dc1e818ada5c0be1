/*
 * Keeps the grid as one row-major vector of rows × columns texts and tells every registered
 * listener of each change: a Cell change after a single setCell, a Reset after anything that
 * reshapes the grid or rewrites many cells. Only resize changes the dimensions; the constructor,
 * setRowCount, setColumnCount and setHeader all go through it. Copies take the cells only, while
 * assign replaces the cells and keeps the listeners.
 */
#include "storage/datagrid.h"

#include <algorithm>
#include <utility>

DataGrid::DataGrid(int rows, int columns)
{
    resize(rows, columns);
}

// The listeners and the next listener id are not copied, so a copy starts with no listeners.
DataGrid::DataGrid(const DataGrid &other)
    : m_rows(other.m_rows), m_columns(other.m_columns), m_cells(other.m_cells)
{
}

DataGrid &DataGrid::operator=(const DataGrid &other)
{
    // Assigning a grid to itself changes nothing and sends no Reset.
    if (this != &other)
        assign(other);
    return *this;
}

void DataGrid::setRowCount(int rows)
{
    resize(rows, m_columns);
}

void DataGrid::setColumnCount(int columns)
{
    resize(m_rows, columns);
}

void DataGrid::resize(int rows, int columns)
{
    // Negative counts become 0, and an unchanged size returns without a notification.
    rows = std::max(0, rows);
    columns = std::max(0, columns);
    if (rows == m_rows && columns == m_columns)
        return;
    // For example, 2×3 becoming 3×2 keeps a 2×2 block: cell (1,1) moves from index 1·3+1 = 4 to
    // index 1·2+1 = 3.
    std::vector<QString> cells(size_t(rows) * size_t(columns));
    const int keepRows = std::min(rows, m_rows);
    const int keepColumns = std::min(columns, m_columns);
    for (int r = 0; r < keepRows; ++r)
        for (int c = 0; c < keepColumns; ++c)
            cells[size_t(r) * columns + c] = std::move(m_cells[size_t(r) * m_columns + c]);
    m_cells = std::move(cells);
    m_rows = rows;
    m_columns = columns;
    notify({Change::Reset});
}

QString DataGrid::cell(int row, int column) const
{
    if (row < 0 || column < 0 || row >= m_rows || column >= m_columns)
        return {};
    return m_cells[size_t(row) * m_columns + column];
}

void DataGrid::setCell(int row, int column, const QString &text)
{
    if (row < 0 || column < 0 || row >= m_rows || column >= m_columns)
        return;
    m_cells[size_t(row) * m_columns + column] = text;
    notify({Change::Cell, row, column});
}

void DataGrid::setHeader(const FieldList &fields)
{
    // With three fields on a 1×2 grid, the grid grows to 1×4. Columns past the fields are emptied.
    if (m_rows < 1 || m_columns < fields.count() + 1)
        resize(std::max(m_rows, 1), std::max(m_columns, fields.count() + 1));
    m_cells[0].clear();
    for (int c = 1; c < m_columns; ++c)
        m_cells[c] = c <= fields.count() ? fields.at(c - 1) : QString();
    notify({Change::Reset});
}

void DataGrid::numberRecords()
{
    if (m_columns < 1)
        return;
    // Row 0 is the header, so row r gets the number r.
    for (int r = 1; r < m_rows; ++r)
        m_cells[size_t(r) * m_columns] = QString::number(r);
    notify({Change::Reset});
}

void DataGrid::assign(const DataGrid &other)
{
    m_rows = other.m_rows;
    m_columns = other.m_columns;
    m_cells = other.m_cells;
    notify({Change::Reset});
}

void DataGrid::assign(DataGrid &&other)
{
    m_rows = std::exchange(other.m_rows, 0);
    m_columns = std::exchange(other.m_columns, 0);
    m_cells = std::move(other.m_cells);
    // Clearing after the move leaves `other` empty, matching its counts of 0.
    other.m_cells.clear();
    notify({Change::Reset});
}

int DataGrid::addListener(Listener listener)
{
    const int id = m_nextListenerId++;
    m_listeners.emplace_back(id, std::move(listener));
    return id;
}

void DataGrid::removeListener(int id)
{
    // An unknown id removes nothing.
    std::erase_if(m_listeners, [id](const auto &entry) { return entry.first == id; });
}

void DataGrid::notify(const Change &change) const
{
    for (const auto &entry : m_listeners)
        entry.second(change);
}
