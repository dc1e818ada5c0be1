#pragma once
// One print: the sheet geometry, a snapshot of the design and of the records it was asked
// for, and which record fills which label. It keeps nothing drawn: each page is drawn when it
// is needed, by the label renderer, straight into whatever paints it (the print window's page
// view, a printer, a PDF writer).
#include "design/labelrenderer.h"
#include "printing/printcomposition.h"

#include <functional>

class QPagedPaintDevice;
class QPainter;

// Told after each page sent to a printer or a file (pages done, pages in all); false stops.
using PrintProgress = std::function<bool(int done, int pages)>;

enum class PrintOutcome { Printed, NotStarted, Cancelled };

class PrintDocument
{
public:
    static constexpr double pageWidthTenthMm = 2100.0; // A4
    static constexpr double pageHeightTenthMm = 2970.0;

    PrintDocument() = default;
    PrintDocument(const PrintLayout &layout, int sheets, LabelSnapshot label, PrintRecords records);

    QString title() const { return QStringLiteral("Lintavo"); }
    int pageCount() const { return m_sheets; }
    const PrintLayout &layout() const { return m_layout; }
    const LabelSnapshot &label() const { return m_label; }
    const PrintRecords &records() const { return m_records; }
    // The frame and the labels of page `index` (from 0), with the record of each label.
    PageContent page(int index) const { return composePage(m_layout, index, m_records.rowCount); }

    // Paints page `index` on a painter whose device has `dotsPerTenthMm` dots per tenth of a
    // millimetre, with (0, 0) at the page's top-left corner.
    void paintPage(QPainter &painter, int index, double dotsPerTenthMm) const;
    // Prints `pages` (from 0, in this order, a page as often as it is listed) on a printer or
    // PDF writer. The sheet is A4 portrait: the device is set so, whatever paper, orientation
    // or margins it had, and nothing is printed when it refuses. Progress counts the list.
    PrintOutcome print(QPagedPaintDevice &device, const QList<int> &pages, const PrintProgress &progress = {}) const;
    // Prints every page once.
    PrintOutcome print(QPagedPaintDevice &device, const PrintProgress &progress = {}) const;
    QList<int> allPages() const;

private:
    PrintLayout m_layout;
    int m_sheets = 0;
    LabelSnapshot m_label;
    PrintRecords m_records;
};
