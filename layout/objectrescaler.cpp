#include "layout/objectrescaler.h"

#include "design/mainlabel.h"
#include "layout/layoutcanvas.h"
#include "platform/gripcontrol.h"
#include "platform/numberformat.h"
#include "platform/units.h"

#include <algorithm>

#include <cmath>
#include <utility>

namespace {

int kindSlot(ObjectKind kind)
{
    return static_cast<int>(kind);
}

// A position or size multiplied by a factor; a product that is not finite keeps the value.
float scaledSingle(float value, double product)
{
    const float result = static_cast<float>(product);
    return std::isfinite(result) ? result : value;
}

} // namespace

double ObjectRescaler::usableFactor(double factor)
{
    if (!std::isfinite(factor) || factor <= 0)
        return 1.0;
    return factor;
}

qint16 ObjectRescaler::scaledBarLength(qint16 mils, double product)
{
    // `product` is the bar length already multiplied by its factor.
    if (!std::isfinite(product))
        return mils;
    double r = numfmt::roundHalfEven(product);
    if (r < 1)
        r = 1;
    if (r > 32767)
        r = 32767;
    return static_cast<qint16>(r);
}

QString ObjectRescaler::objectCount(ObjectKind kind) const
{
    return m_counts.at(static_cast<size_t>(kindSlot(kind)));
}

const QStringList &ObjectRescaler::indexSnapshot(ObjectKind kind) const
{
    return m_snapshots.at(static_cast<size_t>(kindSlot(kind)));
}

float ObjectRescaler::labelChangeFactor(float canvasFactor, float labelFactor)
{
    return static_cast<float>(usableFactor(canvasFactor / labelFactor));
}

void ObjectRescaler::RescaleObjectsToCanvas(float labelFactorWidth, float labelFactorHeight,
                                            std::optional<LabelChange> change)
{
    float canvasWidth = 1.0f, canvasHeight = 1.0f;
    if (m_canvas) {
        canvasWidth = m_canvas->scaleFactorWidth();
        canvasHeight = m_canvas->scaleFactorHeight();
    }
    const float w = labelChangeFactor(canvasWidth, labelFactorWidth);
    const float h = labelChangeFactor(canvasHeight, labelFactorHeight);
    // Products of two single-precision numbers.
    pass(
        w, h,
        [](float value, double factor) { return static_cast<double>(value * static_cast<float>(factor)); },
        [canvasWidth, canvasHeight](const LaidOutLabel &own) {
            return std::pair<double, double>(labelChangeFactor(canvasWidth, own.factorWidth),
                                             labelChangeFactor(canvasHeight, own.factorHeight));
        },
        change);
}

void ObjectRescaler::RescaleObjectsByAppliedScale(std::optional<LabelChange> change)
{
    const AppliedSheetScale s = m_scaleSource ? m_scaleSource() : appliedSheetScale;
    RescaleObjectsByAppliedScale(s.widthFactor, s.heightFactor, change);
}

void ObjectRescaler::RescaleObjectsByAppliedScale(const QString &widthFactorText, const QString &heightFactorText,
                                                  std::optional<LabelChange> change)
{
    const double w = usableFactor(numfmt::parseFileNumber(widthFactorText).value_or(0.0));
    const double h = usableFactor(numfmt::parseFileNumber(heightFactorText).value_or(0.0));
    const double canvasWidth = m_canvas ? m_canvas->scaleFactorWidth() : 1.0;
    const double canvasHeight = m_canvas ? m_canvas->scaleFactorHeight() : 1.0;
    // The double-precision factor times the single-precision value.
    pass(
        w, h, [](float value, double factor) { return factor * static_cast<double>(value); },
        [canvasWidth, canvasHeight](const LaidOutLabel &own) {
            return std::pair<double, double>(usableFactor(canvasWidth / double(own.factorWidth)),
                                             usableFactor(canvasHeight / double(own.factorHeight)));
        },
        change);
}

