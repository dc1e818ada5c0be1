#include "platform/numberformat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <limits>

namespace numfmt {

QString formatNumber(double value, int significantDigits)
{
    // NaN, both infinities, 0.0 and -0.0 all give "0".
    if (!std::isfinite(value) || value == 0.0)
        return QStringLiteral("0");
    // The digit count is clamped to 1..17.
    if (significantDigits < 1)
        significantDigits = 1;
    if (significantDigits > 17)
        significantDigits = 17;

    // Scientific text gives the rounded digits and the exponent; the fixed form is built
    // from them so that no exponent ever reaches the user.
    char buf[64];
    // Example: 1234.5 with 15 digits: "%.14e" gives "1.23450000000000e+03", which yields digits
    // "123450000000000" and exponent 3.
    std::snprintf(buf, sizeof buf, "%.*e", significantDigits - 1, value);
    if (std::isinf(std::strtod(buf, nullptr))) {
        // Near the largest double the rounded digits lie beyond it (1.79769313486232e308):
        // such a text would never read back. Its digits are cut towards zero instead.
        char exact[64];
        std::snprintf(exact, sizeof exact, "%.16e", value);
        const std::string_view whole(exact);
        const std::size_t point = whole.find('.');
        const std::size_t e = whole.find('e');
        // The output keeps the sign, the first digit, the point and significantDigits-1 more
        // digits, then the exponent part from 'e' on. The digits are cut, not rounded.
        std::snprintf(buf, sizeof buf, "%.*s%.*s", int(point + std::size_t(significantDigits)), exact,
                      int(whole.size() - e), exact + e);
    }
    const char *p = buf;
    bool negative = false;
    if (*p == '-') {
        negative = true;
        ++p;
    }
    QString digits;
    // The sign was consumed above, and the point is skipped, so only digits up to 'e' are
    // collected.
    while (*p && *p != 'e') {
        if (*p >= '0' && *p <= '9')
            digits.append(QLatin1Char(*p));
        ++p;
    }
    int exponent = 0;
    if (*p == 'e')
        exponent = std::atoi(p + 1);
    // Trailing zeros are dropped: "123450000000000" becomes "12345".
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    if (digits == QLatin1String("0"))
        return QStringLiteral("0");

    QString out;
    if (exponent >= 0) {
        const int intLen = exponent + 1;
        // Example: digits "12345" with exponent 3 give intLen 4, so the result is "1234,5". Digits
        // "12" with exponent 3 are padded to "1200".
        if (digits.size() <= intLen) {
            out = digits + QString(intLen - digits.size(), QLatin1Char('0'));
        } else {
            out = digits.left(intLen) + QLatin1Char(',') + digits.mid(intLen);
        }
    } else {
        // Example: 0.005 has digits "5" and exponent -3, so the result is "0," plus two zeros plus
        // "5", that is "0,005".
        out = QStringLiteral("0,") + QString(-exponent - 1, QLatin1Char('0')) + digits;
    }
    if (negative)
        out.prepend(QLatin1Char('-'));
    return out;
}

QString formatSingle(float value)
{
    return formatNumber(static_cast<double>(value), 7);
}

static std::optional<double> parseNumber(QStringView text, bool allowPoint)
{
    // The length is checked before trimming, so surrounding blanks count toward the limit.
    if (text.size() > maxNumberCharacters)
        return std::nullopt;
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    QByteArray ascii;
    ascii.reserve(text.size());
    qsizetype i = 0;
    // Only one leading sign is taken; a sign anywhere else fails in the loop.
    if (text[0] == QLatin1Char('-') || text[0] == QLatin1Char('+')) {
        ascii.append(static_cast<char>(text[0].unicode()));
        ++i;
    }
    bool seenDigit = false;
    bool seenSeparator = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            seenDigit = true;
            ascii.append(static_cast<char>(c.unicode()));
        } else if ((c == QLatin1Char(',') || (allowPoint && c == QLatin1Char('.'))) && !seenSeparator) {
            seenSeparator = true;
            ascii.append('.');
        } else {
            return std::nullopt;
        }
    }
    // A lone sign or separator has no digit and gives no value.
    if (!seenDigit)
        return std::nullopt;
    bool ok = false;
    const double v = QString::fromLatin1(ascii).toDouble(&ok);
    // A value too large for a double is refused rather than returned as infinity.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<double> parseUserNumber(QStringView text)
{
    return parseNumber(text, false);
}

std::optional<double> parseFileNumber(QStringView text)
{
    return parseNumber(text, true);
}

double leadingNumber(QStringView text)
{
    // Scans an optional sign, ASCII digits and the first comma, and stops at anything else.
    // lastGood ends after the last digit, so "10,5 labels" reads 10.5, "10, x" reads 10, and "abc"
    // or a lone "-" reads 0.
    text = text.trimmed();
    qsizetype end = 0;
    if (end < text.size() && (text[end] == QLatin1Char('-') || text[end] == QLatin1Char('+')))
        ++end;
    bool seenSeparator = false;
    qsizetype lastGood = 0;
    for (qsizetype i = end; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isDigit() && c.unicode() < 128) {
            lastGood = i + 1;
        } else if (c == QLatin1Char(',') && !seenSeparator) {
            seenSeparator = true;
        } else {
            break;
        }
    }
    if (lastGood == 0)
        return 0.0;
    // value_or also turns an over-long digit run, which parseUserNumber refuses, into 0.
    return parseUserNumber(text.left(lastGood)).value_or(0.0);
}

double roundHalfEven(double value)
{
    if (!std::isfinite(value))
        return value;
    // Rounding is based on the floor. 2.5 gives 2 and 3.5 gives 4. For -2.5 the floor is -3,
    // fmod(-3, 2) is -1 and so not even, and the result is -2.
    const double lower = std::floor(value);
    const double diff = value - lower;
    if (diff < 0.5)
        return lower;
    if (diff > 0.5)
        return lower + 1.0;
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

std::optional<std::int32_t> toInt32(QStringView text)
{
    const auto v = parseUserNumber(text);
    if (!v)
        return std::nullopt;
    const double r = roundHalfEven(*v);
    // The range is checked after rounding. 2147483647.4 gives 2147483647, but 2147483647.5 rounds
    // to the even 2147483648 and is refused.
    if (r < static_cast<double>(std::numeric_limits<std::int32_t>::min())
        || r > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    return static_cast<std::int32_t>(r);
}

std::optional<bool> parseFlag(QStringView text)
{
    text = text.trimmed();
    // Blanks are trimmed and case is ignored, so " TRUE " and "falso" are both read.
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
        || text.compare(QLatin1String("Verdadero"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0
        || text.compare(QLatin1String("Falso"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

QString formatFlag(bool value)
{
    // The English words are always the ones written.
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace numfmt
