// "Print..." prints what the user chose in the system's print dialog: the pages of a range, on
// A4 portrait whatever orientation was picked, and each print starts from the defaults again.
#include "platform/printdialog.h"
#include "printing/dialogprinter.h"
#include "printing/pageselection.h"
#include "printing/pageview.h"
#include "printing/pdffile.h"
#include "printing/printfixture.h"
#include "printing/printwindow.h"
#include "support/decode.h"
#include "support/temphome.h"

#include <QPrinter>

namespace {

// The printer as the dialog opened on it.
struct DialogOpening {
    // Filled from the printer as the answer receives it, before the answer changes anything, so
    // each entry shows what that print's dialog opened with.
    QPrinter::PrintRange range;
    int fromPage, toPage; // what the dialog's "Pages from … to" shows
    int copies;
    QPageLayout::Orientation orientation;
    QPageSize::PageSizeId paper;
};

// Decodes the barcode of the label in `column`, `row` (from 0) of the default sheet
// (2 columns of 105 mm, 5 rows of 57 mm from 6 mm down) on a rasterised page.
std::string labelBarcode(const QImage &page, int column, int row)
{
    // Pixels per tenth of a millimetre, the page being 2100 tenths wide: a 200 dpi A4 page is
    // about 1654 pixels, so k is about 0.79 and the label in column 1, row 4 is cut from about
    // (827, 1843).
    const double k = page.width() / 2100.0;
    return decode(page.copy(QRect(int(column * 1050 * k), int((60 + row * 570) * k), int(1050 * k), int(570 * k))),
                  ZXing::BarcodeFormat::Code128);
}

} // namespace

using PrintDialogRoadTest = TempHomeTest;

