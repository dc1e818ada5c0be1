#include "printing/pageselection.h"

#include <QPrintEngine>
#include <QPrinter>
#include <algorithm>

namespace {
// The print engine's list of options for the print server (name, value, name, value …), under
// the key Qt's CUPS support keeps it.
constexpr auto kPrintServerOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);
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
    // A list of pages typed in the dialog goes to the print server as "page-ranges" as well as
    // onto the printer: the server picks those pages out of whatever it receives.
    choice.lastPageFirst = printer.pageOrder() == QPrinter::LastPageFirst;
    if (QPrintEngine *engine = printer.printEngine()) {
        QStringList options = engine->property(kPrintServerOptions).toStringList();
        for (qsizetype i = 0; i + 1 < options.size(); i += 2)
            if (options.at(i) == QLatin1String("page-ranges") && !options.at(i + 1).isEmpty())
                choice.printSystemSelectsPages = true;
        if (choice.printSystemSelectsPages && choice.lastPageFirst) {
            options << QStringLiteral("outputorder") << QStringLiteral("reverse");
            engine->setProperty(kPrintServerOptions, options);
            choice.lastPageFirst = false;
        }
    }
    choice.copies = std::max(1, printer.copyCount());
    choice.printSystemMakesCopies = printer.supportsMultipleCopies();
    choice.collate = printer.collateCopies();
    return choice;
}

QList<int> pagesToSend(const PageChoice &choice, int pageCount, int currentPage)
{
    QList<int> pages;
    if (pageCount <= 0)
        return pages;
    if (choice.range == PageChoice::Range::Current) {
        pages.append(std::clamp(currentPage, 0, pageCount - 1));
    } else if (choice.range == PageChoice::Range::Pages && !choice.printSystemSelectsPages && !choice.pages.isEmpty()) {
        for (const QPageRanges::Range &r : choice.pages.toRangeList()) {
            const int from = std::max(1, r.from), to = std::min(pageCount, r.to);
            for (int page = from; page <= to; ++page)
                pages.append(page - 1);
        }
    } else {
        pages.reserve(pageCount);
        for (int page = 0; page < pageCount; ++page)
            pages.append(page);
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
