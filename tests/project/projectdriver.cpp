/*
 * Runs one project command as its own process so that two copies can act on one project at once,
 * and prints what happened. runProjectDriver reads the arguments and installs a data-document
 * host, a launcher and held messages. It scripts the file dialogs, fills the design for the given
 * word, waits for the agreed start and calls the command once. fillDesign writes the word into
 * every record kind and the settings, and designWords reads it back one character per kind, so an
 * open that mixes two saves shows disagreeing letters. The lock command instead takes the folder's
 * lock repeatedly and counts overlaps through an exclusively created file.
 */
#include "projectdriver.h"

#include "fakeprojecthost.h"
#include "platform/documentlauncher.h"
#include "platform/documentsfolders.h"
#include "platform/filedialog.h"
#include "platform/messageservice.h"
#include "project/projectcommands.h"
#include "storage/datadocument.h"
#include "storage/fileswitch.h"
#include "storage/projectsession.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A host whose data document is the real one, as the program makes it and hands it over.
class DriverHost : public FakeProjectHost
{
public:
    // Makes the data document through the program's own CreateDataDocument, ignoring the base
    // folder the caller passes; created becomes true only for a freshly made document, and only a
    // failure returns false.
    bool createDataDocument(const QString &, const QString &projectName, const QStringList &names,
                            QString *error, bool *created) override
    {
        FieldList fields;
        fields.names = names;
        const CreateDataDocumentResult result = CreateDataDocument(projectName, fields, false, error);
        *created = result == CreateDataDocumentResult::Created;
        return result != CreateDataDocumentResult::Failed;
    }
    void showNewDataDocument(const QString &, const QString &projectName) override
    {
        ShowNewDataDocument(projectName);
    }
};

// The desktop as the driver finds it: an office suite that opens a document without a
// word, or none at all (then the program says so in a message).
class DriverLauncher : public DocumentLauncher
{
public:
    explicit DriverLauncher(bool officeSuite) : m_officeSuite(officeSuite) {}
    // Both calls answer with the same flag, so without an office suite neither the check nor an
    // open succeeds.
    bool spreadsheetProgramAvailable() override { return m_officeSuite; }
    bool openLocalFile(const QString &) override { return m_officeSuite; }

private:
    bool m_officeSuite;
};

// Messages that stay up as a user leaves them: each one `hold` ms, or until the file
// "release-messages" appears in the home folder. While one is up the file "message-up"
// is there, so that whoever watches knows.
class HeldMessages : public RecordingMessageService
{
public:
    explicit HeldMessages(int hold) : m_hold(hold) {}
    MsgAnswer show(const QString &title, const QString &text, MsgIcon icon, MsgButtons buttons) override
    {
        // With no hold the message is recorded at once, with no marker file.
        if (m_hold <= 0)
            return RecordingMessageService::show(title, text, icon, buttons);
        const QString home = QDir::homePath();
        QFile up(home + QStringLiteral("/message-up"));
        // Creates an empty marker file; only its presence matters to a watcher.
        up.open(QIODevice::WriteOnly);
        up.close();
        // Polls every 5 ms until hold ms pass or release-messages appears. The marker is removed
        // before the message is recorded, so a watcher sees it vanish when the message ends.
        const QDeadlineTimer until(m_hold);
        while (!until.hasExpired() && !QFile::exists(home + QStringLiteral("/release-messages")))
            QThread::msleep(5);
        QFile::remove(up.fileName());
        return RecordingMessageService::show(title, text, icon, buttons);
    }

private:
    int m_hold;
};

// Each file of the design carries the word: the texts' captions, the barcodes' messages,
// the pictures' paths, the shapes' border widths, the lines' ends, the field names and
// the settings' row count.
int codeOf(QChar word) { return word.unicode() - 'A' + 11; }

// Adds three texts and two each of barcodes, pictures, shapes and lines, all indexed from 1.
// Shapes and lines carry codeOf(word): for 'C' that is 13, so border width 13, line end x2 130 and
// row count 13. Field names start with the word ("C1", "Ccode1").
void fillDesign(FakeProjectHost &host, QChar word)
{
    const QString w(word);
    const int code = codeOf(word);
    for (int i = 1; i <= 3; ++i) {
        LabelRecord t;
        t.index = std::int16_t(i);
        t.caption = w;
        t.calcSheetField = w + QString::number(i);
        host.texts.push_back(t);
    }
    for (int i = 1; i <= 2; ++i) {
        BarcodeRecord b;
        b.index = std::int16_t(i);
        b.barMessage = w;
        b.calcSheetField = w + QStringLiteral("code") + QString::number(i);
        host.barcodes.push_back(b);
        ImageRecord p;
        p.index = std::int16_t(i);
        p.picturePath = w;
        host.images.push_back(p);
        ShapeRecord s;
        s.index = std::int16_t(i);
        s.borderWidth = std::int16_t(code);
        host.shapes.push_back(s);
        LineRecord l;
        l.index = std::int16_t(i);
        l.x2 = float(code * 10);
        host.lines.push_back(l);
    }
    // The row count goes into both the edit and geometry, so the settings carry the word whichever
    // one is saved.
    host.edits[SettingsEdit::RowCount] = QString::number(code);
    host.geometry[SettingsGeometry::RowCount] = QString::number(code);
}