// pagesToSend gives 0-based pages in sending order for a 4-page document; ranges count from 1, so
// "2-3" gives {1, 2}. Parity counts the document's page numbers, so odd of "2-4" keeps page 3
// alone, and the page on show ignores parity. Copies appear in the list only when the print system
// does not make them, as whole runs when collated or as repeated pages when not.
TEST(PageSelection, TheDialogsChoicesGiveThePagesToSend)
{
    using R = PageChoice::Range;
    // An empty string gives empty page ranges, for choices that need no list.
    auto choice = [](R range, const QString &pages = {}) {
        PageChoice c;
        c.range = range;
        c.pages = QPageRanges::fromString(pages);
        return c;
    };
    struct Case {
        const char *what;
        PageChoice choice;
        QList<int> pages;
        int onShow = 2; // the page on show, from 0
    };
    PageChoice reversed = choice(R::Pages, "2-3");
    reversed.lastPageFirst = true;
    PageChoice oddOfRange = choice(R::Pages, "2-4");
    oddOfRange.parity = PageChoice::Parity::Odd;
    PageChoice oddOfList = choice(R::Pages, "1,3-4");
    oddOfList.parity = PageChoice::Parity::Odd;
    PageChoice evenLastFirst = choice(R::All);
    evenLastFirst.parity = PageChoice::Parity::Even;
    evenLastFirst.lastPageFirst = true;
    PageChoice oddOfCurrent = choice(R::Current);
    oddOfCurrent.parity = PageChoice::Parity::Odd;
    PageChoice collated = choice(R::Pages, "2-3");
    collated.copies = 2;
    collated.printSystemMakesCopies = false;
    // The three copy cases start from the same choice, so only collate or printSystemMakesCopies
    // differs between them.
    PageChoice uncollated = collated;
    uncollated.collate = false;
    PageChoice serverCopies = collated;
    serverCopies.printSystemMakesCopies = true;
    const Case cases[] = {
        {"all", choice(R::All), {0, 1, 2, 3}},
        {"a range", choice(R::Pages, "2-3"), {1, 2}},
        {"a range past the end is cut", choice(R::Pages, "3-9"), {2, 3}},
        {"a list", choice(R::Pages, "1,3-4"), {0, 2, 3}},
        {"the page on show", choice(R::Current), {2}},
        {"last page first", reversed, {2, 1}},
        {"odd pages of a range, in the document's numbering", oddOfRange, {2}},
        {"odd pages of a list", oddOfList, {0, 2}},
        {"even pages, last page first", evenLastFirst, {3, 1}},
        {"the page on show, even when odd pages are chosen", oddOfCurrent, {1}, 1},
        {"copies made here, collated", collated, {1, 2, 1, 2}},
        {"copies made here, not collated", uncollated, {1, 1, 2, 2}},
        {"copies made by the print server", serverCopies, {1, 2}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pagesToSend(c.choice, 4, c.onShow), c.pages) << c.what;
}

TEST(PageSelection, ThePrinterAsTheDialogLeavesItGivesThePagesToSendAndTheServerItsShare)
{
    // A print of 5 pages with page 3 on show, on a print server's queue (which makes copies
    // and takes options) or on the dialog's PDF printer (which does neither).
    enum class Device { Server, Pdf };
    using P = DialogChoices::Pages;
    struct Case {
        const char *what;
        Device device;
        DialogChoices choices;
        QList<int> pages;
        QStringList extraOptions = {}; // options of the printer's own properties
    };
    // Each setter passed after the page choice is applied in order by the fold expression, so a
    // case reads as the dialog's choices one by one.
    auto dialog = [](P pages, auto &&...set) {
        DialogChoices c;
        c.pages = pages;
        (set(c), ...);
        return c;
    };
    auto typed = [](const char *list) { return [list](DialogChoices &c) { c.typed = QString::fromLatin1(list); }; };
    auto fromTo = [](int from, int to) { return [from, to](DialogChoices &c) { c.from = from; c.to = to; }; };
    auto odd = [](DialogChoices &c) { c.pageSet = QStringLiteral("odd"); };
    auto even = [](DialogChoices &c) { c.pageSet = QStringLiteral("even"); };
    auto lastFirst = [](DialogChoices &c) { c.lastPageFirst = true; };
    auto twoUncollated = [](DialogChoices &c) { c.copies = 2; c.collate = false; };
    auto twoPerSheet = [](DialogChoices &c) { c.pagesPerSheet = 2; };
    auto twoCollated = [](DialogChoices &c) { c.copies = 2; };
    // A page-ranges option already among the printer's properties selects pages as a typed list
    // would: "2-3" gives {1, 2}.
    const Case cases[] = {
        {"every page", Device::Server, dialog(P::All), {0, 1, 2, 3, 4}},
        {"the page on show", Device::Server, dialog(P::Current), {2}},
        {"the page on show on the PDF printer", Device::Pdf, dialog(P::Current), {2}},
        {"2 copies not collated, made here", Device::Pdf, dialog(P::All, twoUncollated), {0, 0, 1, 1, 2, 2, 3, 3, 4, 4}},
        {"2 copies not collated, made by the server", Device::Server, dialog(P::All, twoUncollated), {0, 1, 2, 3, 4}},
        {"2 copies collated, made by the server", Device::Server, dialog(P::FromTo, fromTo(2, 3), twoCollated), {1, 2}},
        {"last page first", Device::Server, dialog(P::All, lastFirst), {4, 3, 2, 1, 0}},
        {"last page first of a range on the PDF printer", Device::Pdf, dialog(P::FromTo, fromTo(2, 4), lastFirst), {3, 2, 1}},
        {"odd pages of a typed 2-3", Device::Server, dialog(P::Typed, typed("2-3"), odd), {2}},
        {"even pages of a typed 2-3", Device::Server, dialog(P::Typed, typed("2-3"), even), {1}},
        {"odd pages of a typed 1,4-5", Device::Server, dialog(P::Typed, typed("1,4-5"), odd), {0, 4}},
        {"a typed 2,4-5 on the PDF printer", Device::Pdf, dialog(P::Typed, typed("2,4-5")), {1, 3, 4}},
        {"odd pages of 2 to 5, last page first", Device::Server, dialog(P::FromTo, fromTo(2, 5), odd, lastFirst), {4, 2}},
        {"even pages, last page first", Device::Server, dialog(P::All, even, lastFirst), {3, 1}},
        {"2 pages per sheet", Device::Server, dialog(P::All, twoPerSheet), {0, 1, 2, 3, 4}},
        {"fit to page among the printer's options", Device::Server, dialog(P::All), {0, 1, 2, 3, 4},
         {"fit-to-page", "true", "fitplot", "true", "Resolution", "600dpi"}},
        {"order, turn, mirror and scaling among the printer's options", Device::Server, dialog(P::All), {0, 1, 2, 3, 4},
         {"outputorder", "reverse", "orientation-requested", "4", "mirror", "true", "print-scaling", "fit", "copies", "2"}},
        {"a list kept for the server alone", Device::Server, dialog(P::All), {1, 2}, {"page-ranges", "2-3"}},
    };
    for (const Case &c : cases) {
        PrintServerQueue queue;
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        // Both devices are built afresh on every pass, so each case starts from an untouched
        // printer.
        QPrinter &printer = c.device == Device::Server ? queue.printer : pdf;
        // Extra options come as key, value pairs; the i + 1 bound skips a trailing key with no
        // value.
        for (qsizetype i = 0; i + 1 < c.extraOptions.size(); i += 2)
            setServerOption(printer, c.extraOptions.at(i), c.extraOptions.at(i + 1));
        leaveAsTheDialogDoes(printer, c.choices);

        // pagesToPrint reads the printer as leaveAsTheDialogDoes leaves it, for 5 pages with index
        // 2 on show; on the PDF printer copies are made here, so two uncollated copies list each
        // page twice, while the server gets each page once.
        const QList<int> pages = pagesToPrint(printer, 5, 2);
        EXPECT_EQ(pages, c.pages) << c.what;
        // The PDF printer takes no server options, so nothing may be stated for it.
        if (c.device == Device::Pdf) {
            EXPECT_TRUE(serverOptions(printer).isEmpty()) << c.what;
            continue;
        }
        // The server makes the copies it is asked for. It prints every page it gets, as it
        // comes, one to a sheet, upright and at full size, whatever its queue's defaults: each
        // of these is stated once. Other options stay.
        EXPECT_EQ(printer.copyCount(), c.choices.copies) << c.what;
        EXPECT_EQ(printer.collateCopies(), c.choices.collate) << c.what;
        // Pages reach the server already chosen and ordered, so its range is always 1 to their
        // count: odd pages of a typed 2-3 send one page and state "1-1". Options set beforehand,
        // such as fit-to-page true, outputorder reverse or copies 2, must end up with these
        // values.
        QMap<QString, QString> stated = {
            {"page-ranges", QStringLiteral("1-%1").arg(pages.size())},
            {"page-set", "all"},
            {"number-up", "1"},
            {"print-scaling", "none"},
            {"fit-to-page", "false"},
            {"fitplot", "false"},
            {"orientation-requested", "3"},
            {"mirror", "false"},
            {"outputorder", "normal"},
        };
        // One copy is stated as one; the number of copies above one and their collation are
        // stated by Qt's print engine, uncollated copies here as well.
        const QString collatedOrNot = c.choices.collate ? "separate-documents-collated-copies"
                                                        : "separate-documents-uncollated-copies";
        // A null value means the key must not appear at all: copies goes unstated above one copy,
        // and Collate is stated False only for several uncollated copies.
        stated["copies"] = c.choices.copies == 1 ? "1" : QString();
        stated["multiple-document-handling"] = c.choices.copies == 1 ? QString() : collatedOrNot;
        stated["Collate"] = c.choices.copies > 1 && !c.choices.collate ? "False" : QString();
        stated["number-up-layout"] = QString();
        const QStringList options = serverOptions(printer);
        // Each key is checked for its value and for how often it appears, comparing
        // case-insensitively the keys at even indexes of the key, value list.
        for (auto it = stated.cbegin(); it != stated.cend(); ++it) {
            EXPECT_EQ(serverOption(printer, it.key()), it.value()) << c.what << ": " << it.key().toStdString();
            qsizetype times = 0;
            for (qsizetype i = 0; i < options.size(); i += 2)
                times += options.at(i).compare(it.key(), Qt::CaseInsensitive) == 0;
            EXPECT_EQ(times, it.value().isNull() ? 0 : 1) << c.what << ": " << it.key().toStdString();
        }
        // A property the print does not govern, such as the resolution, keeps its value.
        if (c.extraOptions.contains("Resolution"))
            EXPECT_EQ(serverOption(printer, "Resolution"), "600dpi") << c.what;
    }
}

// Typed pages 7-9 of a 3-sheet print select nothing: no file is written and a single message says
// so.
TEST_F(PrintDialogRoadTest, PagesChosenPastTheDocumentSayNoneIsInThePrint)
{
    PrintFixture f;
    ASSERT_TRUE(f.designBarcode());
    f.records(30); // 3 sheets
    f.job.startPrintJob();
    const QString pdf = homePath() + "/none.pdf";
    // While dialog is in scope, printWithDialog hands answer the printer the dialog opened on;
    // returning true accepts, and the output file name sends the print to a PDF.
    ScopedScriptedPrintDialog dialog;
    dialog.answer = [&](QPrinter &printer, const PrintDialogRequest &) {
        printer.setOutputFileName(pdf);
        DialogChoices past;
        past.pages = DialogChoices::Pages::Typed;
        past.typed = QStringLiteral("7-9");
        leaveAsTheDialogDoes(printer, past);
        return true;
    };
    f.job.printWindow()->printWithDialog();
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(messages.texts(), QStringList{"None of the pages chosen is in the print."});
}

// Sheets 2 and 3 of 3 give a two-page PDF; labels fill each sheet column by column, so sheet 2
// starts with record 11 and ends at column 1, row 4 with record 20, and sheet 3 starts with 21.
TEST_F(PrintDialogRoadTest, ARangeChosenInTheDialogPrintsThoseSheetsOnly)
{
    if (!canRasterisePdf())
        GTEST_SKIP() << "pdftoppm is not installed";
    PrintFixture f;
    ASSERT_TRUE(f.designBarcode());
    f.records(30); // 3 sheets of 10
    f.job.startPrintJob();
    PrintWindow *window = f.job.printWindow();
    ASSERT_NE(window, nullptr);
    const QString pdf = homePath() + "/ranged.pdf";
    ScopedScriptedPrintDialog dialog;
    dialog.answer = [&](QPrinter &printer, const PrintDialogRequest &request) {
        // The dialog is told the print's page count, 3 sheets for 30 records.
        EXPECT_EQ(request.pageCount, 3);
        printer.setOutputFileName(pdf);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
        return true;
    };
    window->printWithDialog();
    EXPECT_TRUE(messages.texts().isEmpty());
    ASSERT_EQ(pdfPageBoxes(pdf).size(), 2);
    const QImage first = rasterisePdfPage(pdf, 1, 200, homePath());
    const QImage second = rasterisePdfPage(pdf, 2, 200, homePath());
    EXPECT_EQ(labelBarcode(first, 0, 0), "CODE-11");
    EXPECT_EQ(labelBarcode(first, 1, 4), "CODE-20");
    EXPECT_EQ(labelBarcode(second, 0, 0), "CODE-21");
}

// Landscape Letter is chosen, yet the page box is 595.28 by 841.89 points, A4 portrait at 72
// points per inch, and the label in column c, row r carries record c × 5 + r + 1.
TEST_F(PrintDialogRoadTest, ALandscapeChoiceStillGivesPortraitA4SheetsWithEveryLabel)
{
    if (!canRasterisePdf())
        GTEST_SKIP() << "pdftoppm is not installed";
    PrintFixture f;
    ASSERT_TRUE(f.designBarcode());
    f.records(10);
    f.job.startPrintJob();
    const QString pdf = homePath() + "/landscape.pdf";
    ScopedScriptedPrintDialog dialog;
    dialog.answer = [&](QPrinter &printer, const PrintDialogRequest &) {
        printer.setOutputFileName(pdf);
        printer.setPageOrientation(QPageLayout::Landscape);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        return true;
    };
    f.job.printWindow()->printWithDialog();
    const QList<QRectF> boxes = pdfPageBoxes(pdf);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_NEAR(boxes[0].width(), 595.28, 0.01);
    EXPECT_NEAR(boxes[0].height(), 841.89, 0.01);
    const QImage page = rasterisePdfPage(pdf, 1, 200, homePath());
    ASSERT_LT(page.width(), page.height()) << "portrait";
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 2; ++column)
            EXPECT_EQ(labelBarcode(page, column, row), "CODE-" + std::to_string(column * 5 + row + 1))
                << "column " << column << ", row " << row;
}

