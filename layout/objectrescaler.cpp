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
    float w = 1.0f, h = 1.0f;
    if (m_canvas) {
        w = m_canvas->scaleFactorWidth();
        h = m_canvas->scaleFactorHeight();
    }
    w = labelChangeFactor(w, labelFactorWidth);
    h = labelChangeFactor(h, labelFactorHeight);
    // Products of two single-precision numbers.
    pass(w, h, [](float value, double factor) {
        return static_cast<double>(value * static_cast<float>(factor));
    }, PassKind::Apply, change);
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
    // The double-precision factor times the single-precision value.
    pass(w, h, [](float value, double factor) { return factor * static_cast<double>(value); }, PassKind::Restore,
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

template<class Multiply>
void ObjectRescaler::pass(double w, double h, Multiply multiply, PassKind passKind, std::optional<LabelChange> change)
{
    // A restore gives back the values before the applied pass on the axes whose factor
    // undoes that pass's: the label the sheet replaced comes back, and the restore's factor
    // is the reciprocal of the pass's (within a few parts in ten million). A label typed
    // over the sheet, or a sheet chosen over a typed label, makes the factors differ and
    // every value is scaled.
    std::optional<AppliedPass> applied;
    if (passKind == PassKind::Restore)
        applied = std::exchange(m_applied, std::nullopt);
    else {
        AppliedPass fresh;
        fresh.w = w;
        fresh.h = h;
        m_applied = std::move(fresh);
    }
    auto undoes = [](double restore, double apply) { return std::abs(restore * apply - 1.0) < 1e-6; };
    const bool undoesWidth = applied && undoes(w, applied->w);
    const bool undoesHeight = applied && undoes(h, applied->h);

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

                // The object as the applied pass left it, if it is still the same object.
                const AppliedObject *was = nullptr;
                if (applied) {
                    const auto it = applied->objects[slot].find(index);
                    if (it != applied->objects[slot].end() && it->second.addition == addition
                        && it->second.after.size() == fields.size())
                        was = &it->second;
                }
                AppliedObject *record = nullptr;
                if (passKind == PassKind::Apply) {
                    // An index listed twice is scaled twice; its values before are the first's.
                    auto [it, fresh] = m_applied->objects[slot].try_emplace(index);
                    if (fresh) {
                        it->second.addition = addition;
                        it->second.before = valuesBefore;
                    }
                    record = &it->second;
                }

                for (size_t n = 0; n < fields.size(); ++n) {
                    const ScaledField &f = fields[n];
                    const double factor = f.heightAxis ? h : w;
                    const bool givesBack = was && (f.heightAxis ? undoesHeight : undoesWidth)
                                           && f.value() == was->after[n];
                    if (f.twips) {
                        const float value = *f.twips;
                        *f.twips = givesBack ? static_cast<float>(was->before[n])
                                             : scaledSingle(value, multiply(value, factor));
                    } else {
                        *f.mils = givesBack ? static_cast<qint16>(was->before[n])
                                            : scaledBarLength(*f.mils, multiply(static_cast<float>(*f.mils), factor));
                    }
                }
                if (change)
                    keepOnLabel(kind, index, scaledFields(kind, index), valuesBefore, rectBefore, *change);
                if (record) {
                    record->after.clear();
                    for (const ScaledField &f : fields)
                        record->after.push_back(f.value());
                }
                m_label->notifyChanged(kind, index);
            }
        }
    }
    if (m_grips)
        m_grips->releaseControls();
}

namespace {

// A pixel of slack: the canvas measures its factors in whole pixels, so a design scaled in
// proportion may reach a few twips past the new label's exact side.
constexpr double kPixelSlackTwips = twipsPerPixel;

// Mils (thousandths of an inch) in a length of twips (1440 to the inch).
double milsOfTwips(double twips)
{
    return twips * 1000.0 / 1440.0;
}

} // namespace

void ObjectRescaler::keepOnLabel(ObjectKind kind, int index, const std::vector<ScaledField> &fields,
                                 const std::vector<double> &before, const QRectF &rectBefore, const LabelChange &change)
{
    const double labelWidth = change.newTwips.width(), labelHeight = change.newTwips.height();
    if (!m_label || !(labelWidth > 0) || !(labelHeight > 0) || !std::isfinite(labelWidth) || !std::isfinite(labelHeight))
        return;
    const QSizeF seen = change.seenTwips;

    // A size that grew past the new label stops at the label's side (or at what it was, when
    // it was larger than that already); its object then starts where it lies within.
    bool clamped[2] = {false, false}; // width axis, height axis
    for (size_t n = 0; n < fields.size(); ++n) {
        const ScaledField &f = fields[n];
        if (!f.size)
            continue;
        const double span = f.heightAxis ? labelHeight : labelWidth;
        const double limit = std::max(before[n], f.twips ? span : milsOfTwips(span));
        if (!(f.value() > limit + (f.twips ? kPixelSlackTwips : milsOfTwips(kPixelSlackTwips))))
            continue;
        if (f.twips) {
            *f.twips = static_cast<float>(limit);
            clamped[f.heightAxis ? 1 : 0] = true;
        } else {
            *f.mils = static_cast<qint16>(std::clamp(std::floor(limit), 1.0, 32767.0));
        }
    }
    if (kind == ObjectKind::Line) {
        // A line's size is the span between its ends: one that grew past the label is drawn
        // in again towards its first end, in the same direction.
        LineObject &l = *m_label->lineObject(index);
        auto keepSpan = [](float from, float &to, double wasSpan, double span) {
            const double now = std::abs(double(to) - double(from));
            const double limit = std::max(wasSpan, span);
            if (now > limit + kPixelSlackTwips) {
                to = static_cast<float>(double(from) + (double(to) >= double(from) ? limit : -limit));
                return true;
            }
            return false;
        };
        clamped[0] = keepSpan(l.X1, l.X2, std::abs(before[2] - before[0]), labelWidth);
        clamped[1] = keepSpan(l.Y1, l.Y2, std::abs(before[3] - before[1]), labelHeight);
    }
    if (clamped[0] || clamped[1]) {
        if (const auto box = m_label->objectRectTwips(kind, index)) {
            auto within = [](double start, double size, double span) {
                return std::clamp(start, 0.0, std::max(0.0, span - size)) - start;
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
