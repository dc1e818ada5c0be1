// Two copies of the program on one project, as two real processes: the test binary's
// project driver runs the program's own Save and Open commands. Each switch of the files
// is held for 30 ms before each rename, and the second copy starts 120 ms after the
// first, while the first one's files are being switched. No set is ever mixed and every
// "saved" message is true.
#include "projectdriver.h"

#include "support/temphome.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QProcess>
#include <QProcessEnvironment>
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
