#pragma once
// Keeps the design in proportion when the catalogue changes the label size: every object
// of the main label is moved (text objects) or moved and resized (barcodes, pictures,
// shapes, lines) by a width and a height factor, from the label in force before the
// change to the new one. The label in force is the one the layout pane holds, typed there
// or set by the last sheet chosen; a size typed in the pane moves nothing by itself.
//
// RescaleObjectsToCanvas takes the canvas's scale factors right after the catalogue resized
// the canvas, over those of the label in force before it (single-precision products);
// RescaleObjectsByAppliedScale takes the factor texts the restore of the default sheet
// wrote (double-precision products). Passes alternate.
//
// Going back to the label a sheet replaced gives every object the very values it had: a
// sheet chosen and chosen back, any number of times, leaves no rounding behind (a narrow
// bar of 10 mils scaled to 3,6 is kept as 4, and 4 over 0,36 would come back as 11). RescaleObjectsToCanvas keeps, for each
// value it scales, the value before and the value after; when the restore's factor undoes
// that pass's, a value still as the pass left it takes its value before again. A value
// changed while the sheet was applied (moved, resized, edited, zoomed), and every value of
// an object made while it was applied, is scaled by the restore's factor, as the user's
// edit on the smaller or larger label.
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class MainLabel;
class LayoutCanvas;
class GripControl;
enum class ObjectKind;

// The factors the catalogue last scaled the design by (a sheet applied, or the default sheet
// restored), as texts in the program's number format: the width factor and the height
// factor, each "0" until a sheet is applied.
// A label change as the design sees it, in the twips its objects are placed in (the canvas's,
// with whatever zoom is on it): the label the user saw before the change, and the new label.
struct LabelChange {
    QSizeF seenTwips;
    QSizeF newTwips;
};

struct AppliedSheetScale {
    QString widthFactor = QStringLiteral("0");
    QString heightFactor = QStringLiteral("0");
};

class ObjectRescaler
{
public:
    void setMainLabel(MainLabel *label) { m_label = label; }
    void setCanvas(LayoutCanvas *canvas) { m_canvas = canvas; }
    // The grips are released at the end of every pass.
    void setGripControl(GripControl *grips) { m_grips = grips; }

    // Where RescaleObjectsByAppliedScale() reads the applied sheet's factor texts; by default
    // the `appliedSheetScale` member below. The catalogue pane, which keeps the texts, may
    // point it at its own holders.
    void setAppliedScaleSource(std::function<AppliedSheetScale()> source) { m_scaleSource = std::move(source); }
    AppliedSheetScale appliedSheetScale;

    // By the canvas's ScaleFactorWidth and ScaleFactorHeight, as they stand, over the factors
    // the canvas had for the label the design was laid out on (1 and 1: the size it was
    // shown at).
    //
    // Given the label change, a pass also keeps the design on the new label, whatever the
    // factors: no size and no bar length grows past it (a side that grows past it stops
    // there, and the object comes within it on that axis), and an object that lay on the
    // label seen does not end wholly off the new one. A design scaled in proportion is never
    // touched by this: a pixel's slack is left for the canvas's whole-pixel factors.
    void RescaleObjectsToCanvas(float labelFactorWidth = 1.0f, float labelFactorHeight = 1.0f,
                                std::optional<LabelChange> change = std::nullopt);
    // By the applied sheet's factor texts (see setAppliedScaleSource).
    void RescaleObjectsByAppliedScale(std::optional<LabelChange> change = std::nullopt);
    // The same with the texts given.
    void RescaleObjectsByAppliedScale(const QString &widthFactorText, const QString &heightFactorText,
                                      std::optional<LabelChange> change = std::nullopt);

    // Per kind the number of index-list entries at the last pass, as decimal text ("0" at
    // start).
    QString objectCount(ObjectKind kind) const;
    // Per kind the copy of its index list that the last pass walked.
    const QStringList &indexSnapshot(ObjectKind kind) const;

    // A factor as the pass uses it: 0, a text that is not a number, or anything not
    // finite scales that axis by 1.
    static double usableFactor(double factor);
    // The factor of one axis from the label in force to the canvas now: the canvas's factor
    // over the label's, in single precision, usable as above.
    static float labelChangeFactor(float canvasFactor, float labelFactor);
    // A bar length after scaling: nearest whole number, halves to even, within 1..32767.
    static qint16 scaledBarLength(qint16 mils, double factor);

private:
    // One value a pass scales: a position or size in twips, or a bar length in mils; on
    // the width axis or the height axis.
    struct ScaledField {
        float *twips = nullptr;
        qint16 *mils = nullptr;
        bool heightAxis = false;
        // A width or a height (of the object, or a bar length), not a place.
        bool size = false;
        double value() const { return twips ? double(*twips) : double(*mils); }
    };
    // What the last RescaleObjectsToCanvas did to one object: its values before and after.
    struct AppliedObject {
        std::optional<quint64> addition; // which object it was (see MainLabel::additionNumber)
        std::vector<double> before, after;
    };
    struct AppliedPass {
        double w = 1, h = 1;
        std::array<std::map<int, AppliedObject>, 5> objects; // per kind, by index
    };
    enum class PassKind { Apply, Restore };
    template<class Multiply>
    void pass(double w, double h, Multiply multiply, PassKind kind, std::optional<LabelChange> change);
    std::vector<ScaledField> scaledFields(ObjectKind kind, int index) const;
    // What a pass does after scaling one object when it knows the label change.
    void keepOnLabel(ObjectKind kind, int index, const std::vector<ScaledField> &fields,
                      const std::vector<double> &before, const QRectF &rectBefore, const LabelChange &change);

    MainLabel *m_label = nullptr;
    LayoutCanvas *m_canvas = nullptr;
    GripControl *m_grips = nullptr;
    std::function<AppliedSheetScale()> m_scaleSource;
    std::array<QString, 5> m_counts{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                    QStringLiteral("0"), QStringLiteral("0")};
    std::array<QStringList, 5> m_snapshots;
    std::optional<AppliedPass> m_applied;
};
