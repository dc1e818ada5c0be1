// The name under which a folder lists the entry a name reaches, on a disk that tells case
// apart and on one that does not (the test hook's case-folding disk): the lookups a save
// and an open make for each of their files.
#include "storage/durablefile.h"
#include "support/temphome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <optional>
#include <unistd.h>

namespace {

class ListedNames : public TempHomeTest
{
protected:
    void TearDown() override
    {
        emulateCaseFoldingDiskForTesting(homePath(), false);
        TempHomeTest::TearDown();
    }
    QString folder() const { return homePath(); }
    void make(const QString &name) const
    {
        QFile f(folder() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
};

} // namespace

// Each name as typed, and what the folder lists for it: a name found as typed, one typed
// in another case, names without ASCII letters or with letters only ASCII case leaves
// alone, two entries whose names differ in case only, and two names of one file that
// differ in case only (a hard link, which only a disk that tells case apart holds).
TEST_F(ListedNames, EachNameIsTheEntryTheFolderListsForIt)
{
    struct Case {
        const char *typed;
        const char *tellsCaseApart; // what listedName gives there ("" reaches nothing)
        const char *foldsCase;      // and on a disk that folds case
    };
    const Case cases[] = {
        {"shop.bar", "shop.bar", "shop.bar"}, {"Shop.bar", "", "shop.bar"},   {"SHOP.BAR", "", "shop.bar"},
        {"123.bar", "123.bar", "123.bar"},    {"0123", "0123", "0123"},       {"été.bar", "été.bar", "été.bar"},
        {"ÉTÉ.bar", "", ""},                  {"été.BAR", "", "été.bar"},     {"Two.bar", "Two.bar", "Two.bar"},
        {"two.bar", "two.bar", "Two.bar"},    {"link.bar", "link.bar", ""},   {"LINK.BAR", "LINK.BAR", ""},
        {"new.bar", "", ""},
    };
    for (const bool folding : {false, true}) {
        SCOPED_TRACE(folding ? "a disk that folds case" : "a disk that tells case apart");
        for (const QString &name : QDir(folder()).entryList(QDir::Files))
            ASSERT_TRUE(QFile::remove(folder() + "/" + name));
        for (const char *name : {"shop.bar", "123.bar", "0123", "été.bar", "Two.bar"})
            make(QString::fromUtf8(name));
        if (!folding) {
            make("two.bar");
            make("link.bar");
            ASSERT_EQ(::link(QFile::encodeName(folder() + "/link.bar").constData(),
                             QFile::encodeName(folder() + "/LINK.BAR").constData()),
                      0);
        }
        emulateCaseFoldingDiskForTesting(homePath(), folding);
        for (const bool oneListing : {false, true}) {
            std::optional<durable::FolderListings> listings;
            if (oneListing)
                listings.emplace();
            for (const Case &c : cases) {
                const QString typed = QString::fromUtf8(c.typed);
                EXPECT_EQ(durable::listedName(folder(), typed), QString::fromUtf8(folding ? c.foldsCase : c.tellsCaseApart))
                    << c.typed << (oneListing ? " (one listing)" : "");
            }
        }
        EXPECT_EQ(durable::sameName(folder(), "Shop.bar", "SHOP.BAR"), folding);
        EXPECT_EQ(durable::sameName(folder(), "New.bar", "NEW.BAR"), folding);
        EXPECT_EQ(durable::sameName(folder(), "Two.bar", "two.bar"), folding);
        EXPECT_FALSE(durable::sameName(folder(), "ÉTÉ.bar", "été.bar"));
        emulateCaseFoldingDiskForTesting(homePath(), false);
    }
}

// While a command keeps one listing of the folder, the names its own calls make, rename
// and remove are found as the folder now lists them.
TEST_F(ListedNames, ACommandsOneListingFollowsItsOwnCalls)
{
    for (const bool folding : {false, true}) {
        SCOPED_TRACE(folding ? "a disk that folds case" : "a disk that tells case apart");
        emulateCaseFoldingDiskForTesting(homePath(), folding);
        make("shop.bar");
        const durable::FolderListings listings;
        EXPECT_EQ(durable::listedName(folder(), "SHOP.BAR"), folding ? "shop.bar" : "");
        QString why;
        ASSERT_TRUE(durable::writeFile(folder() + "/New.bar", "x", -1, true, &why)) << why.toStdString();
        EXPECT_EQ(durable::listedName(folder(), "new.bar"), folding ? "New.bar" : "");
        EXPECT_EQ(durable::listedName(folder(), "New.bar"), "New.bar");
        ASSERT_TRUE(durable::renameFile(folder() + "/New.bar", folder() + "/Newer.bar", &why)) << why.toStdString();
        EXPECT_EQ(durable::listedName(folder(), "NEWER.BAR"), folding ? "Newer.bar" : "");
        EXPECT_EQ(durable::listedName(folder(), "New.bar"), "");
        ASSERT_TRUE(durable::removeFile(folder() + "/shop.bar", &why)) << why.toStdString();
        EXPECT_EQ(durable::listedName(folder(), "SHOP.BAR"), "");
        QStringList listed;
        for (const durable::FolderEntry &entry : durable::folderEntries(folder()))
            listed << entry.name;
        EXPECT_EQ(listed, QStringList{"Newer.bar"});
        ASSERT_TRUE(durable::removeFile(folder() + "/Newer.bar", &why));
        emulateCaseFoldingDiskForTesting(homePath(), false);
    }
}
