#pragma once
// Numbers as this program shows and keeps them: decimal comma, no digit grouping,
// the shortest text of up to 15 significant digits (7 for single precision), never
// an exponent, whatever the system locale says. Rounding to whole numbers is half to even.
#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace numfmt {

// The longest text that the readers below take for a number. No number this program
// writes is longer: formatNumber of the smallest double is a sign, "0,", 323 zeros and up
// to 17 digits (343 characters), of the largest a sign and 309 digits. A longer text (a
// field of a damaged file padded with millions of digits) is no number, refused before
// any of it is converted.
inline constexpr qsizetype maxNumberCharacters = 400;

// Text of a double: shortest form with at most `significantDigits` digits, decimal comma.
QString formatNumber(double value, int significantDigits = 15);
// Text of a single-precision value (7 significant digits).
QString formatSingle(float value);

// Reads a number typed by the user: optional sign, digits, at most one decimal comma.
// Surrounding blanks are allowed. A period, letters, an empty text, a lone "-" or ",",
// or a text longer than maxNumberCharacters give no value.
std::optional<double> parseUserNumber(QStringView text);

// Reads a number from a file: like parseUserNumber but a decimal point is accepted too,
// so files of the older program (decimal comma) and ours read alike.
std::optional<double> parseFileNumber(QStringView text);

// The number a text begins with (0 when it begins with none), like a lenient reader
// of captions such as "10" or "10 labels".
double leadingNumber(QStringView text);

// Nearest whole number, halves to the even neighbour.
double roundHalfEven(double value);

// The text as a 32-bit whole number, rounded half to even; no value when the text is
// not a number or the result does not fit 32 bits.
std::optional<std::int32_t> toInt32(QStringView text);

// Reads "True"/"False" and the older program's "Verdadero"/"Falso", in any case.
std::optional<bool> parseFlag(QStringView text);
QString formatFlag(bool value);

} // namespace numfmt
