/*
 * Exercises the print-request checks and the command dispatcher. checkPrintRequest takes a
 * PrintCheckInput and returns either no message (the print may go ahead) or the text of the first
 * refusal that applies. dispatchCommand maps a command number to one of the CommandHandlers
 * callbacks and reports refusals and thrown errors through the message service. Each test starts
 * from validInput, which passes every check, and changes only what its case needs.
 */
#include "app/commanddispatcher.h"
#include "app/printchecks.h"
#include "platform/messageservice.h"

#include <gtest/gtest.h>

namespace {
// The baseline that every case changes; with rows one more than labels per sheet, the records
// exactly fill one sheet and checkPrintRequest returns nothing.
PrintCheckInput validInput()
{
    PrintCheckInput in;
    in.designPendingVisible = false;
    in.dataGridRows = 11; // ten records
    in.labelsPerSheet = 10; // the default sheet's 5 x 2
    in.labelHeightText = QStringLiteral("57");
    in.labelWidthText = QStringLiteral("105");
    in.topMarginText = QStringLiteral("6");
    in.leftMarginText = QStringLiteral("0");
    return in;
}
} // namespace

// Each case changes a fresh copy of validInput, so a field set in one case never leaks into the
// next.
TEST(PrintChecks, TableOfRefusalsInTheirOrder)
{
    struct Case {
        const char *what;
        std::function<void(PrintCheckInput &)> change;
        std::optional<QString> expected;
    };
    // Where several faults are present at once, the expected message shows the order of the
    // checks: pending design comes first, then an empty list, then fewer records than a sheet,
    // then no labels. A negative margin's message is given ahead of the labels-off-the-page
    // message. Margins use a decimal comma and round half to even, so -0,5 becomes 0 and passes
    // while -0,6 becomes -1.
    const Case cases[] = {
        {"all valid", [](PrintCheckInput &) {}, std::nullopt},
        {"pending design wins over everything", [](PrintCheckInput &in) { in.designPendingVisible = true; in.dataGridRows = 0; in.leftMarginText = "-5"; }, kDesignPendingPrintMessage},
        {"no record", [](PrintCheckInput &in) { in.dataGridRows = 1; }, kEmptyListMessage},
        {"empty grid", [](PrintCheckInput &in) { in.dataGridRows = 0; }, kEmptyListMessage},
        {"one record fewer than a sheet", [](PrintCheckInput &in) { in.dataGridRows = 10; }, kFewerRecordsMessage},
        // The sheet that prints counts, whatever catalogue sheet the rows and columns were typed over.
        {"1 x 1 typed over 01283: one record", [](PrintCheckInput &in) { in.labelsPerSheet = 1; in.dataGridRows = 2; }, std::nullopt},
        {"1 x 1: no record is still an empty list", [](PrintCheckInput &in) { in.labelsPerSheet = 1; in.dataGridRows = 1; }, kEmptyListMessage},
        {"typed 3 x 3: 9 records fill it", [](PrintCheckInput &in) { in.labelsPerSheet = 9; in.dataGridRows = 10; }, std::nullopt},
        {"typed 3 x 3: 8 records are fewer", [](PrintCheckInput &in) { in.labelsPerSheet = 9; in.dataGridRows = 9; }, kFewerRecordsMessage},
        {"14 rows typed over 01283: 66 records are fewer than 70", [](PrintCheckInput &in) { in.labelsPerSheet = 70; in.dataGridRows = 67; }, kFewerRecordsMessage},
        {"14 rows typed over 01283: 70 records fill it", [](PrintCheckInput &in) { in.labelsPerSheet = 70; in.dataGridRows = 71; }, std::nullopt},
        {"a layout without labels says why nothing prints", [](PrintCheckInput &in) { in.labelsPerSheet = 0; in.labelsOnPage = LabelsOnPage::None; in.dataGridRows = 2; }, kNoLabelsMessage},
        {"no labels and no record: the list is empty", [](PrintCheckInput &in) { in.labelsPerSheet = 0; in.labelsOnPage = LabelsOnPage::None; in.dataGridRows = 1; }, kEmptyListMessage},
        {"labels off the page", [](PrintCheckInput &in) { in.labelsOnPage = LabelsOnPage::OffThePage; }, kLabelsOffSheetMessage},
        {"labels off the page, fewer records: the records are told first", [](PrintCheckInput &in) { in.labelsOnPage = LabelsOnPage::OffThePage; in.dataGridRows = 10; }, kFewerRecordsMessage},
        {"labels off the page by a negative margin: the margin's message", [](PrintCheckInput &in) { in.labelsOnPage = LabelsOnPage::OffThePage; in.topMarginText = "-3"; }, kOutsideSheetMessage},
        {"-0,4 rounds to 0 and passes", [](PrintCheckInput &in) { in.leftMarginText = "-0,4"; }, std::nullopt},
        {"-0,6 rounds to -1", [](PrintCheckInput &in) { in.leftMarginText = "-0,6"; }, kOutsideSheetMessage},
        {"-0,5 rounds to even 0", [](PrintCheckInput &in) { in.topMarginText = "-0,5"; }, std::nullopt},
        {"empty margin", [](PrintCheckInput &in) { in.topMarginText = ""; }, kOutsideSheetMessage},
        {"margin not a number", [](PrintCheckInput &in) { in.labelHeightText = "abc"; }, kOutsideSheetMessage},
        {"width beyond 32 bits", [](PrintCheckInput &in) { in.labelWidthText = "99999999999"; }, kOutsideSheetMessage},
    };
    // std::optional compares equal only when both sides are empty or both hold the same text, so
    // an unexpected refusal and a missing refusal both fail here.
    for (const Case &c : cases) {
        PrintCheckInput in = validInput();
        c.change(in);
        EXPECT_EQ(checkPrintRequest(in), c.expected) << c.what;
    }
}

