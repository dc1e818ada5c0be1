#pragma once
// A printer as the system's print dialog leaves it when the user presses "Print": what Qt 6.4's
// dialog on Linux writes onto the printer and, for a print server, among the server's options,
// in the order it writes them. A print server's queue is stood in for by an engine that keeps
// whatever it is given and makes copies itself, as a CUPS queue does.
#include <QHash>
#include <QPageRanges>
#include <QPaintEngine>
#include <QPrintEngine>
#include <QPrinter>
#include <QStringList>

// The key under which Qt's CUPS support keeps the options for the print server.
inline constexpr auto kServerOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);

class QueueEngine : public QPrintEngine
{
public:
    bool newPage() override { return true; }
    bool abort() override { return false; }
    int metric(QPaintDevice::PaintDeviceMetric) const override { return 1; }
    QPrinter::PrinterState printerState() const override { return QPrinter::Idle; }
    void setProperty(PrintEnginePropertyKey key, const QVariant &value) override { m_properties[key] = value; }
    QVariant property(PrintEnginePropertyKey key) const override
    {
        if (key == PPK_SupportsMultipleCopies)
            return true;
        return m_properties.value(key);
    }

private:
    QHash<int, QVariant> m_properties;
};

class UnusedPaintEngine : public QPaintEngine
{
public:
    bool begin(QPaintDevice *) override { return false; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    Type type() const override { return User; }
};

class QueuePrinter : public QPrinter
{
public:
    QueuePrinter(QueueEngine &engine, UnusedPaintEngine &paint) { setEngines(&engine, &paint); }
};

// A printer on a print server's queue; the engines outlive the printer.
struct PrintServerQueue {
    QueueEngine engine;
    UnusedPaintEngine paint;
    QueuePrinter printer{engine, paint};
};

struct DialogChoices {
    enum class Pages { All, FromTo, Typed, Current };
    Pages pages = Pages::All;
    int from = 0, to = 0;            // "Pages from … to …"
    QString typed;                   // the "Pages" field, a list such as "1,4-5"
    QString pageSet;                 // "Page Set": empty for all pages, "odd" or "even"
    int copies = 1;
    bool collate = true;
    bool lastPageFirst = false;
    int pagesPerSheet = 1;           // "Pages per sheet" of the printer's properties
};

inline QStringList serverOptions(const QPrinter &printer)
{
    return printer.printEngine()->property(kServerOptionsKey).toStringList();
}

// Sets one option for the print server, replacing its value when the printer holds it.
inline void setServerOption(QPrinter &printer, const QString &name, const QString &value)
{
    QStringList options = serverOptions(printer);
    const qsizetype at = options.indexOf(name);
    if (at >= 0 && at % 2 == 0 && at + 1 < options.size())
        options[at + 1] = value;
    else
        options << name << value;
    printer.printEngine()->setProperty(kServerOptionsKey, options);
}

// The value of an option for the print server, or a null string.
inline QString serverOption(const QPrinter &printer, const QString &name)
{
    const QStringList options = serverOptions(printer);
    for (qsizetype i = 0; i + 1 < options.size(); i += 2)
        if (options.at(i) == name)
            return options.at(i + 1);
    return QString();
}

// What the dialog writes on "Print" (the dialog has the page range and current page options on).
inline void leaveAsTheDialogDoes(QPrinter &printer, const DialogChoices &c)
{
    // The printer's properties first: pages per sheet and their layout.
    setServerOption(printer, QStringLiteral("number-up"), QString::number(c.pagesPerSheet));
    setServerOption(printer, QStringLiteral("number-up-layout"), QStringLiteral("lrtb"));
    printer.setPageOrder(c.lastPageFirst ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
    switch (c.pages) {
    case DialogChoices::Pages::All:
        printer.setPrintRange(QPrinter::AllPages);
        printer.setPageRanges(QPageRanges());
        break;
    case DialogChoices::Pages::Current:
        printer.setPrintRange(QPrinter::CurrentPage);
        printer.setPageRanges(QPageRanges());
        break;
    case DialogChoices::Pages::FromTo:
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(c.from, std::max(c.from, c.to));
        break;
    case DialogChoices::Pages::Typed: {
        const QPageRanges ranges = QPageRanges::fromString(c.typed);
        if (!ranges.isEmpty()) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setPageRanges(ranges);
        }
        setServerOption(printer, QStringLiteral("page-ranges"), ranges.toString());
        break;
    }
    }
    // Odd or even pages, swapped when a range starts on an even page.
    if (!c.pageSet.isEmpty() && (printer.printRange() == QPrinter::AllPages || printer.printRange() == QPrinter::PageRange)) {
        QString set = c.pageSet;
        if (printer.printRange() == QPrinter::PageRange && printer.fromPage() % 2 == 0)
            set = set == QLatin1String("odd") ? QStringLiteral("even") : QStringLiteral("odd");
        setServerOption(printer, QStringLiteral("page-set"), set);
    }
    printer.setCopyCount(c.copies);
    printer.setCollateCopies(c.collate);
}
