// Two copies of the program on one project, as two real processes: the test binary's
// project driver runs the program's own Save and Open commands. Each switch of the files
// is held for 30 ms before each rename, and the second copy starts 120 ms after the
// first, while the first one's files are being switched. No set is ever mixed and every
// "saved" message is true.
#include "projectdriver.h"

#include "platform/documentsfolders.h"
#include "support/temphome.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <gtest/gtest.h>

namespace {

class TwoCopies : public TempHomeTest
{
protected:
    QProcess *start(const QStringList &arguments)
    {
        auto *process = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", homePath());
        process->setProcessEnvironment(env);
        process->setProgram(QCoreApplication::applicationFilePath());
        process->setArguments(QStringList{"--project-driver"} + arguments);
        process->start();
        return process;
    }
    // The driver's output, one line each.
    QStringList finish(QProcess *process)
    {
        EXPECT_TRUE(process->waitForFinished(60000));
        EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
        const QStringList lines =
            QString::fromUtf8(process->readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        delete process;
        return lines;
    }
    QStringList run(const QStringList &arguments) { return finish(start(arguments)); }
    QString opened()
    {
        const QStringList lines = run({"open", "A", "0"});
        return lines.isEmpty() ? QString() : lines.last();
    }
    // When the copies start: once both are up, the second one `later` ms after the first.
    static qint64 meeting() { return QDateTime::currentMSecsSinceEpoch() + 500; }
    static QString at(qint64 when, int later = 0) { return QString::number(when + later); }
};

const QString saved = "message: The data was saved correctly";

} // namespace

// A copy that shows a message after its save (no office suite for the project's new data
// document), left up by the user, keeps no other copy waiting: the other copy opens the
// project while the message is still up.
TEST_F(TwoCopies, AMessageLeftUpInOneCopyHoldsUpNoOther)
{
    ASSERT_EQ(run({"save", "A", "0"}), QStringList{saved});
    // Without its data document the next save makes it again, and finds no office suite.
    ASSERT_TRUE(QFile::remove(calcFolder() + "/two.ods"));
    QProcess *saver = start({"save", "B", "0", "0", "60000"});
    const QString up = homePath() + "/message-up";
    QDeadlineTimer shown(30000);
    while (!QFile::exists(up) && !shown.hasExpired())
        QThread::msleep(5);
    ASSERT_TRUE(QFile::exists(up));

    EXPECT_EQ(run({"open", "A", "0"}), QStringList{"opened " + openedWordsOf('B')});
    // The saver's message is still up: it takes its mark away as it closes.
    EXPECT_TRUE(QFile::exists(up));

    QFile release(homePath() + "/release-messages");
    ASSERT_TRUE(release.open(QIODevice::WriteOnly));
    release.close();
    const QStringList said = finish(saver);
    ASSERT_EQ(said.size(), 2) << said.join(" | ").toStdString();
    EXPECT_TRUE(said[0].startsWith("message: No program that opens spreadsheets (.ods) is installed"));
    EXPECT_EQ(said[1], saved);
}

TEST_F(TwoCopies, SavingOrOpeningAtOnceNeverMixesASetAndEverySavedMessageIsTrue)
{
    const QString pause = "30";
    const int later = 120;
    for (int trial = 0; trial < 3; ++trial) {
        SCOPED_TRACE(trial);
        ASSERT_EQ(run({"save", "A", "0"}), QStringList{saved});
        ASSERT_EQ(opened(), "opened " + openedWordsOf('A'));

        // Two saves at once: both are saved, one after the other, and the one saved last
        // stands whole (on a busy machine the copy started later may come first).
        qint64 when = meeting();
        QProcess *b = start({"save", "B", at(when), pause});
        QProcess *c = start({"save", "C", at(when, later), pause});
        EXPECT_EQ(finish(b), QStringList{saved});
        EXPECT_EQ(finish(c), QStringList{saved});
        const QString last = opened();
        EXPECT_TRUE(last == "opened " + openedWordsOf('B') || last == "opened " + openedWordsOf('C')) << last.toStdString();

        // A save while the other copy opens: the open gives the old set or the new one,
        // whole, and the save is saved.
        ASSERT_EQ(run({"save", "A", "0"}), QStringList{saved});
        when = meeting();
        QProcess *saver = start({"save", "B", at(when), pause});
        QProcess *opener = start({"open", "A", at(when, later), pause});
        EXPECT_EQ(finish(saver), QStringList{saved});
        const QStringList seen = finish(opener);
        ASSERT_EQ(seen.size(), 1) << seen.join(" | ").toStdString();
        EXPECT_TRUE(seen[0] == "opened " + openedWordsOf('A') || seen[0] == "opened " + openedWordsOf('B'))
            << seen[0].toStdString();
        EXPECT_EQ(opened(), "opened " + openedWordsOf('B'));
    }
}
