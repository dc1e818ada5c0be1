// Hostile files in the real main window: each ends with a message in a real message box, in
// well under a second and within a hundred megabytes above what the window held before, and
// the pictures of a project stay within their budget. Every input is made here from a few
// bytes repeated. Each action runs once per repetition (--benchmark_repetitions=5 gives
// medians of the time); besides the time, each reports
//   peak_MB    how far the resident size rose above where it stood before the action (in a
//              repetition after the first, memory the heap kept from the first is reused)
//   messages   the boxes the action showed, message_chars the characters of the longest.
// BM_WindowOnly is the baseline for a whole-process measurement: run one benchmark alone
// under /usr/bin/time -v and compare its maximum resident size with that of BM_WindowOnly.
#include "benchwindow.h"
#include "app/workspace.h"
#include "design/labelobjects.h"
#include "design/mainlabel.h"
#include "project/datapane.h"
#include "storage/datadocument.h"
#include "storage/projectfileset.h"
#include "tests/storage/datadocument_support.h"
#include "tests/storage/spreadsheetforms.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace {

void BM_WindowOnly(benchmark::State &state)
{
    for (auto _ : state) {
        BenchWindow w;
        QApplication::processEvents();
    }
}
BENCHMARK(BM_WindowOnly)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Shows every message in a real box, closed as soon as it has been laid out and painted:
// what the user waits for before the box appears is part of the measured time.
struct ShownMessages : MessageService {
    QStringList texts;
    MsgAnswer show(const QString &title, const QString &text, MsgIcon icon, MsgButtons buttons) override
    {
        texts << text;
        QTimer::singleShot(0, qApp, [] {
            if (QWidget *box = QApplication::activeModalWidget()) {
                box->repaint();
                box->close();
            }
        });
        return BoxMessageService().show(title, text, icon, buttons);
    }
};

qint64 statusKilobytes(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toLongLong();
    return 0;
}

// The rise of the resident size during one action, from a peak reset just before it.
class PeakRise
{
public:
    PeakRise()
    {
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5"); // resets the peak to the current size
        m_before = statusKilobytes("VmRSS:");
    }
    double megabytes() const { return double(statusKilobytes("VmHWM:") - m_before) / 1024.0; }

private:
    qint64 m_before = 0;
};

