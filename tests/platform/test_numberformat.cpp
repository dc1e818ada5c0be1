/*
 * Checks the numfmt helpers. formatNumber and formatSingle write a decimal comma, at most the
 * given number of significant digits, and never an exponent. parseUserNumber accepts only a comma,
 * while parseFileNumber also takes a dot. toInt32 rounds half to even into the int32 range, and
 * every reader refuses text longer than maxNumberCharacters.
 */
#include "platform/numberformat.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

TEST(NumberFormat, ShortestTextWithDecimalCommaAndNoExponent)
{
    struct Case { double value; int digits; const char *text; };
    // The digits argument counts significant digits. At 15, 1201.8897705078125 gives
    // 1201,88977050781; at 7 it rounds to 1201,890 and the trailing zero is dropped. -0.0 prints
    // as 0, and 1e20 is written out in full.
    const Case cases[] = {
        {0.0, 15, "0"}, {-0.0, 15, "0"}, {6.0, 15, "6"}, {10.7, 15, "10,7"}, {-0.4, 15, "-0,4"},
        {1.0 / 3.0, 15, "0,333333333333333"}, {1201.8897705078125, 15, "1201,88977050781"},
        {1201.8897705078125, 7, "1201,89"}, {1e20, 15, "100000000000000000000"},
        {1.5e-7, 15, "0,00000015"}, {2970.0, 15, "2970"}, {56.6929133858158, 15, "56,6929133858158"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(numfmt::formatNumber(c.value, c.digits).toStdString(), c.text) << c.value;
    // formatSingle gives the float's short text rather than the longer digits of its exact double
    // value.
    EXPECT_EQ(numfmt::formatSingle(3231.496f).toStdString(), "3231,496");
}

TEST(NumberFormat, UserNumbersTakeACommaOnly)
{
    EXPECT_DOUBLE_EQ(*numfmt::parseUserNumber(u"21,2"), 21.2);
    EXPECT_DOUBLE_EQ(*numfmt::parseUserNumber(u" -6 "), -6.0);
    EXPECT_DOUBLE_EQ(*numfmt::parseUserNumber(u",5"), 0.5);
    // Refused texts are an empty string, a lone sign or comma, a dot, letters, two commas, an
    // exponent and a doubled minus. Surrounding blanks are accepted, as " -6 " shows.
    for (const char16_t *bad : {u"", u"-", u",", u"21.2", u"abc", u"1,2,3", u"1e5", u"--1"})
        EXPECT_FALSE(numfmt::parseUserNumber(bad).has_value()) << QString::fromUtf16(bad).toStdString();
    EXPECT_DOUBLE_EQ(*numfmt::parseFileNumber(u"21.2"), 21.2);
    EXPECT_DOUBLE_EQ(*numfmt::parseFileNumber(u"21,2"), 21.2);
}

TEST(NumberFormat, HalfToEvenAndInt32)
{
    // Ties go to the even neighbour: 0.5 and -0.5 give zero, while 1.5 and 2.5 both give 2.
    EXPECT_EQ(numfmt::roundHalfEven(0.5), 0.0);
    EXPECT_EQ(numfmt::roundHalfEven(1.5), 2.0);
    EXPECT_EQ(numfmt::roundHalfEven(2.5), 2.0);
    EXPECT_EQ(numfmt::roundHalfEven(-0.5), 0.0);
    EXPECT_EQ(numfmt::roundHalfEven(-1.5), -2.0);
    EXPECT_EQ(numfmt::roundHalfEven(-0.6), -1.0);
    // toInt32 reads user text and rounds half to even, so -0,4 becomes 0 and -0,6 becomes -1.
    // Empty text and values beyond int32, such as 3000000000, give no value.
    EXPECT_EQ(*numfmt::toInt32(u"-0,4"), 0);
    EXPECT_EQ(*numfmt::toInt32(u"-0,6"), -1);
    EXPECT_FALSE(numfmt::toInt32(u"").has_value());
    EXPECT_FALSE(numfmt::toInt32(u"3000000000").has_value());
}

TEST(NumberFormat, LeadingNumberAndFlags)
{
    EXPECT_EQ(numfmt::leadingNumber(u"10"), 10.0);
    // leadingNumber reads the number at the start of the text, ignores what follows, and gives 0
    // when there is none.
    EXPECT_EQ(numfmt::leadingNumber(u"12 labels"), 12.0);
    EXPECT_EQ(numfmt::leadingNumber(u"labels"), 0.0);
    EXPECT_EQ(numfmt::leadingNumber(u""), 0.0);
    // Lower-case, upper-case and capitalised words are all accepted, while yes gives no value.
    EXPECT_EQ(numfmt::parseFlag(u"verdadero"), std::optional<bool>(true));
    EXPECT_EQ(numfmt::parseFlag(u"FALSO"), std::optional<bool>(false));
    EXPECT_EQ(numfmt::parseFlag(u"True"), std::optional<bool>(true));
    EXPECT_FALSE(numfmt::parseFlag(u"yes").has_value());
}

TEST(NumberFormat, TheLargestNumbersReadBack)
{
    // Rounded to 15 digits, the largest doubles came out above the largest double: a text
    // that read back as no number at all. The stored double is the one a fuzzer found.
    double stored = 0;
    {
        QFile f(QStringLiteral(LINTAVO_FIXTURES "/hostile/numbers/double-max.bin"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        ASSERT_EQ(bytes.size(), qsizetype(sizeof stored));
        // The eight bytes are copied into the double as they are, in the host's byte order.
        std::memcpy(&stored, bytes.constData(), sizeof stored);
    }
    const double max = std::numeric_limits<double>::max();
    for (const double v : {stored, max, -max, std::nextafter(max, 0.0), 1.7976931348623150e308, 9.99999999999999999e307}) {
        for (const int digits : {15, 7, 1}) {
            const QString text = numfmt::formatNumber(v, digits);
            const auto back = numfmt::parseUserNumber(text);
            ASSERT_TRUE(back) << text.toStdString();
            // Each text must read back within a relative error of 10^(1 - digits): 1e-14 of the
            // value at 15 digits, and the whole value at 1 digit.
            EXPECT_LE(std::abs(*back - v), std::abs(v) * std::pow(10.0, 1 - digits)) << text.toStdString();
            EXPECT_FALSE(text.contains(u'e'));
        }
    }
    const float fmax = std::numeric_limits<float>::max();
    EXPECT_TRUE(numfmt::parseUserNumber(numfmt::formatSingle(fmax)));
    EXPECT_TRUE(numfmt::parseUserNumber(numfmt::formatSingle(-fmax)));
}

TEST(NumberFormat, EveryNumberWrittenReadsBackAndLongerTextsAreNoNumbers)
{
    // The readers refuse a text longer than any number the program writes, before they
    // convert any of it: a field of millions of digits held an open for seconds. The
    // longest texts written are those of the extreme doubles and floats, at most digits.
    const double dmax = std::numeric_limits<double>::max(), dmin = std::numeric_limits<double>::denorm_min();
    const float fmax = std::numeric_limits<float>::max(), fmin = std::numeric_limits<float>::denorm_min();
    for (const QString &text : {numfmt::formatNumber(-dmax, 17), numfmt::formatNumber(-dmin, 17),
                                numfmt::formatNumber(-dmin), numfmt::formatSingle(-fmax), numfmt::formatSingle(-fmin)}) {
        // The longest texts the formatters produce must fit within maxNumberCharacters and read
        // back through both readers.
        ASSERT_LE(text.size(), numfmt::maxNumberCharacters) << text.toStdString();
        EXPECT_TRUE(numfmt::parseUserNumber(text)) << text.toStdString();
        EXPECT_TRUE(numfmt::parseFileNumber(text)) << text.toStdString();
    }
    // Zero-padded, 5 is a number up to the bound and none beyond it, blanks included.
    struct Case {
        QString text;
        bool number;
    };
    const qsizetype bound = numfmt::maxNumberCharacters;
    // The first text is exactly bound characters long and reads. One more zero makes it bound + 1,
    // so it is refused. The comma case is bound - 1 long. The leading blank counts towards the
    // length, so that case is refused even though blanks around a number are otherwise accepted.
    for (const Case &c : {Case{QString(bound - 1, u'0') + u'5', true}, Case{QString(bound, u'0') + u'5', false},
                          Case{QString(bound - 3, u'0') + QStringLiteral(",5"), true}, Case{QString(15'000'000, u'9'), false},
                          Case{QStringLiteral(" ") + QString(bound - 1, u'0') + u'5', false}}) {
        EXPECT_EQ(numfmt::parseUserNumber(c.text).has_value(), c.number) << c.text.size();
        EXPECT_EQ(numfmt::parseFileNumber(c.text).has_value(), c.number) << c.text.size();
        EXPECT_EQ(numfmt::toInt32(c.text).has_value(), c.number) << c.text.size();
    }
}