// The answer records the printer as each dialog opens, and only the first answer changes range,
// copies and orientation; pdf is captured by reference, so each print writes to the name set just
// before it.
TEST_F(PrintDialogRoadTest, EachPrintOpensTheDialogOnEveryPageOneCopyPortraitA4)
{
    PrintFixture f;
    ASSERT_TRUE(f.designBarcode());
    f.records(30);
    f.job.startPrintJob();
    PrintWindow *window = f.job.printWindow();
    ASSERT_NE(window, nullptr);
    QList<DialogOpening> openings;
    QString pdf;
    ScopedScriptedPrintDialog dialog;
    dialog.answer = [&](QPrinter &printer, const PrintDialogRequest &) {
        openings.append({printer.printRange(), printer.fromPage(), printer.toPage(), printer.copyCount(),
                         printer.pageLayout().orientation(),
                         printer.pageLayout().pageSize().id()});
        printer.setOutputFileName(pdf);
        if (openings.size() == 1) { // the first print: sheets 2 to 3, two copies, landscape
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(2, 3);
            printer.setCopyCount(2);
            printer.setPageOrientation(QPageLayout::Landscape);
        }
        return true;
    };
    pdf = homePath() + "/first.pdf";
    window->printWithDialog();
    EXPECT_EQ(pdfPageBoxes(pdf).size(), 4) << "two copies of two sheets, made here: a file makes no copies";
    pdf = homePath() + "/second.pdf";
    window->printWithDialog();
    ASSERT_EQ(openings.size(), 2);
    // Both openings show the defaults, every page from 1 to the page count 3, one copy, portrait
    // A4, so the first print's choices did not carry over.
    for (const DialogOpening &o : openings) {
        EXPECT_EQ(o.range, QPrinter::AllPages);
        EXPECT_EQ(o.fromPage, 1);
        EXPECT_EQ(o.toPage, 3);
        EXPECT_EQ(o.copies, 1);
        EXPECT_EQ(o.orientation, QPageLayout::Portrait);
        EXPECT_EQ(o.paper, QPageSize::A4);
    }
    EXPECT_EQ(pdfPageBoxes(pdf).size(), 3) << "every sheet, once";

    // Cancelled: nothing is printed, nothing is said.
    dialog.answer = {};
    pdf = homePath() + "/cancelled.pdf";
    window->printWithDialog();
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(messages.texts().isEmpty());
}