std::vector<ObjectRescaler::ScaledField> ObjectRescaler::scaledFields(ObjectKind kind, int i) const
{
    // In the order the pass writes them; text objects are moved, not resized.
    auto size = [](float &width, float &height, float &left, float &top) {
        return std::vector<ScaledField>{
            {&width, nullptr, false, true}, {&height, nullptr, true, true}, {&left, nullptr, false}, {&top, nullptr, true}};
    };
    switch (kind) {
    case ObjectKind::Text: {
        TextObject &o = *m_label->textObject(i);
        return {{&o.Left, nullptr, false}, {&o.Top, nullptr, true}};
    }
    case ObjectKind::Barcode: {
        BarcodeObject &o = *m_label->barcodeObject(i);
        auto fields = size(o.Width, o.Height, o.Left, o.Top);
        fields.push_back({nullptr, &o.barHeight, true, true});
        fields.push_back({nullptr, &o.barNarrowWidth, false, true});
        return fields;
    }
    case ObjectKind::Picture: {
        ImageObject &o = *m_label->imageObject(i);
        return size(o.Width, o.Height, o.Left, o.Top);
    }
    case ObjectKind::Shape: {
        ShapeObject &o = *m_label->shapeObject(i);
        return size(o.Width, o.Height, o.Left, o.Top);
    }
    case ObjectKind::Line: {
        LineObject &o = *m_label->lineObject(i);
        return {{&o.X1, nullptr, false}, {&o.Y1, nullptr, true}, {&o.X2, nullptr, false}, {&o.Y2, nullptr, true}};
    }
    }
    return {};
}

namespace {

// A value's history reaches back this many passes at most.
constexpr size_t kStepsKept = 64;

bool undoes(double factor, double earlier)
{
    // The reciprocal within a few parts in ten million: a single-precision factor and the
    // restore's text of it.
    return std::abs(factor * earlier - 1.0) < 1e-6;
}

} // namespace

