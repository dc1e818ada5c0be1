#include "layout/objectrescaler.h"

#include "design/mainlabel.h"
#include "layout/layoutcanvas.h"
#include "platform/gripcontrol.h"
#include "platform/numberformat.h"

#include <cmath>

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

void ObjectRescaler::RescaleObjectsToCanvas()
{
    float w = 1.0f, h = 1.0f;
    if (m_canvas) {
        w = m_canvas->scaleFactorWidth();
        h = m_canvas->scaleFactorHeight();
    }
    w = static_cast<float>(usableFactor(w));
    h = static_cast<float>(usableFactor(h));
    // Products of two single-precision numbers.
    pass(w, h, [](float value, double factor) {
        return static_cast<double>(value * static_cast<float>(factor));
    });
}

void ObjectRescaler::RescaleObjectsByAppliedScale()
{
    const AppliedSheetScale s = m_scaleSource ? m_scaleSource() : appliedSheetScale;
    RescaleObjectsByAppliedScale(s.widthFactor, s.heightFactor);
}

void ObjectRescaler::RescaleObjectsByAppliedScale(const QString &widthFactorText, const QString &heightFactorText)
{
    const double w = usableFactor(numfmt::parseFileNumber(widthFactorText).value_or(0.0));
    const double h = usableFactor(numfmt::parseFileNumber(heightFactorText).value_or(0.0));
    // The double-precision factor times the single-precision value.
    pass(w, h, [](float value, double factor) { return factor * static_cast<double>(value); });
}

template<class Multiply> void ObjectRescaler::pass(double w, double h, Multiply multiply)
{
    if (m_label) {
        // Counts and snapshots first; the walks go over the snapshots.
        for (ObjectKind kind : allObjectKinds) {
            const QStringList &list = m_label->indexList(kind);
            m_counts[static_cast<size_t>(kindSlot(kind))] = QString::number(list.size());
        }
        for (ObjectKind kind : allObjectKinds)
            m_snapshots[static_cast<size_t>(kindSlot(kind))] = m_label->indexList(kind);

        auto scale = [&](float &field, double factor) { field = scaledSingle(field, multiply(field, factor)); };
        auto bar = [&](qint16 &mils, double factor) {
            mils = scaledBarLength(mils, multiply(static_cast<float>(mils), factor));
        };
        auto walk = [&](ObjectKind kind, auto edit) {
            const size_t slot = static_cast<size_t>(kindSlot(kind));
            // Text objects are always walked; other kinds only when they have entries.
            if (kind != ObjectKind::Text && m_counts[slot].toInt() == 0)
                return;
            for (const QString &entry : m_snapshots[slot]) {
                const int index = MainLabel::entryIndex(entry);
                if (index < 1 || !m_label->hasObject(kind, index))
                    continue; // an entry without an object is passed over
                edit(index);
                m_label->notifyChanged(kind, index);
            }
        };

        walk(ObjectKind::Text, [&](int i) {
            TextObject &o = *m_label->textObject(i);
            scale(o.Left, w);
            scale(o.Top, h);
        });
        walk(ObjectKind::Barcode, [&](int i) {
            BarcodeObject &o = *m_label->barcodeObject(i);
            scale(o.Width, w);
            scale(o.Height, h);
            scale(o.Left, w);
            scale(o.Top, h);
            bar(o.barHeight, h);
            bar(o.barNarrowWidth, w);
        });
        walk(ObjectKind::Picture, [&](int i) {
            ImageObject &o = *m_label->imageObject(i);
            scale(o.Width, w);
            scale(o.Height, h);
            scale(o.Left, w);
            scale(o.Top, h);
        });
        walk(ObjectKind::Shape, [&](int i) {
            ShapeObject &o = *m_label->shapeObject(i);
            scale(o.Width, w);
            scale(o.Height, h);
            scale(o.Left, w);
            scale(o.Top, h);
        });
        walk(ObjectKind::Line, [&](int i) {
            LineObject &o = *m_label->lineObject(i);
            scale(o.X1, w);
            scale(o.Y1, h);
            scale(o.X2, w);
            scale(o.Y2, h);
        });
    }
    if (m_grips)
        m_grips->releaseControls();
}
