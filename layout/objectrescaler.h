#pragma once
// Keeps the design in proportion when the catalogue changes the label size: every object
// of the main label is moved (text objects) or moved and resized (barcodes, pictures,
// shapes, lines) by a width and a height factor, from the label it was laid out on to the
// new one: the label of the last sheet chosen, or the label in force when the user last
// added, moved or resized that object. A size typed in the pane moves nothing by itself.
//
// RescaleObjectsToCanvas takes the canvas's scale factors right after the catalogue resized
// the canvas, over those of the label the objects were laid out on (single-precision
// products); RescaleObjectsByAppliedScale takes the factor texts the restore of the default
// sheet wrote (double-precision products). Passes alternate.
//
// Going back to a label the design lay on gives every object the very values it had there:
// a sheet chosen and chosen back, any number of times and through any other sheets, leaves no
// rounding behind (a narrow bar of 10 mils scaled to 3,6 is kept as 4, and 4 over 0,36 would
// come back as 11). For each value, the rescaler keeps the passes that scaled it and that no
// later pass has undone yet: each with its factor and the value before and after. When a
// pass's factor undoes the last of them, a value still as that pass left it takes its value
// before again. A value changed since (moved, resized, edited, zoomed), and every value of an
// object made since, is scaled by the factor, as the user's edit on the smaller or larger
// label.
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

class MainLabel;
class LayoutCanvas;
class GripControl;
enum class ObjectKind;

// A label objects were laid out on, as a pass scales from it: the canvas's factors at that
// label's size (as it would report them showing it) and its size in twips as the objects see
// it (with the zoom they carry).
struct LaidOutLabel {
    float factorWidth = 1.0f;
    float factorHeight = 1.0f;
    QSizeF twips;
};
using ObjectKey = std::pair<ObjectKind, int>;

// The labels a design's objects were laid out on: the design's (that of the last sheet
// applied or restored) and, for each object the user added, moved or resized on another label
// since, that label.
struct LaidOutLabels {
    LaidOutLabel design;
    std::map<ObjectKey, LaidOutLabel> objects;
};

// A label change as the design sees it, in the twips its objects are placed in (the canvas's,
// with whatever zoom is on it, which `zoom` gives): the label the user saw before the change,
// the new label, and the labels the objects were laid out on (a design label of no size: the
// label seen).
struct LabelChange {
    QSizeF seenTwips;
    QSizeF newTwips;
    LaidOutLabels laidOut;
    double zoom = 1.0;
};

// The factors the catalogue last scaled the design by (a sheet applied, or the default sheet
// restored), as texts in the program's number format: the width factor and the height
// factor, each "0" until a sheet is applied.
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
    // shown at); an object the change lists with a label of its own, over that label's.
    //
    // Given the label change, a pass also keeps the design on the new label, whatever the
    // factors: no size, bar length or line span grows past the new label beyond its
    // proportion to the label its object was laid out on (it stops at the larger of the
    // label's side and that proportion, and the object comes within the label on that axis),
    // and an object that lay on the label seen does not end wholly off the new one. A design
    // scaled in proportion is never touched by this, whatever its objects' sizes: a pixel of
    // each label is left as slack for the canvas's whole-pixel factors, and a value a restore
    // gives back as it was is left as it is.
    void RescaleObjectsToCanvas(float labelFactorWidth = 1.0f, float labelFactorHeight = 1.0f,
                                std::optional<LabelChange> change = std::nullopt);
    // By the applied sheet's factor texts (see setAppliedScaleSource); an object the change
    // lists with a label of its own, by the canvas's factor over that label's.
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
    // One pass that scaled one value and that no later pass has undone.
    struct ScaledStep {
        quint64 pass = 0;
        double factor = 1, before = 0, after = 0;
    };
    // The steps of each value of one object, the last on top.
    struct ObjectHistory {
        std::optional<quint64> addition; // which object it was (see MainLabel::additionNumber)
        std::vector<std::vector<ScaledStep>> fields;
    };
    using History = std::array<std::map<int, ObjectHistory>, 5>; // per kind, by index
    // `w` and `h` scale the objects laid out on the design's label; `ownFactors` gives them
    // for a label of an object's own.
    template<class Multiply>
    void pass(double w, double h, Multiply multiply, const std::function<std::pair<double, double>(const LaidOutLabel &)> &ownFactors,
              const std::optional<LabelChange> &change);
    std::vector<ScaledField> scaledFields(ObjectKind kind, int index) const;
    // What a pass does after scaling one object when it knows the label change: `laidOn` is
    // the label the object was laid out on, `givenBack` the values the pass gave back.
    void keepOnLabel(ObjectKind kind, int index, const std::vector<ScaledField> &fields, const std::vector<double> &before,
                     const std::vector<bool> &givenBack, const QRectF &rectBefore, const QSizeF &laidOn,
                     const LabelChange &change);

    MainLabel *m_label = nullptr;
    LayoutCanvas *m_canvas = nullptr;
    GripControl *m_grips = nullptr;
    std::function<AppliedSheetScale()> m_scaleSource;
    std::array<QString, 5> m_counts{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                    QStringLiteral("0"), QStringLiteral("0")};
    std::array<QStringList, 5> m_snapshots;
    History m_history;
    quint64 m_passes = 0;
};