// Every handler appends its own tag, so one run's list shows exactly which callbacks fired and in
// what order.
TEST(CommandDispatcher, EachNumberReachesItsCommandOnly)
{
    QStringList calls;
    CommandHandlers h;
    h.newProject = [&] { calls << "new"; };
    h.openProject = [&] { calls << "open"; };
    h.saveProject = [&] { calls << "save"; };
    h.saveProjectAs = [&] { calls << "saveas"; };
    h.printCheckInput = [] { return validInput(); };
    h.showLoadingNotice = [&] { calls << "notice"; };
    h.startPrintJob = [&] { calls << "print"; };
    h.toggleCanvasGrid = [&] { calls << "grid"; };
    h.toggleCanvasCorners = [&] { calls << "corners"; };
    h.exitProgram = [&] { calls << "exit"; };
    h.applyPalette = [&](int n) { calls << QStringLiteral("palette%1").arg(n); };
    RecordingMessageService messages;

    // An empty list means the number reaches no handler. Command 1008 must run the loading notice
    // before the print job, and 300 to 304 pass palette numbers 1 to 5.
    const std::pair<int, QStringList> table[] = {
        {1001, {"new"}}, {1002, {"open"}}, {1003, {"save"}}, {1004, {"saveas"}}, {1008, {"notice", "print"}},
        {1009, {"grid"}}, {1010, {"corners"}}, {299, {"exit"}}, {300, {"palette1"}}, {304, {"palette5"}},
        {1000, {}}, {1, {}}, {2, {}}, {3, {}}, {4, {}}, {5, {}}, {6, {}}, {524, {}}, {305, {}}, {0, {}},
    };
    // The list is cleared before each number, so one number's calls are never counted against the
    // next.
    for (const auto &[id, expected] : table) {
        calls.clear();
        dispatchCommand(id, h, messages);
        EXPECT_EQ(calls, expected) << id;
    }
    // printCheckInput returns a passing input, so no number in the table may show a message.
    EXPECT_TRUE(messages.entries.isEmpty());
}

TEST(CommandDispatcher, RefusedPrintShowsItsMessageAndStartsNothing)
{
    bool started = false;
    CommandHandlers h;
    // A single grid row holds no record, so the print check refuses with the empty-list message.
    h.printCheckInput = [] { auto in = validInput(); in.dataGridRows = 1; return in; };
    h.startPrintJob = [&] { started = true; };
    RecordingMessageService messages;
    dispatchCommand(1008, h, messages);
    EXPECT_FALSE(started);
    ASSERT_EQ(messages.entries.size(), 1);
    EXPECT_EQ(messages.entries[0].title, "Lintavo");
    EXPECT_EQ(messages.entries[0].text, kEmptyListMessage);
}

// A thrown exception must turn into one message carrying its text rather than ending the program.
TEST(CommandDispatcher, AFailingCommandShowsOneMessageAndTheProgramGoesOn)
{
    CommandHandlers h;
    h.saveProject = [] { throw std::runtime_error("disk full"); };
    bool printed = false;
    h.printCheckInput = [] { return validInput(); };
    h.showLoadingNotice = [] { throw std::runtime_error("no notice"); };
    h.startPrintJob = [&] { printed = true; };
    RecordingMessageService messages;
    // Save throws; the message must include the exception's own text.
    dispatchCommand(1003, h, messages);
    ASSERT_EQ(messages.entries.size(), 1);
    EXPECT_TRUE(messages.entries[0].text.contains("disk full"));
    // A notice that cannot be shown does not stop the print.
    dispatchCommand(1008, h, messages);
    // The notice's exception must not stop the print job that follows it in the same command.
    EXPECT_TRUE(printed);
}
