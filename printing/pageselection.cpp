#include "printing/pageselection.h"

#include <QPrintEngine>
#include <QPrinter>
#include <algorithm>

namespace {
// The print engine's list of options for the print server (name, value, name, value …), under
// the key Qt's CUPS support keeps it.
constexpr auto kPrintServerOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

PageChoice::Parity swapped(PageChoice::Parity parity)
{
    switch (parity) {
    case PageChoice::Parity::Odd: return PageChoice::Parity::Even;
    case PageChoice::Parity::Even: return PageChoice::Parity::Odd;
    default: return parity;
    }
}
} // namespace

PageChoice pageChoiceOf(QPrinter &printer)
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

    QPrintEngine *engine = printer.printEngine();
    if (!engine)
        return choice;
    // A typed list of pages and odd or even pages go to a print server as options as well; the
    // pages are picked here, so the server is not to pick again out of the ones it gets.
    const QStringList options = engine->property(kPrintServerOptions).toStringList();
    QStringList kept;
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
        } else if (name != QLatin1String("number-up") && name != QLatin1String("number-up-layout")
                   && name != QLatin1String("fit-to-page") && name != QLatin1String("fitplot")) {
            kept << name << value;
        }
    }
    // Qt's dialog swaps odd and even for a range that starts on an even page: it counts them
    // among the range's own pages, numbered from 1 by the server that gets the range alone.
    // The pages here are counted in the document's numbering.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() % 2 == 0)
        choice.parity = swapped(choice.parity);
    kept << QStringLiteral("number-up") << QStringLiteral("1");
    engine->setProperty(kPrintServerOptions, kept);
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
