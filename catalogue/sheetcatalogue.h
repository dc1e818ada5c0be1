#pragma once
// The built-in catalogue of commercial label-sheet references: 35 listed sheets and the
// default sheet "01278". Plain constant data and the little arithmetic that goes with it;
// nothing here touches a widget.
#include <QString>
#include <QStringView>
#include <array>
#include <span>

// How one margin of a sheet is set: centred in the space the labels and gaps leave on
// that axis, or fixed at a value in millimetres whatever space is left.
struct MarginRule {
    enum Kind { Centred, Fixed };
    Kind kind = Centred;
    double fixedMm = 0.0;

    static constexpr MarginRule centred() { return {Centred, 0.0}; }
    static constexpr MarginRule fixed(double mm) { return {Fixed, mm}; }
    bool isCentred() const { return kind == Centred; }
};

// Where one margin write of an application goes. A spinner write shows the value in
// its buddy edit and runs the spinner's reaction; an edit write runs the edit's
// reaction; a geometry write only stores the text.
enum class MarginWriteTarget {
    TopMarginEdit,     // text of the top-margin edit
    TopMarginSpinner,  // value of the top-margin spinner
    LeftMarginEdit,    // text of the left-margin edit
    LeftMarginSpinner, // value of the left-margin spinner
    TopMargin,      // `topMargin` of the sheet geometry
    LeftMargin,     // `leftMargin` of the sheet geometry
};

struct MarginWrite {
    MarginWriteTarget target = MarginWriteTarget::TopMargin;
    double mm = 0.0;
    bool centred = false; // the value is the centred margin c of that axis, not `mm`
};

// What a sheet with gaps between its labels does beyond an ordinary application: its
// own margin writes, how the gap reaches the gap edits, and the writes it repeats last.
struct GapSteps {
    MarginWrite topWrite;             // the spinner or edit write of the top-margin step
    MarginWrite leftWrite;            // likewise for the left margin
    bool horizontalGapAsNumber = false; // the gap goes into `horizontal` as the number 2.65, not the text "2,65"
    const char16_t *verticalEditText = nullptr; // text for the edit `vertical`; null: no vertical-gap step
    double verticalGapMm = 0.0;       // `verticalGap` written by the vertical-gap step
    std::array<MarginWrite, 3> closing{};
    int closingCount = 0;

    std::span<const MarginWrite> closingWrites() const { return {closing.data(), static_cast<size_t>(closingCount)}; }
};

struct SheetCatalogueEntry {
    const char16_t *reference;    // five digits, leading zeros kept
    const char16_t *listSizeText; // "38 x 21,2": width first, as the list shows it
    int labelCount;
    int rowCount;
    int columnCount;
    int labelWidth;               // tenths of a millimetre
    int labelHeight;              // tenths of a millimetre
    const char16_t *shownWidth;   // text the width edit receives
    const char16_t *shownHeight;  // text the height edit receives
    MarginRule topMarginRule;
    MarginRule leftMarginRule;
    double horizontalGap;         // millimetres
    double verticalGap;           // millimetres
    const char16_t *sheetPreviewPicture; // name of the sheet's preview picture
    const GapSteps *gapSteps = nullptr;  // only on sheets with gaps between labels
    bool setsCornerRadiusFirst = false;  // switches the canvas's rounded corners on before applying

    QString referenceText() const { return QString::fromUtf16(reference); }
    QString listSizeString() const { return QString::fromUtf16(listSizeText); }
    QString labelCountText() const { return QString::number(labelCount); }
    QString shownWidthText() const { return QString::fromUtf16(shownWidth); }
    QString shownHeightText() const { return QString::fromUtf16(shownHeight); }
    bool hasGaps() const { return horizontalGap != 0.0; }
    double labelWidthMm() const { return labelWidth / 10.0; }
    double labelHeightMm() const { return labelHeight / 10.0; }
};

// The table and its arithmetic.
class SheetCatalogue
{
public:
    static constexpr int sheetHeightTenthMm = 2970;
    static constexpr int sheetWidthTenthMm = 2100;
    static constexpr double twipsPerMillimetre = 56.6929133858158;
    static constexpr int listedCount = 35;

    // The 35 listed sheets in list order ("01283" first, "02420" last).
    static std::span<const SheetCatalogueEntry> listedEntries();
    // All 36: the listed ones, then the default sheet.
    static std::span<const SheetCatalogueEntry> allEntries();
    // The default sheet "01278": 5 x 2 labels of 105 x 57 mm.
    static const SheetCatalogueEntry &defaultSheet();

    // The entry whose reference equals the text exactly (no trimming, no numeric reading);
    // null when there is none.
    static const SheetCatalogueEntry *findEntry(QStringView reference);

    // Margin in millimetres that centres the labels and the gaps between them on the sheet.
    static double centredTopMargin(const SheetCatalogueEntry &entry);
    static double centredLeftMargin(const SheetCatalogueEntry &entry);
    // The margins that hold once the entry has been applied (its rules, centred values
    // computed with its gaps).
    static double finalTopMargin(const SheetCatalogueEntry &entry);
    static double finalLeftMargin(const SheetCatalogueEntry &entry);

    // A length in tenths of a millimetre as millimetres with a decimal comma, no trailing zeros.
    static QString millimetreText(int tenthMm);

    // A canvas side in twips: millimetres times twipsPerMillimetre, rounded once to single precision.
    static float canvasTwips(double millimetres);
    static float canvasHeightTwips(const SheetCatalogueEntry &entry);
    static float canvasWidthTwips(const SheetCatalogueEntry &entry);
};