// The word all entries agree on, '?' when they do not, '-' when there are none.
template<typename List, typename Word>
QChar agreed(const List &list, Word wordOf)
{
    // An empty list gives '-', and the first disagreeing entry ends the scan with '?'.
    if (list.empty())
        return QLatin1Char('-');
    const QChar first = wordOf(*list.begin());
    for (const auto &entry : list)
        if (wordOf(entry) != first)
            return QLatin1Char('?');
    return first;
}

// Undoes codeOf for the capitals: 11 to 36 map back to 'A' to 'Z', and anything else gives '?'.
QChar wordOfCode(int code)
{
    return code >= 11 && code < 37 ? QChar(char16_t('A' + code - 11)) : QLatin1Char('?');
}

QString designWords(const FakeProjectHost &host)
{
    QString out;
    // Builds one character per kind in the order texts, barcodes, pictures, shapes, lines, field
    // list and settings row count. A text value that is not exactly one character reads as '?'.
    out += agreed(host.texts, [](const LabelRecord &r) { return r.caption.size() == 1 ? r.caption[0] : QChar('?'); });
    out += agreed(host.barcodes,
                  [](const BarcodeRecord &r) { return r.barMessage.size() == 1 ? r.barMessage[0] : QChar('?'); });
    out += agreed(host.images,
                  [](const ImageRecord &r) { return r.picturePath.size() == 1 ? r.picturePath[0] : QChar('?'); });
    out += agreed(host.shapes, [](const ShapeRecord &r) { return wordOfCode(r.borderWidth); });
    // An x2 of 130 divides to 13 and so reads as 'C'.
    out += agreed(host.lines, [](const LineRecord &r) { return wordOfCode(int(r.x2) / 10); });
    out += agreed(host.fieldList, [](const QString &name) { return name.isEmpty() ? QChar('?') : name[0]; });
    // An unreadable row count gives 0 from toInt, which wordOfCode turns into '?'.
    out += wordOfCode(host.edits.value(SettingsEdit::RowCount).toInt());
    return out;
}

// Reports seven dashes, one per kind designWords reports, when the log never shows the loaded flag
// set to 1.
QString openedWords(const FakeProjectHost &host)
{
    // Nothing was applied: the open stopped before the objects.
    if (!host.log.contains(QStringLiteral("projectLoadedFlag 1")))
        return QStringLiteral("-------");
    return designWords(host);
}

void say(const QString &line)
{
    // Flushes after every line, so a watching process sees it at once even when stdout is a pipe.
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Takes the project folder's lock `count` times, as a save does, making a file of its own
// in the folder while it holds it: a copy that finds the file there, made by another copy
// holding the lock at the same moment, counts an overlap.
int takeTheLockOverAndOver(int count, qint64 start)
{
    // Makes sure the documents folders exist before the lock is taken in the project folder; any
    // messages that raises go to a recorder that is never printed.
    RecordingMessageService quiet;
    ensureDocumentsFolders(quiet);
    const QString folder = projectFolder();
    const QByteArray inside = QFile::encodeName(folder + QStringLiteral("/inside-the-lock"));
    // Busy-waits in 200 µs steps, so copies started at different moments begin together.
    while (QDateTime::currentMSecsSinceEpoch() < start)
        QThread::usleep(200);
    int overlapped = 0, busy = 0;
    for (int i = 0; i < count; ++i) {
        SwitchLock lock;
        FileSwitchError why;
        // A lock that cannot be taken counts as busy and skips the file test.
        if (!lock.acquire(folder, &why)) {
            ++busy;
            continue;
        }
        // O_EXCL makes the create fail when the file already exists. While this copy holds the
        // lock, that means another copy is inside too, so it counts an overlap and leaves the
        // other copy's file alone.
        const int fd = ::open(inside.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            ++overlapped;
            continue;
        }
        ::close(fd);
        // Stays inside briefly so that a copy entering at the same moment would find the file.
        QThread::usleep(20);
        ::unlink(inside.constData());
    }
    // Holds is the count minus the busy attempts.
    say(QStringLiteral("holds %1, overlapped %2, busy %3").arg(count - busy).arg(overlapped).arg(busy));
    return 0;
}

} // namespace