void report(benchmark::State &state, const ShownMessages &shown, double peakMegabytes)
{
    qsizetype longest = 0;
    for (const QString &t : shown.texts)
        longest = std::max(longest, t.size());
    state.counters["peak_MB"] = benchmark::Counter(peakMegabytes, benchmark::Counter::kAvgIterations);
    state.counters["messages"] = double(shown.texts.size()); // of the last action
    state.counters["message_chars"] = double(longest);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A data document whose content.xml is `content` (deflated, as an office suite writes it).
bool writeDataDocument(const QString &projectName, const QByteArray &content)
{
    QFile::remove(dataDocumentPath(projectName));
    return writeOdsContent(dataDocumentPath(projectName), content);
}

// Opens the project `fileName` of the documents folder in the window.
void openProject(BenchWindow &w, const QString &fileName)
{
    w.dialogs.answers << documentsRoot() + QStringLiteral("/project/") + fileName;
    w.window->dispatch(1002);
    QApplication::processEvents();
}

// A project of one text object bound to one field, with `texts` extra text records.
ProjectContent projectOfTexts(int texts)
{
    ProjectContent c;
    c.settings = {SheetSettingsRecord{}};
    for (int i = 1; i <= texts; ++i) {
        LabelRecord t;
        t.index = std::int16_t(i);
        t.fontName = QStringLiteral("Arial");
        t.caption = QStringLiteral("T%1").arg(i);
        t.calcSheetField = QStringLiteral("F%1").arg(i);
        c.texts.push_back(t);
        c.fieldList << t.calcSheetField;
    }
    return c;
}

// A project whose one font size is a megabyte of digits; Open refuses it.
void BM_OpenProjectWithAMegabyteFontSize(benchmark::State &state)
{
    BenchWindow w;
    ProjectContent content = projectOfTexts(1);
    ProjectFileBytes bytes = ProjectFileSet::bytesOf(content);
    QStringList fields = content.texts[0].toFields();
    fields[10] = QString(1 << 20, u'9');
    bytes[6] = recordcodec::encodeRecordFile({fields});
    const ProjectFileSet set = ProjectFileSet::inProjectFolder(documentsRoot(), QStringLiteral("hostile.bar"));
    const QStringList paths = set.allPaths();
    for (std::size_t i = 0; i < bytes.size(); ++i)
        writeFile(paths[qsizetype(i)], bytes[i]);
    ShownMessages shown;
    setMessageService(&shown);
    double peak = 0;
    for (auto _ : state) {
        shown.texts.clear();
        const PeakRise rise;
        openProject(w, QStringLiteral("hostile.bar"));
        peak += rise.megabytes();
        if (shown.texts.size() != 1 || !shown.texts.first().contains(QStringLiteral("is not a font size")))
            state.SkipWithError("no refusal");
    }
    report(state, shown, peak);
    setMessageService(&w.messages);
}
BENCHMARK(BM_OpenProjectWithAMegabyteFontSize)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A project whose one text object has a position of 15 million characters: nines
// (range(0) 0), or the valid value 5 padded with zeros (range(0) 1). Open refuses both.
void BM_OpenProjectWithA15MillionCharacterNumber(benchmark::State &state)
{
    BenchWindow w;
    ProjectContent content = projectOfTexts(1);
    ProjectFileBytes bytes = ProjectFileSet::bytesOf(content);
    QStringList fields = content.texts[0].toFields();
    constexpr int length = 15'000'000;
    fields[2] = state.range(0) == 0 ? QString(length, u'9') : QString(length - 1, u'0') + u'5';
    bytes[6] = recordcodec::encodeRecordFile({fields});
    const ProjectFileSet set = ProjectFileSet::inProjectFolder(documentsRoot(), QStringLiteral("digits.bar"));
    const QStringList paths = set.allPaths();
    for (std::size_t i = 0; i < bytes.size(); ++i)
        writeFile(paths[qsizetype(i)], bytes[i]);
    bytes = {};
    fields.clear();
    ShownMessages shown;
    setMessageService(&shown);
    double peak = 0;
    for (auto _ : state) {
        shown.texts.clear();
        const PeakRise rise;
        openProject(w, QStringLiteral("digits.bar"));
        peak += rise.megabytes();
        if (shown.texts.size() != 1 || !shown.texts.first().contains(QStringLiteral("is not a number")))
            state.SkipWithError("no refusal");
    }
    report(state, shown, peak);
    setMessageService(&w.messages);
}
BENCHMARK(BM_OpenProjectWithA15MillionCharacterNumber)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Load Sheet in the window of the project `project` on a data document of `content`.
void loadSheetOn(benchmark::State &state, BenchWindow &w, const QString &project, const QByteArray &content,
                 const char *expected)
{
    if (!writeDataDocument(project, content)) {
        state.SkipWithError("document not written");
        return;
    }
    ShownMessages shown;
    setMessageService(&shown);
    double peak = 0;
    for (auto _ : state) {
        shown.texts.clear();
        const PeakRise rise;
        w.ws().projectPane->loadSheetButton->click();
        QApplication::processEvents();
        peak += rise.megabytes();
        if (shown.texts.size() != 1 || !shown.texts.first().contains(QLatin1String(expected)))
            state.SkipWithError("not the expected message");
    }
    report(state, shown, peak);
    setMessageService(&w.messages);
}

// One sheet named with 20 million characters (a few kilobytes compressed).
void BM_LoadSheetNamedWith20MillionCharacters(benchmark::State &state)
{
    BenchWindow w;
    const QByteArray content =
        contentAround("<table:table table:name=\"" + QByteArray(20'000'000, 'n')
                      + "\"><table:table-row><table:table-cell><text:p>H</text:p></table:table-cell></table:table-row>"
                        "</table:table>");
    loadSheetOn(state, w, QStringLiteral("bench"), content, "is damaged");
}
BENCHMARK(BM_LoadSheetNamedWith20MillionCharacters)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Content nesting 9.3 million elements (62 MB, under the content limit).
void BM_LoadSheetNested9MillionDeep(benchmark::State &state)
{
    BenchWindow w;
    constexpr int levels = 9'300'000;
    const QByteArray content = contentAround(QByteArray("<a>").repeated(levels) + QByteArray("</a>").repeated(levels)
                                             + "<table:table table:name=\"S\"/>");
    loadSheetOn(state, w, QStringLiteral("bench"), content, "is damaged");
}
BENCHMARK(BM_LoadSheetNested9MillionDeep)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline of the loads below: a sheet of a header and three records.
void BM_LoadSheetOfThreeRecords(benchmark::State &state)
{
    BenchWindow w;
    const QByteArray content = contentAround(
        "<table:table table:name=\"Sheet1\">"
        + QByteArray("<table:table-row><table:table-cell office:value-type=\"string\"><text:p>v</text:p>"
                     "</table:table-cell></table:table-row>")
              .repeated(4)
        + "</table:table>");
    if (!writeDataDocument(QStringLiteral("bench"), content)) {
        state.SkipWithError("document not written");
        return;
    }
    double peak = 0;
    for (auto _ : state) {
        const PeakRise rise;
        w.ws().projectPane->loadSheetButton->click();
        QApplication::processEvents();
        peak += rise.megabytes();
        if (w.ws().projectPane->dataGrid().rowCount() != 4)
            state.SkipWithError("not loaded");
    }
    state.counters["peak_MB"] = benchmark::Counter(peak, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LoadSheetOfThreeRecords)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Markup of a few kilobytes compressed that cost the XML reader seconds or hundreds of
// megabytes; each is refused as damage. range(0) picks the input:
//   0, 1, 2  one row element of 20000, 50000, 100000 distinct attributes
//   3, 4     5000 namespace declarations over a million prefixed elements; 50000 over 200000
//   5, 6, 7  one attribute value, a text, a comment of 60 million characters (the text
//            is no damage: it loads, its cell cut)
//   8        a million empty sheets
//   9        60000 sheets named with 1024 characters
//   10       a document type whose 4000-character entity a text names 200000 times
//   11, 12   120 namespace names of 8000 bytes that differ in their last 8, and 1000 or
//            10000 elements of 120 attributes of one local name under them (9 and 61 KB)
void BM_LoadSheetOfHostileMarkup(benchmark::State &state)
{
    BenchWindow w;
    auto declarations = [](int count) {
        QByteArray out;
        for (int i = 0; i < count; ++i)
            out += " xmlns:p" + QByteArray::number(i) + "=\"u\"";
        return out;
    };
    auto attributes = [](int count) {
        QByteArray out;
        for (int i = 0; i < count; ++i)
            out += " a" + QByteArray::number(i) + "=\"\"";
        return out;
    };
    const QByteArray header = "<table:table table:name=\"S\"><table:table-row><table:table-cell><text:p>H</text:p>"
                              "</table:table-cell></table:table-row>";
    const QByteArray sixty(60'000'000, 'x');
    QByteArray content;
    switch (state.range(0)) {
    case 0:
    case 1:
    case 2: {
        const int counts[] = {20000, 50000, 100000};
        content = contentAround(header + "<table:table-row" + attributes(counts[state.range(0)]) + "/></table:table>");
        break;
    }
    case 3:
    case 4: {
        const bool larger = state.range(0) == 4;
        content = contentAround(header + "<table:table-row" + declarations(larger ? 50000 : 5000) + ">"
                                + QByteArray("<p1:x/>").repeated(larger ? 200000 : 1'000'000) + "</table:table-row></table:table>");
        break;
    }
    case 5:
        content = contentAround(header + "<table:table-row x=\"" + sixty + "\"/></table:table>");
        break;
    case 6:
        content = contentAround(header + "<table:table-row><table:table-cell><text:p>" + sixty
                                + "</text:p></table:table-cell></table:table-row></table:table>");
        break;
    case 7:
        content = contentAround(header + "<!--" + sixty + "--></table:table>");
        break;
    case 8:
        content = contentAround(QByteArray("<table:table table:name=\"S\"/>").repeated(1'000'000));
        break;
    case 9:
        content = contentAround(("<table:table table:name=\"" + QByteArray(1024, 'n') + "\"/>").repeated(60000));
        break;
    case 10:
        content = contentAround(header + "<table:table-row><table:table-cell><text:p>" + QByteArray("&a;").repeated(200000)
                                + "</text:p></table:table-cell></table:table-row></table:table>");
        content.insert(content.indexOf("<office:document-content"),
                       "<!DOCTYPE office:document-content [<!ENTITY a \"" + QByteArray(4000, 'x') + "\">]>");
        break;
    case 11:
    case 12: {
        QByteArray namespaces, sameName;
        for (int i = 0; i < 120; ++i) {
            namespaces += " xmlns:p" + QByteArray::number(i) + "=\"" + QByteArray(7992, 'u')
                          + QByteArray::number(i).rightJustified(8, '0') + "\"";
            sameName += " p" + QByteArray::number(i) + ":a=\"\"";
        }
        content = contentAround(header + "<table:table-row" + namespaces + ">"
                                + ("<x" + sameName + "/>").repeated(state.range(0) == 11 ? 1000 : 10000)
                                + "</table:table-row></table:table>");
        break;
    }
    }
    loadSheetOn(state, w, QStringLiteral("bench"), content,
                state.range(0) == 6 ? "only their first 32767 characters were loaded" : "is damaged");
    state.counters["content_MB"] = double(content.size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_LoadSheetOfHostileMarkup)->DenseRange(0, 12)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// One cell of 1 100 000 characters in column A between two records, as LibreOffice
// Calc (range(0) 0), Gnumeric (1) and pandas (2) write it: it loads, the cell cut.
void BM_LoadSheetOfALongCell(benchmark::State &state)
{
    BenchWindow w;
    const auto writer = SpreadsheetWriter(state.range(0));
    const QString text = QStringLiteral("abcdefghij").repeated(110'000);
    const QByteArray content = spreadsheetContent(writer, QStringLiteral("long"), {{"Name"}, {text}, {"after"}});
    loadSheetOn(state, w, QStringLiteral("bench"), content, "only their first 32767 characters were loaded");
    state.counters["content_MB"] = double(content.size()) / (1024.0 * 1024.0);
    state.SetLabel(spreadsheetWriterName(writer));
}
BENCHMARK(BM_LoadSheetOfALongCell)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// 64 MB of empty elements compressed with bzip2 (4 KB; refused before it is
// unpacked, range(0) 0), and the same content deflated (64 KB, range(0) 1), which loads:
// what the size of the content alone costs.
void BM_LoadSheetOfPackedContent(benchmark::State &state)
{
    const bool deflated = state.range(0) == 1;
    BenchWindow w;
    const QByteArray content = contentAround(
        "<table:table table:name=\"S\"><table:table-row><table:table-cell><text:p>H</text:p></table:table-cell>"
        "</table:table-row><table:table-row><table:table-cell><text:p>r</text:p></table:table-cell>"
        + QByteArray("<a/>").repeated(63 * 1024 * 1024 / 4) + "</table:table-row></table:table>");
    QFile::remove(dataDocumentPath(QStringLiteral("bench")));
    if (!writeOdsContent(dataDocumentPath(QStringLiteral("bench")), content, deflated ? ZIP_CM_DEFLATE : ZIP_CM_BZIP2)) {
        state.SkipWithError("document not written");
        return;
    }
    ShownMessages shown;
    setMessageService(&shown);
    double peak = 0;
    for (auto _ : state) {
        shown.texts.clear();
        const PeakRise rise;
        w.ws().projectPane->loadSheetButton->click();
        QApplication::processEvents();
        peak += rise.megabytes();
        const bool refused = shown.texts.size() == 1 && shown.texts.first().contains(QLatin1String("is damaged"));
        const bool loaded = shown.texts.isEmpty() && w.ws().projectPane->dataGrid().rowCount() == 2;
        if (deflated ? !loaded : !refused)
            state.SkipWithError(deflated ? "not loaded" : "not refused");
    }
    report(state, shown, peak);
    setMessageService(&w.messages);
    state.counters["file_KB"] = double(QFileInfo(dataDocumentPath(QStringLiteral("bench"))).size()) / 1024.0;
}
BENCHMARK(BM_LoadSheetOfPackedContent)->DenseRange(0, 1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// 64 MB of elements of 128 attributes each, which load: 16 local names under 8
// prefixes each (the most one local name may have), their namespace names 256 bytes long
// and differing in their last (range(0) 1, the most the reader compares), or 8 bytes
// long (range(0) 0): what the comparisons add to reading that much markup.
void BM_LoadSheetAtTheAttributeBounds(benchmark::State &state)
{
    BenchWindow w;
    const OdsReadLimits limits;
    const int sharing = limits.maxAttributesSharingALocalName;
    const int uri = state.range(0) == 1 ? limits.maxNamespaceUriBytes : 8;
    QByteArray namespaces, element = "<x";
    for (int i = 0; i < sharing; ++i)
        namespaces += " xmlns:p" + QByteArray::number(i) + "=\"" + QByteArray(uri - 8, 'u')
                      + QByteArray::number(i).rightJustified(8, '0') + "\"";
    for (int name = 0; name < limits.maxAttributes / sharing; ++name)
        for (int i = 0; i < sharing; ++i)
            element += " p" + QByteArray::number(i) + ":n" + QByteArray::number(name) + "=\"\"";
    element += "/>";
    const QByteArray content = contentAround(
        "<table:table table:name=\"S\"><table:table-row><table:table-cell><text:p>H</text:p></table:table-cell>"
        "</table:table-row><table:table-row" + namespaces + "><table:table-cell><text:p>r</text:p></table:table-cell>"
        + element.repeated(63 * 1024 * 1024 / element.size()) + "</table:table-row></table:table>");
    if (!writeDataDocument(QStringLiteral("bench"), content)) {
        state.SkipWithError("document not written");
        return;
    }
    double peak = 0;
    w.messages.clear();
    for (auto _ : state) {
        const PeakRise rise;
        w.ws().projectPane->loadSheetButton->click();
        QApplication::processEvents();
        peak += rise.megabytes();
        if (w.ws().projectPane->dataGrid().rowCount() != 2 || !w.messages.entries.isEmpty())
            state.SkipWithError("not loaded");
    }
    state.counters["peak_MB"] = benchmark::Counter(peak, benchmark::Counter::kAvgIterations);
    state.counters["content_MB"] = double(content.size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_LoadSheetAtTheAttributeBounds)->DenseRange(0, 1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The most sheets a document may have, each named with 1024 characters: it loads, and the
// selector lists them all.
void BM_LoadSheetOf10000LongSheetNames(benchmark::State &state)
{
    BenchWindow w;
    const QByteArray content = contentAround(
        "<table:table table:name=\"S\"><table:table-row><table:table-cell><text:p>H</text:p></table:table-cell>"
        "</table:table-row></table:table>"
        + ("<table:table table:name=\"" + QByteArray(1024, 'n') + "\"/>").repeated(9999));
    if (!writeDataDocument(QStringLiteral("bench"), content)) {
        state.SkipWithError("document not written");
        return;
    }
    double peak = 0;
    for (auto _ : state) {
        const PeakRise rise;
        w.ws().projectPane->loadSheetButton->click();
        QApplication::processEvents();
        peak += rise.megabytes();
        if (w.ws().projectPane->sheetSelector->count() != 10000)
            state.SkipWithError("not loaded");
    }
    state.counters["peak_MB"] = benchmark::Counter(peak, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LoadSheetOf10000LongSheetNames)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A project of 10000 text objects, each bound to its own field, and a sheet whose
// one row is repeated 10000 times, its one cell repeated across 10000 columns (range(0) 0);
// or 200000 such rows written out one by one, of which only column A is read once the
// grid's budget is full (range(0) 1).
void BM_LoadSheetOfARepeatedRowFor10000Fields(benchmark::State &state)
{
    const bool rowByRow = state.range(0) == 1;
    BenchWindow w;
    const ProjectFileSet set = ProjectFileSet::inProjectFolder(documentsRoot(), QStringLiteral("wide.bar"));
    ProjectFileError error;
    if (!set.write(projectOfTexts(10000), &error)) {
        state.SkipWithError("project not written");
        return;
    }
    openProject(w, QStringLiteral("wide.bar"));
    if (w.ws().projectPane->fieldList().count() != 10000) {
        state.SkipWithError("project not opened");
        return;
    }
    const QByteArray wideRow = "<table:table-cell table:number-columns-repeated=\"10000\" office:value-type=\"string\">"
                               "<text:p>v</text:p></table:table-cell></table:table-row>";
    const QByteArray content = contentAround(
        "<table:table table:name=\"Sheet1\">"
        + (rowByRow ? ("<table:table-row>" + wideRow).repeated(200000)
                    : "<table:table-row table:number-rows-repeated=\"10000\">" + wideRow)
        + "</table:table>");
    loadSheetOn(state, w, QStringLiteral("wide"), content, "only the first 100 were loaded");
    state.counters["grid_rows"] = w.ws().projectPane->dataGrid().rowCount();
    state.counters["grid_columns"] = w.ws().projectPane->dataGrid().columnCount();
}
BENCHMARK(BM_LoadSheetOfARepeatedRowFor10000Fields)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A GIF of 34 bytes that declares 13908 x 2860 pixels (159 MB decoded).
QByteArray declaredGif()
{
    QByteArray gif("GIF89a");
    auto word = [&](quint16 v) {
        gif += char(v & 0xFF);
        gif += char(v >> 8);
    };
    word(13908);
    word(2860);
    gif += QByteArray("\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF,", 10);
    word(0);
    word(0);
    word(13908);
    word(2860);
    gif += QByteArray("\x00\x02\x01\x2C\x00;", 6);
    return gif;
}

// A project whose range(0) picture objects name as many copies of that GIF.
void BM_OpenProjectOfPictureCopies(benchmark::State &state)
{
    const int copies = int(state.range(0));
    BenchWindow w;
    ProjectContent content = projectOfTexts(0);
    for (int i = 1; i <= copies; ++i) {
        const QString path = w.home.path() + QStringLiteral("/copy%1.gif").arg(i);
        writeFile(path, declaredGif());
        ImageRecord p;
        p.index = std::int16_t(i);
        p.picturePath = path;
        content.images.push_back(p);
    }
    const ProjectFileSet set = ProjectFileSet::inProjectFolder(documentsRoot(), QStringLiteral("copies.bar"));
    ProjectFileError error;
    if (!set.write(content, &error)) {
        state.SkipWithError("project not written");
        return;
    }
    ShownMessages shown;
    setMessageService(&shown);
    double peak = 0;
    int shownPictures = 0;
    for (auto _ : state) {
        shown.texts.clear();
        const PeakRise rise;
        openProject(w, QStringLiteral("copies.bar"));
        peak += rise.megabytes();
        shownPictures = 0;
        for (const auto &[index, object] : w.ws().mainLabel->imageObjects)
            shownPictures += index > 0 && !object.picture.isNull();
        if (shown.texts.size() != 1)
            state.SkipWithError("not one message");
    }
    state.counters["pictures_shown"] = shownPictures;
    state.counters["decoded_MB"] = double(decodedPictureBytes()) / (1024.0 * 1024.0);
    report(state, shown, peak);
    setMessageService(&w.messages);
}
BENCHMARK(BM_OpenProjectOfPictureCopies)->Arg(20)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksInApplication(argc, argv);
}
