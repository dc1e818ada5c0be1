/*
 * Checks that ensureDocumentsFolders creates each folder of documentsFolderTable() under the
 * fixture's temporary home. It records one information message for each folder it makes, reports
 * any folder it cannot make, and carries on with the rest.
 */
#include "platform/documentsfolders.h"
#include "support/temphome.h"

#include <QDir>

using DocumentsFolders = TempHomeTest;

TEST_F(DocumentsFolders, AllMissingGivesNineMessagesInTableOrder)
{
    ASSERT_TRUE(ensureDocumentsFolders(messages));
    QStringList expected;
    for (const auto &f : documentsFolderTable()) {
        expected << f.message;
        EXPECT_TRUE(QDir(homePath() + "/Documents/" + f.tail).exists()) << f.tail.toStdString();
    }
    EXPECT_EQ(messages.texts(), expected);
    for (const auto &e : messages.entries) {
        EXPECT_EQ(e.title, "Lintavo");
        EXPECT_EQ(e.icon, MsgIcon::Information);
    }
}

TEST_F(DocumentsFolders, OnlyTheMissingOneIsCreatedAndAnnounced)
{
    ensureDocumentsFolders(messages);
    messages.clear();
    ASSERT_TRUE(QDir(homePath() + "/Documents/LintavoOpen/project/003").removeRecursively());
    ensureDocumentsFolders(messages);
    // Only the removed 003 is announced. The message writes the path with backslashes, one for
    // each pair in the literal.
    EXPECT_EQ(messages.texts(), QStringList{"The 003 folder has been created in \\Documents\\LintavoOpen\\project"});
    messages.clear();
    ensureDocumentsFolders(messages);
    // A third call finds every folder already present and records nothing.
    EXPECT_TRUE(messages.entries.isEmpty());
}

TEST_F(DocumentsFolders, AFolderThatCannotBeCreatedIsReportedAndTheRestGoOn)
{
    // A plain file where the "Calc" folder belongs makes its creation fail.
    QDir().mkpath(homePath() + "/Documents/LintavoOpen");
    QFile blocker(homePath() + "/Documents/LintavoOpen/Calc");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // One failure makes the call return false, yet later folders such as project/005 are still
    // made.
    EXPECT_FALSE(ensureDocumentsFolders(messages));
    ASSERT_EQ(messages.entries.size(), 8);
    EXPECT_TRUE(messages.entries[1].text.contains("could not be created"));
    EXPECT_TRUE(QDir(homePath() + "/Documents/LintavoOpen/project/005").exists());
}
