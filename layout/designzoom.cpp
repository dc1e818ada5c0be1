/*
 * Enlarges or shrinks the design canvas and the project's loaded objects by a factor kept as text,
 * multiplying on zoom in and dividing on zoom out. zoom() checks the enabled flag and the factor,
 * resizes the canvas, centres it in its container and refreshes the scroll ranges. It then scales
 * each kind's objects in place, from index 1 to the last loaded index, and notifies MainLabel of
 * each one. The two directions alternate: a successful zoom disables its own direction and enables
 * the other.
 */
#include "layout/designzoom.h"

#include "design/mainlabel.h"
#include "layout/layoutcanvas.h"
#include "platform/numberformat.h"

#include <cmath>

QString &DesignZoom::lastLoadedIndex(ObjectKind kind)
{
    return m_lastLoaded.at(static_cast<size_t>(kind));
}

const QString &DesignZoom::lastLoadedIndex(ObjectKind kind) const
{
    return m_lastLoaded.at(static_cast<size_t>(kind));
}

double DesignZoom::readFactor(const QString &text)
{
    QByteArray ascii;
    // Blanks are skipped anywhere. A sign counts only before any digit or point, only one point is
    // taken, and the first other character ends the number: " -1.5x" gives -1.5 and "1,5" gives 1.
    bool seenDigit = false, seenPoint = false, seenSign = false;
    for (QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t'))
            continue;
        if ((c == QLatin1Char('-') || c == QLatin1Char('+')) && !seenSign && !seenDigit && !seenPoint) {
            seenSign = true;
            ascii.append(static_cast<char>(c.unicode()));
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            seenDigit = true;
            ascii.append(static_cast<char>(c.unicode()));
        } else if (c == QLatin1Char('.') && !seenPoint) {
            seenPoint = true;
            ascii.append('.');
        } else {
            break;
        }
    }
    // Text with no digit, such as "", "." or "+", gives 0, which zoom refuses.
    if (!seenDigit)
        return 0.0;
    bool ok = false;
    const double v = QString::fromLatin1(ascii).toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

bool DesignZoom::zoomIn()
{
    return zoom(true);
}

bool DesignZoom::zoomOut()
{
    return zoom(false);
}

bool DesignZoom::zoom(bool in)
{
    if (in ? !m_inEnabled : !m_outEnabled)
        return false;
    // The factor starts as "0", so every zoom returns false here until a positive factor is
    // written.
    const double f = readFactor(designZoomFactor);
    if (!(f > 0) || !std::isfinite(f))
        return false;

    if (m_canvas) {
        const double h = m_canvas->heightTwips();
        const double w = m_canvas->widthTwips();
        // Example: with factor 2 and a canvas of 3000 × 6000 twips, zoom in asks for 6000 × 12000
        // and zoom out for 1500 × 3000.
        const float newH = static_cast<float>(in ? h * f : h / f);
        const float newW = static_cast<float>(in ? w * f : w / f);
        if (!std::isfinite(newH) || !std::isfinite(newW))
            return false;
        // Each assignment runs the canvas's own resize handling before the next step.
        m_canvas->setHeightTwips(newH);
        m_canvas->setWidthTwips(newW);
        const double ih = m_canvas->containerInnerHeightTwips();
        // The height is read back after it is set, so centring uses the size the canvas kept. An
        // inner height of 9000 with a canvas of 6000 gives a top of 1500, and a canvas taller than
        // its container gets a negative top.
        m_canvas->setTopTwips(static_cast<float>((ih - m_canvas->heightTwips()) / 2));
        const double iw = m_canvas->containerInnerWidthTwips();
        m_canvas->setLeftTwips(static_cast<float>((iw - m_canvas->widthTwips()) / 2));
        m_canvas->refreshScrollRanges(); // rezice
    }
    if (in)
        multiplyLoadedObjects(f);
    else
        divideLoadedObjects(f);
    // After zooming in, only zoom out is enabled, and the reverse after zooming out, so a second
    // click in the same direction is refused.
    m_inEnabled = !in;
    m_outEnabled = in;
    return true;
}

void DesignZoom::multiplyLoadedObjects(double f)
{
    scaleObjects(f, true);
}

void DesignZoom::divideLoadedObjects(double f)
{
    scaleObjects(f, false);
}

void DesignZoom::scaleObjects(double f, bool multiply)
{
    if (!m_label || !(f > 0) || !std::isfinite(f))
        return;
    // A result that overflows float leaves the old value in place.
    auto apply = [&](float &field) {
        const double v = multiply ? static_cast<double>(field) * f : static_cast<double>(field) / f;
        const float r = static_cast<float>(v);
        if (std::isfinite(r))
            field = r;
    };
    auto applyBar = [&](qint16 &mils) {
        const double v = multiply ? mils * f : mils / f;
        if (!std::isfinite(v))
            return;
        // Bar widths are rounded half to even and clamped to 1..32767: 3 divided by 2 is 1.5,
        // which gives 2, and 1 divided by 2 is 0.5, which rounds to 0 and is clamped to 1.
        double r = numfmt::roundHalfEven(v);
        mils = static_cast<qint16>(r < 1 ? 1 : (r > 32767 ? 32767 : r));
    };

    for (ObjectKind kind : allObjectKinds) {
        double last = numfmt::leadingNumber(lastLoadedIndex(kind));
        // A last index below 1, or one that reads as no number, skips the kind; larger values are
        // capped at maxObjectIndex.
        if (!(last >= 1))
            continue;
        const int upTo = last > maxObjectIndex ? maxObjectIndex : static_cast<int>(last);
        for (int i = 1; i <= upTo; ++i) {
            switch (kind) {
            case ObjectKind::Text:
                if (TextObject *o = m_label->textObject(i)) {
                    apply(o->Width), apply(o->Height), apply(o->Left), apply(o->Top);
                } else {
                    // This continue applies to the for loop, so a missing index also skips
                    // notifyChanged.
                    continue;
                }
                break;
            case ObjectKind::Barcode:
                if (BarcodeObject *o = m_label->barcodeObject(i)) {
                    apply(o->Width), apply(o->Height), apply(o->Left), apply(o->Top);
                    applyBar(o->barNarrowWidth);
                } else {
                    continue;
                }
                break;
            case ObjectKind::Picture:
                if (ImageObject *o = m_label->imageObject(i)) {
                    apply(o->Width), apply(o->Height), apply(o->Left), apply(o->Top);
                } else {
                    continue;
                }
                break;
            case ObjectKind::Shape:
                if (ShapeObject *o = m_label->shapeObject(i)) {
                    apply(o->Width), apply(o->Height), apply(o->Left), apply(o->Top);
                } else {
                    continue;
                }
                break;
            case ObjectKind::Line:
                if (LineObject *o = m_label->lineObject(i)) {
                    apply(o->X2), apply(o->X1), apply(o->Y1), apply(o->Y2);
                } else {
                    continue;
                }
                break;
            }
            // Reached only for objects that were scaled.
            m_label->notifyChanged(kind, i);
        }
    }
}