template<class Multiply>
void ObjectRescaler::pass(double w, double h, Multiply multiply,
                          const std::function<std::pair<double, double>(const LaidOutLabel &)> &ownFactors,
                          const std::optional<LabelChange> &change)
{
    const quint64 passNumber = ++m_passes;
    // Only the objects this pass walks keep their history.
    History history;

    if (m_label) {
        // Counts and snapshots first; the walks go over the snapshots.
        for (ObjectKind kind : allObjectKinds) {
            const QStringList &list = m_label->indexList(kind);
            m_counts[static_cast<size_t>(kindSlot(kind))] = QString::number(list.size());
        }
        for (ObjectKind kind : allObjectKinds)
            m_snapshots[static_cast<size_t>(kindSlot(kind))] = m_label->indexList(kind);

        for (ObjectKind kind : allObjectKinds) {
            const size_t slot = static_cast<size_t>(kindSlot(kind));
            // Text objects are always walked; other kinds only when they have entries.
            if (kind != ObjectKind::Text && m_counts[slot].toInt() == 0)
                continue;
            for (const QString &entry : m_snapshots[slot]) {
                const int index = MainLabel::entryIndex(entry);
                if (index < 1 || !m_label->hasObject(kind, index))
                    continue; // an entry without an object is passed over
                const std::vector<ScaledField> fields = scaledFields(kind, index);
                const std::optional<quint64> addition = m_label->additionNumber(kind, index);
                std::vector<double> valuesBefore;
                for (const ScaledField &f : fields)
                    valuesBefore.push_back(f.value());
                const QRectF rectBefore = m_label->objectRectTwips(kind, index).value_or(QRectF());

                // The label the object was laid out on, and the factors from it.
                const LaidOutLabel *own = nullptr;
                if (change) {
                    const auto it = change->laidOut.objects.find({kind, index});
                    if (it != change->laidOut.objects.end())
                        own = &it->second;
                }
                const auto [ow, oh] = own ? ownFactors(*own) : std::pair<double, double>(w, h);

                // The object's history, if it is still the same object.
                ObjectHistory &kept = history[slot][index];
                if (kept.fields.empty()) {
                    const auto it = m_history[slot].find(index);
                    if (it != m_history[slot].end() && it->second.addition == addition
                        && it->second.fields.size() == fields.size())
                        kept = std::move(it->second);
                    else
                        kept = ObjectHistory{addition, std::vector<std::vector<ScaledStep>>(fields.size())};
                }

                std::vector<bool> givenBack(fields.size(), false);
                for (size_t n = 0; n < fields.size(); ++n) {
                    const ScaledField &f = fields[n];
                    const double factor = f.heightAxis ? oh : ow;
                    std::vector<ScaledStep> &steps = kept.fields[n];
                    const bool again = !steps.empty() && steps.back().pass == passNumber;
                    // A value changed since the last pass no longer has that pass to undo.
                    if (!again && !steps.empty() && steps.back().after != f.value())
                        steps.clear();
                    givenBack[n] = !again && !steps.empty() && undoes(factor, steps.back().factor);
                    if (givenBack[n]) {
                        const double before = steps.back().before;
                        steps.pop_back();
                        if (f.twips)
                            *f.twips = static_cast<float>(before);
                        else
                            *f.mils = static_cast<qint16>(before);
                        continue;
                    }
                    // An index listed twice is scaled twice; its step keeps the value before
                    // the first.
                    if (!again)
                        steps.push_back({passNumber, factor, f.value(), 0});
                    if (f.twips) {
                        const float value = *f.twips;
                        *f.twips = scaledSingle(value, multiply(value, factor));
                    } else {
                        *f.mils = scaledBarLength(*f.mils, multiply(static_cast<float>(*f.mils), factor));
                    }
                }
                if (change) {
                    const QSizeF &design = change->laidOut.design.twips;
                    const QSizeF laidOn = own ? own->twips : design.isEmpty() ? change->seenTwips : design;
                    keepOnLabel(kind, index, scaledFields(kind, index), valuesBefore, givenBack, rectBefore, laidOn, *change);
                }
                for (size_t n = 0; n < fields.size(); ++n) {
                    std::vector<ScaledStep> &steps = kept.fields[n];
                    if (givenBack[n] || steps.empty() || steps.back().pass != passNumber)
                        continue;
                    steps.back().after = fields[n].value();
                    // A step that changed nothing has nothing to give back.
                    if (steps.back().after == steps.back().before)
                        steps.pop_back();
                    else if (steps.size() > kStepsKept)
                        steps.erase(steps.begin());
                }
                m_label->notifyChanged(kind, index);
            }
        }
    }
    m_history = std::move(history);
    if (m_grips)
        m_grips->releaseControls();
}

namespace {

// Mils (thousandths of an inch) in a length of twips (1440 to the inch).
double milsOfTwips(double twips)
{
    return twips * 1000.0 / 1440.0;
}

bool usableSide(double twips)
{
    return twips > 0 && std::isfinite(twips);
}

// How far a side may grow past what it would be in proportion: the canvas measures its factors
// in whole pixels, so a design scaled in proportion may differ from the exact proportion by
// up to a pixel of each label's side (at the zoom the sizes carry), and a pixel more.
struct Proportion {
    double ratio = 1;    // the new label's side over that of the label laid out on
    double relative = 0; // slack in parts of the size in proportion
    double pixel = twipsPerPixel;
};

Proportion proportionOf(double newSide, double laidSide, double zoom)
{
    Proportion p;
    p.pixel = twipsPerPixel * zoom;
    if (usableSide(laidSide)) {
        p.ratio = newSide / laidSide;
        p.relative = p.pixel / newSide + p.pixel / laidSide;
    } else {
        // No label to be in proportion to: a size keeps what it was.
        p.relative = p.pixel / newSide;
    }
    return p;
}

} // namespace

