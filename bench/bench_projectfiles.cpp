// A Save and an Open of one project through the project commands, with 0, 200 and 2000
// other projects kept in the documents folders (their seven files and their data
// documents), as a user who keeps many projects has them. What grows with the other
// projects is the work on the folders: the lookups of the project's own names, the
// search for what a stopped save left, the listings of the folders.
//
// The home folder is made below $LINTAVO_BENCH_DIR (default: /dev/shm, a RAM-backed
// folder, so that the disk's own speed does not hide the program's work; any folder of a
// real disk may be named instead). The data document is not written (the host stands in
// for it): its cost does not depend on the other projects.
//
//   bench_projectfiles --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
//
// For counts that do not depend on the machine's speed, one command alone:
//   bench_projectfiles --one save|open <other projects>
// makes the folders, saves the project once, then runs the one command between the lines
// "begin" and "end" on the standard error (under strace, the system calls between them
// are the command's; under callgrind, --toggle-collect='*runOneCommand*' counts it alone).
#include "tests/project/fakeprojecthost.h"
#include "platform/documentsfolders.h"
#include "platform/filedialog.h"
#include "platform/messageservice.h"
#include "project/projectcommands.h"
#include "storage/projectfileset.h"
#include "storage/projectsession.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

// A design of a few objects of each kind that keeps no picture.
void fillDesign(FakeProjectHost &host)
{
    host.texts.clear();
    host.barcodes.clear();
    host.shapes.clear();
    host.lines.clear();
    for (int i = 1; i <= 3; ++i) {
        LabelRecord t;
        t.index = std::int16_t(i);
        t.caption = QStringLiteral("Price %1").arg(i);
        t.calcSheetField = QStringLiteral("field%1").arg(i);
        host.texts.push_back(t);
    }
    for (int i = 1; i <= 2; ++i) {
        BarcodeRecord b;
        b.index = std::int16_t(i);
        b.barMessage = QStringLiteral("12345678");
        b.calcSheetField = QStringLiteral("code%1").arg(i);
        host.barcodes.push_back(b);
        ShapeRecord s;
        s.index = std::int16_t(i);
        host.shapes.push_back(s);
        LineRecord l;
        l.index = std::int16_t(i);
        host.lines.push_back(l);
    }
}

void touch(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        std::abort();
}

// A home folder with the documents folders, the project "Shop" saved, and `others` other
// projects beside it.
class Home
{
public:
    explicit Home(int others)
        : m_dir(QString::fromLocal8Bit(qEnvironmentVariableIsEmpty("LINTAVO_BENCH_DIR")
                                           ? QByteArray("/dev/shm")
                                           : qgetenv("LINTAVO_BENCH_DIR"))
                + QStringLiteral("/lintavo-bench-XXXXXX"))
    {
        if (!m_dir.isValid())
            std::abort();
        m_oldHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(m_dir.path()));
        RecordingMessageService quiet;
        ensureDocumentsFolders(quiet);
        for (int i = 0; i < others; ++i) {
            const QString name = QStringLiteral("Stock %1").arg(i, 4, 10, QLatin1Char('0'));
            touch(projectFolder() + QLatin1Char('/') + name + QStringLiteral(".bar"));
            for (const QString &sub : ProjectFileSet::objectFolders())
                touch(projectSubfolder(sub) + QLatin1Char('/') + name + QStringLiteral(".bar"));
            touch(calcFolder() + QLatin1Char('/') + name + QStringLiteral(".ods"));
        }
    }
    ~Home() { qputenv("HOME", m_oldHome); }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldHome;
};

// The commands on one project, "Shop", saved once before the timing starts.
struct Commands {
    ScopedRecordingMessages messages;
    ScopedScriptedFileDialogs dialogs;
    FakeProjectHost host;
    ProjectSession session;
    ProjectCommands commands{host, session};

    Commands()
    {
        fillDesign(host);
        session.projectFileName = QStringLiteral("Shop.bar");
        session.projectName = QStringLiteral("Shop");
        save();
    }
    void save()
    {
        messages.clear();
        host.log.clear();
        commands.paneSaveProject();
        if (messages.texts() != QStringList{QStringLiteral("The data was saved correctly")})
            std::abort();
    }
    void open()
    {
        messages.clear();
        host.log.clear();
        dialogs.answers << projectFolder() + QStringLiteral("/Shop.bar");
        commands.paneOpenProject();
        // The only message: the question whether to close the open project.
        const QStringList said = messages.texts();
        if (said.size() != 1 || !said[0].startsWith(QStringLiteral("You are about to close the project"))
            || host.texts.size() != 3)
            std::abort();
    }
};

void BM_Save(benchmark::State &state)
{
    const Home home(int(state.range(0)));
    Commands c;
    for (auto _ : state)
        c.save();
}
BENCHMARK(BM_Save)->Arg(0)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_Open(benchmark::State &state)
{
    const Home home(int(state.range(0)));
    Commands c;
    for (auto _ : state)
        c.open();
}
BENCHMARK(BM_Open)->Arg(0)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

// The command `which` once, between two marks on the standard error.
Q_NEVER_INLINE void runOneCommand(Commands &c, const QByteArray &which)
{
    if (which == "save")
        c.save();
    else
        c.open();
}

int oneCommand(const QByteArray &which, int others)
{
    if (which != "save" && which != "open")
        return 2;
    const Home home(others);
    Commands c;
    std::fputs("begin\n", stderr);
    runOneCommand(c, which);
    std::fputs("end\n", stderr);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--one")
        return oneCommand(argv[2], QByteArray(argv[3]).toInt());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