bool isProjectDriverCall(int argc, char **argv)
{
    return argc > 1 && std::strcmp(argv[1], "--project-driver") == 0;
}

// Gives what `open` prints when every file came from the design of word. The design is filled and
// the field list built from its barcode and text fields, so every letter is the word, e.g.
// "AAAAAAA" for 'A'.
QString openedWordsOf(QChar word)
{
    FakeProjectHost host;
    fillDesign(host, word);
    host.fieldList.clear();
    for (const auto &b : host.barcodes)
        host.fieldList << b.calcSheetField;
    for (const auto &t : host.texts)
        host.fieldList << t.calcSheetField;
    return designWords(host);
}

int runProjectDriver(int argc, char **argv)
{
    // Needs at least five arguments: the program, --project-driver, a command, a word or count,
    // and a start time.
    if (argc < 5) {
        std::fputs("usage: --project-driver save|open|saveas|new <word> <start ms since epoch> [pause ms] [hold ms] "
                   "[project file name]\n       --project-driver lock <count> <start ms since epoch>\n",
                   stderr);
        return 2;
    }
    QCoreApplication app(argc, argv);
    const QString command = QString::fromLocal8Bit(argv[2]);
    // Here argv[3] and argv[4] are the count and the start, the places the word and start take for
    // the other commands.
    if (command == QLatin1String("lock"))
        return takeTheLockOverAndOver(QByteArray(argv[3]).toInt(), QByteArray(argv[4]).toLongLong());
    const bool opening = command == QLatin1String("open");
    if (!opening && command != QLatin1String("save") && command != QLatin1String("saveas")
        && command != QLatin1String("new")) {
        std::fprintf(stderr, "unknown command %s\n", argv[2]);
        return 2;
    }
    const QString wordText = QString::fromLocal8Bit(argv[3]);
    // An empty word becomes 'A'; only the first character is used.
    const QChar word = wordText.isEmpty() ? QLatin1Char('A') : wordText[0];
    const qint64 start = QByteArray(argv[4]).toLongLong();
    const int pause = argc > 5 ? QByteArray(argv[5]).toInt() : 0;
    const int hold = argc > 6 ? QByteArray(argv[6]).toInt() : 0;
    const QString name = argc > 7 ? QString::fromLocal8Bit(argv[7]) : QStringLiteral("two.bar");
    // The pause goes in as the third setting; the header describes it as the hold before each
    // rename of the project's files.
    stopFileSwitchesForTesting({-1, -1, pause});

    HeldMessages messages(hold);
    setMessageService(&messages);
    // An office suite is present only when there is no hold, so held runs reach the message that
    // none is installed.
    DriverLauncher launcher(hold <= 0);
    setDocumentLauncher(&launcher);
    ScopedScriptedFileDialogs dialogs;
    DriverHost host;
    ProjectSession session;
    ProjectCommands commands(host, session);
    RecordingMessageService quiet;
    ensureDocumentsFolders(quiet);
    // Save takes the name directly with no dialog. Save As, New and Open each get one scripted
    // dialog answer: the full path in the project folder.
    if (command == QLatin1String("save")) {
        fillDesign(host, word);
        session.projectFileName = name;
    } else if (command == QLatin1String("saveas")) {
        fillDesign(host, word);
        dialogs.answers << projectFolder() + QLatin1Char('/') + name;
    } else if (command == QLatin1String("new")) {
        dialogs.answers << projectFolder() + QLatin1Char('/') + name;
    } else {
        dialogs.answers << projectFolder() + QLatin1Char('/') + name;
    }

    while (QDateTime::currentMSecsSinceEpoch() < start)
        QThread::usleep(200);

    if (command == QLatin1String("save"))
        commands.paneSaveProject();
    else if (command == QLatin1String("saveas"))
        commands.paneSaveProjectAs();
    else if (command == QLatin1String("new"))
        commands.paneNewProject();
    else
        commands.paneOpenProject();
    // Newlines become spaces so each message stays on one output line.
    for (const QString &text : messages.texts())
        say(QStringLiteral("message: ") + QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    // After save nothing more is printed; after Save As and New the project left open is printed,
    // '-' when none.
    if (opening)
        say(QStringLiteral("opened ") + openedWords(host));
    else if (command != QLatin1String("save"))
        say(QStringLiteral("project ")
            + (session.projectFileName.isEmpty() ? QStringLiteral("-") : session.projectFileName));
    // Clears the global services before messages and launcher go out of scope, so neither stays
    // registered once it is gone.
    setDocumentLauncher(nullptr);
    setMessageService(nullptr);
    return 0;
}
