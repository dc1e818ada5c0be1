#include "printing/pageselection.h"

#include <QPrintEngine>
#include <QPrinter>
#include <algorithm>

namespace {
// The print engine's list of options for the print server (name, value, name, value …), under
// the key Qt's CUPS support keeps it.
constexpr auto kPrintServerOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

QStringList serverOptions(const QPrinter &printer)
{
    const QPrintEngine *engine = printer.printEngine();
    return engine ? engine->property(kPrintServerOptions).toStringList() : QStringList();
}

PageChoice::Parity swapped(PageChoice::Parity parity)
{
    switch (parity) {
    case PageChoice::Parity::Odd: return PageChoice::Parity::Even;
    case PageChoice::Parity::Even: return PageChoice::Parity::Odd;
    default: return parity;
    }
}
} // namespace

PageChoice pageChoiceOf(const QPrinter &printer)
{
    PageChoice choice;
    switch (printer.printRange()) {
    case QPrinter::PageRange:
        choice.range = PageChoice::Range::Pages;
        break;
    case QPrinter::CurrentPage:
        choice.range = PageChoice::Range::Current;
        break;
    default: // the dialog offers no selection: a label print has none
        choice.range = PageChoice::Range::All;
        break;
    }
    choice.pages = printer.pageRanges();
    choice.lastPageFirst = printer.pageOrder() == QPrinter::LastPageFirst;
    choice.copies = std::max(1, printer.copyCount());
    choice.printSystemMakesCopies = printer.supportsMultipleCopies();
    choice.collate = printer.collateCopies();

    // A typed list of pages and odd or even pages go to a print server as options as well.
    const QStringList options = serverOptions(printer);
    for (qsizetype i = 0; i + 1 < options.size(); i += 2) {
        const QString &name = options.at(i), &value = options.at(i + 1);
        if (name == QLatin1String("page-set")) {
            choice.parity = value == QLatin1String("odd")    ? PageChoice::Parity::Odd
                            : value == QLatin1String("even") ? PageChoice::Parity::Even
                                                             : PageChoice::Parity::All;
        } else if (name == QLatin1String("page-ranges")) {
            // The printer holds the same list; a dialog that kept it for the server alone
            // leaves the printer without a range.
            if (choice.range == PageChoice::Range::All && !value.isEmpty()) {
                choice.range = PageChoice::Range::Pages;
                choice.pages = QPageRanges::fromString(value);
            }
        }
    }
    // Qt's dialog swaps odd and even for a range that starts on an even page: it counts them
    // among the range's own pages, numbered from 1 by the server that gets the range alone.
    // The pages here are counted in the document's numbering.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() % 2 == 0)
        choice.parity = swapped(choice.parity);
    return choice;
}

QList<int> pagesToSend(const PageChoice &choice, int pageCount, int currentPage)
{
    QList<int> pages;
    if (pageCount <= 0)
        return pages;
    if (choice.range == PageChoice::Range::Current) {
        pages.append(std::clamp(currentPage, 0, pageCount - 1));
    } else {
        const auto keep = [&choice](int page) { // from 1
            return choice.parity == PageChoice::Parity::All || (page % 2 == 1) == (choice.parity == PageChoice::Parity::Odd);
        };
        if (choice.range == PageChoice::Range::Pages && !choice.pages.isEmpty()) {
            for (const QPageRanges::Range &r : choice.pages.toRangeList()) {
                const int from = std::max(1, r.from), to = std::min(pageCount, r.to);
                for (int page = from; page <= to; ++page)
                    if (keep(page))
                        pages.append(page - 1);
            }
        } else {
            for (int page = 1; page <= pageCount; ++page)
                if (keep(page))
                    pages.append(page - 1);
        }
    }
    if (choice.lastPageFirst)
        std::reverse(pages.begin(), pages.end());
    if (choice.printSystemMakesCopies || choice.copies <= 1 || pages.isEmpty())
        return pages;
    QList<int> copies;
    copies.reserve(pages.size() * choice.copies);
    if (choice.collate) {
        for (int c = 0; c < choice.copies; ++c)
            copies.append(pages);
    } else {
        for (int page : pages)
            copies.append(QList<int>(choice.copies, page));
    }
    return copies;
}

namespace {
// What a print server is told of every print. A queue carries defaults of its own for
// whatever a print does not state, and the server applies them to the pages it gets: it
// would print only some of them (a page range, odd or even pages), put several on a sheet,
// shrink them to the paper's printable area, turn, mirror or reverse them, make more copies
// or collate copies asked for uncollated. The pages were picked, ordered and laid out here,
// so each of these is stated with the value that leaves them as they are.
void tellPrintServer(QPrinter &printer, const PageChoice &choice, int pagesSent)
{
    QPrintEngine *engine = printer.printEngine();
    if (!engine)
        return;
    QStringList told = {
        // Every page it gets (a server refuses an empty range).
        QStringLiteral("page-ranges"), QStringLiteral("1-%1").arg(pagesSent),
        QStringLiteral("page-set"), QStringLiteral("all"),
        QStringLiteral("number-up"), QStringLiteral("1"),
        // Scaling has three names: where a server knows the first, it outranks the other two;
        // they are for servers that know only them.
        QStringLiteral("print-scaling"), QStringLiteral("none"),
        QStringLiteral("fit-to-page"), QStringLiteral("false"),
        QStringLiteral("fitplot"), QStringLiteral("false"),
        QStringLiteral("orientation-requested"), QStringLiteral("3"), // portrait, as drawn
        QStringLiteral("mirror"), QStringLiteral("false"),
        QStringLiteral("outputorder"), QStringLiteral("normal"), // the order chosen here
    };
    // Qt states the number of copies itself when it is above one, and their collation when
    // they are collated. One copy, and copies not collated, are stated here: a queue may make
    // more copies or collate them by default.
    if (choice.copies <= 1) {
        told << QStringLiteral("copies") << QStringLiteral("1");
    } else if (choice.printSystemMakesCopies) {
        told << QStringLiteral("multiple-document-handling")
             << (choice.collate ? QStringLiteral("separate-documents-collated-copies")
                                : QStringLiteral("separate-documents-uncollated-copies"));
        if (!choice.collate)
            told << QStringLiteral("Collate") << QStringLiteral("False");
    }
    // Whatever the dialog left under the same names goes, and so does the layout of several
    // pages on a sheet, which one page to a sheet has no use for.
    auto replaced = [&told](const QString &name) {
        if (name.compare(QLatin1String("number-up-layout"), Qt::CaseInsensitive) == 0)
            return true;
        for (qsizetype i = 0; i < told.size(); i += 2)
            if (told.at(i).compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    const QStringList options = engine->property(kPrintServerOptions).toStringList();
    QStringList kept;
    for (qsizetype i = 0; i + 1 < options.size(); i += 2)
        if (!replaced(options.at(i)))
            kept << options.at(i) << options.at(i + 1);
    engine->setProperty(kPrintServerOptions, kept + told);
}
} // namespace

QList<int> pagesToPrint(QPrinter &printer, int pageCount, int currentPage)
{
    const PageChoice choice = pageChoiceOf(printer);
    const QList<int> pages = pagesToSend(choice, pageCount, currentPage);
    if (!pages.isEmpty())
        tellPrintServer(printer, choice, int(pages.size()));
    return pages;
}