// 12 records make 2 sheets, saved through exportPdf or printed through the dialog's PDF printer;
// both files must give the same A4 box on every page.
TEST_F(PrintDialogRoadTest, PdfFilesHaveTheExactA4PageBox)
{
    PrintFixture f;
    ASSERT_TRUE(f.designBarcode());
    f.records(12);
    f.job.startPrintJob();
    PrintWindow *window = f.job.printWindow();
    ASSERT_NE(window, nullptr);
    // "Save as PDF..." and the print dialog's own PDF printer.
    const QString saved = homePath() + "/saved.pdf", printed = homePath() + "/printed.pdf";
    ASSERT_TRUE(window->exportPdf(saved));
    ScopedScriptedPrintDialog dialog;
    dialog.answer = [&](QPrinter &printer, const PrintDialogRequest &) {
        printer.setOutputFileName(printed);
        return true;
    };
    window->printWithDialog();
    for (const QString &pdf : {saved, printed}) {
        const QList<QRectF> boxes = pdfPageBoxes(pdf);
        ASSERT_EQ(boxes.size(), 2) << pdf.toStdString();
        for (const QRectF &box : boxes) {
            EXPECT_NEAR(box.width(), 595.28, 0.01) << pdf.toStdString();
            EXPECT_NEAR(box.height(), 841.89, 0.01) << pdf.toStdString();
            EXPECT_NEAR(box.top() + box.height(), 842.0, 0.001) << "the page's top edge stays where it is drawn from";
        }
    }
}