void ObjectRescaler::keepOnLabel(ObjectKind kind, int index, const std::vector<ScaledField> &fields,
                                 const std::vector<double> &before, const std::vector<bool> &givenBack,
                                 const QRectF &rectBefore, const QSizeF &laidOn, const LabelChange &change)
{
    const double labelWidth = change.newTwips.width(), labelHeight = change.newTwips.height();
    if (!m_label || !usableSide(labelWidth) || !usableSide(labelHeight))
        return;
    const QSizeF seen = change.seenTwips;
    const double zoom = change.zoom > 0 && std::isfinite(change.zoom) ? change.zoom : 1.0;
    const Proportion across = proportionOf(labelWidth, laidOn.width(), zoom);
    const Proportion down = proportionOf(labelHeight, laidOn.height(), zoom);

    // The largest a size of `wasSize` may become on an axis: the label's side, or the size in
    // proportion where that is larger; past it by more than the slack, it is cut back to it.
    auto keptSize = [](double now, double wasSize, double span, const Proportion &p, double unitsPerTwip) {
        const double limit = std::max(span * unitsPerTwip, wasSize * p.ratio);
        const double allowed = limit * (1 + p.relative) + p.pixel * unitsPerTwip;
        return now > allowed ? std::optional<double>(limit) : std::nullopt;
    };
    const double milsPerTwip = milsOfTwips(1.0);

    bool clamped[2] = {false, false}; // width axis, height axis
    for (size_t n = 0; n < fields.size(); ++n) {
        const ScaledField &f = fields[n];
        if (!f.size || givenBack[n])
            continue;
        const Proportion &p = f.heightAxis ? down : across;
        const double span = f.heightAxis ? labelHeight : labelWidth;
        const auto kept = keptSize(f.value(), before[n], span, p, f.twips ? 1.0 : milsPerTwip);
        if (!kept)
            continue;
        if (f.twips) {
            *f.twips = static_cast<float>(*kept);
            clamped[f.heightAxis ? 1 : 0] = true;
        } else {
            *f.mils = static_cast<qint16>(std::clamp(std::floor(*kept), 1.0, 32767.0));
        }
    }
    if (kind == ObjectKind::Line) {
        // A line's size is the span between its ends: one that grew past the label beyond its
        // proportion is drawn in again towards its first end, in the same direction.
        LineObject &l = *m_label->lineObject(index);
        auto keepSpan = [&](float from, float &to, double wasSpan, double span, const Proportion &p) {
            const auto kept = keptSize(std::abs(double(to) - double(from)), wasSpan, span, p, 1.0);
            if (!kept)
                return false;
            to = static_cast<float>(double(from) + (double(to) >= double(from) ? *kept : -*kept));
            return true;
        };
        // fields: X1, Y1, X2, Y2; an axis both of whose ends were given back is as it was.
        if (!(givenBack[0] && givenBack[2]))
            clamped[0] = keepSpan(l.X1, l.X2, std::abs(before[2] - before[0]), labelWidth, across);
        if (!(givenBack[1] && givenBack[3]))
            clamped[1] = keepSpan(l.Y1, l.Y2, std::abs(before[3] - before[1]), labelHeight, down);
    }
    if (clamped[0] || clamped[1]) {
        if (const auto box = m_label->objectRectTwips(kind, index)) {
            // Within the label on that axis; one larger than the label covers it.
            auto within = [](double start, double size, double span) {
                const double low = std::min(0.0, span - size), high = std::max(0.0, span - size);
                return std::clamp(start, low, high) - start;
            };
            const double dx = clamped[0] ? within(box->left(), box->width(), labelWidth) : 0.0;
            const double dy = clamped[1] ? within(box->top(), box->height(), labelHeight) : 0.0;
            if (dx != 0 || dy != 0)
                m_label->moveObjectEdgesTwips(kind, index, dx, dy, dx, dy);
        }
    }

    // What lay on the label the user saw stays on the new one.
    const QRectF r = rectBefore.normalized();
    const bool layOnSeen = r.left() < seen.width() && r.right() >= 0 && r.top() < seen.height() && r.bottom() >= 0;
    if (layOnSeen)
        m_label->bringOntoLabel(kind, index, labelWidth, labelHeight);
}
