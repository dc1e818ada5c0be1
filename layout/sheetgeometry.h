#pragma once
// The one description of the label sheet: an A4 portrait sheet, the rows and columns of
// labels on it, the size of one label, margins, gaps and the figures derived from them.
//
// Every field is a text in the program's number format (decimal comma, up to 15
// significant digits), because the project files store exactly these texts and every
// writer and reader uses them as they stand. Lengths of the sheet and the label are in
// tenths of a millimetre; margins and gaps in millimetres.
//
// The two margin limits are settings of the margin spinners of the layout pane, and the
// applied sheet's count, reference and size are captions of that pane (LayoutPane).
#include "design/labelobjects.h" // the shortest and longest label sides

#include <QString>
#include <optional>

// 1440 twips per inch over 25.4 mm per inch, as the program has always used it: the double
// closest to 56.6929133858158 (a little below the exact quotient).
inline constexpr double twipsPerMillimetre = 56.6929133858158;

class SheetGeometry
{
public:
    QString sheetHeight = QStringLiteral("2970"); // fixed
    QString sheetWidth = QStringLiteral("2100");  // fixed
    QString rowCount = QStringLiteral("13");
    QString columnCount = QStringLiteral("5");
    QString labelHeight = QStringLiteral("21");
    QString labelWidth = QStringLiteral("38");
    QString blockHeight = QStringLiteral("0");
    QString blockWidth = QStringLiteral("0");
    QString freeHeight = QStringLiteral("0");
    QString freeWidth = QStringLiteral("0");
    QString freeHeightAfterGaps = QStringLiteral("0");
    QString freeWidthAfterGaps = QStringLiteral("0");
    QString topMargin = QStringLiteral("0");
    QString leftMargin = QStringLiteral("0");
    QString horizontalGap = QStringLiteral("0");
    QString verticalGap = QStringLiteral("0");

    // number(t): the text read in the program's number format; no value when it is not a
    // number (empty, letters, a lone "-" or ",", a period).
    static std::optional<double> number(const QString &text);
    // text(x): shortest text of up to 15 significant digits, decimal comma.
    static QString text(double value);
    // single(x): rounded once to single precision.
    static float single(double value) { return static_cast<float>(value); }

    // A side of the design canvas for a label side in millimetres.
    static float canvasSideTwips(double millimetres) { return single(millimetres * twipsPerMillimetre); }
};

// The figures derived for one side of the sheet (height or width): the block of `count`
// labels, the space it leaves and the margin that centres it. The margin centres the block
// the print lays down, the gaps between its labels included, so that a size, a gap or a
// count typed in any order leads to the same margin.
struct SheetSide {
    QString labelSize;    // tenths of mm
    QString blockSize;    // count x label size (the labels alone)
    QString freeSize;     // sheet side - block
    double freeAfterGaps; // tenths of mm: the free size less the gaps between the labels
    double centredMargin; // mm: freeAfterGaps / 10 / 2
    double marginLimit;   // mm: freeSize / 10, the margin spinner's upper limit
};

// From the label side as the pane shows it (mm), the count as the geometry holds it, the
// sheet side and the gap between two labels (mm); no value when one of the texts is not a
// number or a derived figure would overflow.
std::optional<SheetSide> deriveSheetSide(const QString &labelMillimetres, const QString &count,
                                         const QString &sheetSide, const QString &gapMillimetres = QStringLiteral("0"));
// The same from the label side the geometry holds (tenths of mm), for a count or a gap that
// changes under a label size typed before it.
std::optional<SheetSide> deriveSheetBlock(const QString &labelTenths, const QString &count, const QString &sheetSide,
                                          const QString &gapMillimetres);

// Free space after the gaps between `count` labels (tenths of mm) and the margin that
// centres the block with its gaps (mm); no value when a text is not a number or the free
// space would overflow.
struct GapResult {
    double freeAfterGaps;
    double centredMargin;
};
std::optional<GapResult> deriveGap(const QString &gapMillimetres, const QString &count, const QString &freeSize);

// Where the labels of one sheet stand on the A4 page, as the print lays them down: the
// top margin, then each row one label height and one vertical gap below the one before;
// the left margin, then each column one label width and one horizontal gap right of the
// one before. Positions and sides are whole tenths of a millimetre, rounded half to even as
// the print rounds them; a text that is not a number counts as 0, as the print counts it.
enum class LabelsOnPage {
    Fit,        // every label lies wholly on the page
    OffThePage, // at least one label lies wholly or partly off it
    None,       // the sheet has no label: no row or no column
};
LabelsOnPage labelsOnPage(const SheetGeometry &geometry);

// The rows or columns of a sheet as the print counts them: the whole part of the number,
// none (0) for a text that is no number, a count below 1 or one of 100000 or more.
int printedCount(const QString &count);
