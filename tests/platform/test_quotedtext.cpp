/*
 * Checks that quotedExcerpt keeps a value whole up to its limit, 40 by default, and otherwise
 * keeps its start with an ellipsis added. It also checks that quotedPath shortens a long path
 * around one ellipsis, keeping its start and its file name.
 */
#include "platform/quotedtext.h"

#include <gtest/gtest.h>

namespace {

const QChar ellipsis(0x2026);

} // namespace

TEST(QuotedText, AValueIsQuotedByItsStart)
{
    struct Case {
        QString text;
        QString quoted;
    };
    const QString forty(40, u'a');
    const QString smile = QString::fromUcs4(U"\U0001F600"); // two UTF-16 units
    // With 39 letters before it, the smile's pair fills units 40 and 41, so a cut at 40 drops the
    // whole pair and keeps 39 letters.
    const Case cases[] = {
        {"", ""},
        {"8,25", "8,25"},
        {forty, forty},                                   // exactly the limit: whole
        {forty + "b", forty + ellipsis},                  // one more: cut
        {QString(1 << 20, u'9'), QString(40, u'9') + ellipsis}, // a megabyte of digits
        {QString(39, u'a') + smile + "tail", QString(39, u'a') + ellipsis}, // the pair is not split
    };
    for (const Case &c : cases)
        EXPECT_EQ(quotedExcerpt(c.text), c.quoted) << c.text.left(60).toStdString();
    // A second argument sets the limit.
    EXPECT_EQ(quotedExcerpt(u"abcdef", 3), QString("abc") + ellipsis);
}

TEST(QuotedText, APathKeepsItsStartAndItsFileName)
{
    const QString shortPath = "/home/user/Pictures/logo.png";
    EXPECT_EQ(quotedPath(shortPath), shortPath);

    const QString longPath = "/home/user/" + QString(5000, u'x') + "/logo.png";
    const QString quoted = quotedPath(longPath);
    // A shortened path comes out exactly quotedPathCharacters long.
    EXPECT_EQ(quoted.size(), quotedPathCharacters);
    EXPECT_TRUE(quoted.startsWith("/home/user/xxx")) << quoted.toStdString();
    EXPECT_TRUE(quoted.endsWith("xxx/logo.png")) << quoted.toStdString();
    EXPECT_EQ(quoted.count(ellipsis), 1);
}
