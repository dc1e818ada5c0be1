/*
 * Gives the catalogue code a pane and a layout that record what they are told. FakePane keeps the
 * search text, the two applied-scale texts, the list state and the preview. FakeLayout keeps the
 * spins, edits and geometry texts, the canvas size and the scale factors. Each public setter logs
 * one line and then runs a reaction at once. A reaction derives the block, the free space and the
 * centring margin, resizes and centres the canvas, and reruns the fit test. A depth counter keeps
 * those inner writes out of the log. The constructor seeds the default sheet with logging off, so
 * the log holds only the writes that come afterwards.
 */
#pragma once
// A stand-in for the layout pane, the sheet geometry, the canvas and the object rescaler
// that behaves as they are meant to (each write runs its reaction at once) and records
// every write the catalogue makes, so tests check both the order of the writes and the
// geometry they leave.
#include "catalogue/catalogueports.h"
#include "catalogue/sheetcatalogue.h"
#include "layout/objectrescaler.h"
#include "layout/sheetgeometry.h"
#include "platform/numberformat.h"

#include <QMap>
#include <QStringList>
#include <cmath>
#include <vector>

// The rescaler scales barHeight by the height factor and rounds it half to even, so it stays a
// whole number.
struct FakeObject {
    float left, top, width, height; // a picture or shape object, twips
    int barHeight = 0;              // a barcode's whole-number bar height
};

class FakePane : public CataloguePanePort
{
public:
    explicit FakePane(QStringList *log) : log(log) {}
    // The default search text matches the sheetReference that the FakeLayout constructor seeds.
    QString search = QStringLiteral("01278");
    QString text3 = QStringLiteral("0"), text4 = QStringLiteral("0");
    bool collapsed = false;
    QString preview;
    QStringList *log;

    QString searchText() const override { return search; }
    // The Width axis maps to text4 and any other axis maps to text3, which matches the Text4 and
    // Text3 names in the log.
    QString appliedScaleText(ScaleAxis axis) const override { return axis == ScaleAxis::Width ? text4 : text3; }
    void setAppliedScaleText(ScaleAxis axis, const QString &text) override
    {
        (axis == ScaleAxis::Width ? text4 : text3) = text;
        log->append((axis == ScaleAxis::Width ? QStringLiteral("Text4 = ") : QStringLiteral("Text3 = ")) + text);
    }
    void collapseToDefaultRow() override { collapsed = true; log->append(QStringLiteral("list collapsed")); }
    void refillFullList() override { collapsed = false; log->append(QStringLiteral("list refilled")); }
    // Only the entry's reference text is kept, and it is also written to the log.
    void showSheetPreview(const SheetCatalogueEntry &e) override
    {
        preview = e.referenceText();
        log->append(QStringLiteral("preview ") + preview);
    }
};

class FakeLayout : public SheetLayoutPort
{
public:
    // These container sizes in twips are what centre() subtracts the canvas from.
    static constexpr float containerHeight = 9000, containerWidth = 12000;

    // The spins run up to 100, with a minimum of 0 for the two counts and -100 for the rest. The
    // recorded inner pixel sizes are taken before any reaction runs, so every later factor is a
    // ratio to this default 57 by 105 mm canvas.
    FakeLayout(QStringList *log, CataloguePanePort *pane) : log(log), pane(pane)
    {
        geo[GeometryField::sheetHeight] = QStringLiteral("2970");
        geo[GeometryField::sheetWidth] = QStringLiteral("2100");
        for (int s = 0; s < 8; ++s) // rows and columns start at 0, the lengths at -100
            spins[s] = Spin{0, s <= int(LayoutSpin::ColumnCount) ? 0.0 : -100.0, 100};
        for (int e = 0; e < 8; ++e)
            edits[e] = QStringLiteral("0");
        // The start-up's default sheet, put in as the start-up does (no logging).
        recording = false;
        canvasH = SheetCatalogue::canvasTwips(57);
        canvasW = SheetCatalogue::canvasTwips(105);
        recordedInnerH = innerPixels(canvasH);
        recordedInnerW = innerPixels(canvasW);
        // Rows and columns are set first because the label-size reactions read them to derive the
        // block.
        setSpinValue(LayoutSpin::RowCount, 5);
        setSpinValue(LayoutSpin::ColumnCount, 2);
        // As an example, height 57 becomes labelHeight 570, and with 5 rows the block is 2850 and
        // the free height is 2970 - 2850 = 120. With the gap still unset, the margin is 120/10/2 =
        // 6, the same value the next spin write sets.
        setEditText(LayoutEdit::LabelHeight, QStringLiteral("57"));
        setEditText(LayoutEdit::LabelWidth, QStringLiteral("105"));
        setSpinValue(LayoutSpin::TopMargin, 6);
        geo[GeometryField::leftMargin] = QStringLiteral("0");
        geo[GeometryField::horizontalGap] = geo[GeometryField::verticalGap] = QStringLiteral("0");
        geo[GeometryField::sheetReference] = QStringLiteral("01278");
        geo[GeometryField::labelCount] = QStringLiteral("10");
        // The seeded 570 by 1050 label becomes the label the design lies on.
        takeDesignLabel();
        recording = true;
    }

    // ---- the port ----
    void setSpinValue(LayoutSpin spin, double value) override
    {
        note(QStringLiteral("%1 = %2").arg(spinName(spin)).arg(numfmt::formatNumber(value)));
        Spin &s = spins[int(spin)];
        s.value = value;
        editWrite(editOf(spin), numfmt::formatNumber(value)); // the buddy shows the value
        spinReaction(spin);
    }
    double spinValue(LayoutSpin spin) const override { return spins[int(spin)].value; }
    // The limit is only stored and logged; setSpinValue does not compare values with it.
    void setSpinUpperLimit(LayoutSpin spin, double limit) override
    {
        note(QStringLiteral("%1 limit = %2").arg(spinName(spin)).arg(numfmt::formatNumber(limit)));
        spins[int(spin)].max = limit;
    }
    // If the text is unchanged, the write is logged but runs no reaction.
    void setEditText(LayoutEdit edit, const QString &text) override
    {
        note(QStringLiteral("%1 = %2").arg(editName(edit), text));
        editWrite(edit, text);
    }
    QString editText(LayoutEdit edit) const override { return edits[int(edit)]; }
    // After the value is stored, the margins and gaps are copied into their edits without running
    // reactions, and then the fit test runs.
    void setGeometryText(GeometryField field, const QString &text) override
    {
        note(QStringLiteral("%1 := %2").arg(fieldName(field), text));
        geo[field] = text;
        showGeometryInForce();
    }
    QString geometryText(GeometryField field) const override { return geo.value(field); }
    // Each canvas setter changes one side and keeps the current value of the other.
    void setCanvasHeight(float twips) override
    {
        note(QStringLiteral("canvas Height = %1").arg(numfmt::formatSingle(twips)));
        resizeCanvas(twips, canvasW);
    }
    void setCanvasWidth(float twips) override
    {
        note(QStringLiteral("canvas Width = %1").arg(numfmt::formatSingle(twips)));
        resizeCanvas(canvasH, twips);
    }
    void clearCanvasPicture() override { note(QStringLiteral("canvas Picture")); }
    bool canvasGrid() const override { return grid; }
    void setCanvasGrid(bool on) override
    {
        note(QStringLiteral("canvas Grid = %1").arg(on));
        grid = on;
    }
    int canvasRadio() const override { return radio; }
    void setCanvasRadio(int r) override
    {
        note(QStringLiteral("canvas radio = %1").arg(r));
        radio = r;
    }
    float scaleFactorWidth() const override { return factorW; }
    float scaleFactorHeight() const override { return factorH; }
    // The factors a canvas of the design's label would have: the fake's objects are laid
    // out by no one, so that is the label of the last sheet applied or restored.
    LaidOutLabels laidOutLabels() const override
    {
        LaidOutLabels labels;
        labels.design.factorWidth = labelFactor(designWidthTenths, recordedInnerW, factorW);
        labels.design.factorHeight = labelFactor(designHeightTenths, recordedInnerH, factorH);
        labels.design.twips = QSizeF(SheetCatalogue::canvasTwips(numfmt::parseUserNumber(designWidthTenths).value_or(0) / 10),
                                     SheetCatalogue::canvasTwips(numfmt::parseUserNumber(designHeightTenths).value_or(0) / 10));
        return labels;
    }
    double designZoomFactor() const override { return 1.0; }
    // The size is read from the geometry label rather than the design label; a text that does not
    // parse gives NAN through geoNumber.
    QSizeF labelCanvasSizeTwips() const override
    {
        return QSizeF(SheetCatalogue::canvasTwips(geoNumber(GeometryField::labelWidth) / 10),
                      SheetCatalogue::canvasTwips(geoNumber(GeometryField::labelHeight) / 10));
    }
    void showFits() override
    {
        note(QStringLiteral("fits"));
        fitTest();
    }
    void hideNotFitPicture() override { note(QStringLiteral("not-fit picture hidden")); }
    void hideDesignPendingMarker() override { note(QStringLiteral("marker hidden")); }
    void showLayoutPanel() override { note(QStringLiteral("panel shown")); }
    void showGapFrame() override { note(QStringLiteral("gap frame shown")); }
    // Each axis factor comes from labelChangeFactor applied to the current canvas factor and the
    // given label factor. After the objects are scaled, the current geometry label becomes the
    // design label.
    void rescaleObjectsToCanvas(float labelFactorWidth, float labelFactorHeight, const LabelChange &change) override
    {
        note(QStringLiteral("rescale by canvas"));
        lastChange = change;
        rescale(ObjectRescaler::labelChangeFactor(factorW, labelFactorWidth),
                ObjectRescaler::labelChangeFactor(factorH, labelFactorHeight));
        takeDesignLabel();
    }
    // The factors are read from the pane's applied-scale texts; a text that does not parse gives 0
    // and shrinks the objects to nothing on that axis.
    void rescaleObjectsByAppliedScale(const LabelChange &change) override
    {
        note(QStringLiteral("rescale by applied scale"));
        lastChange = change;
        rescale(float(numfmt::parseUserNumber(pane->appliedScaleText(ScaleAxis::Width)).value_or(0)),
                float(numfmt::parseUserNumber(pane->appliedScaleText(ScaleAxis::Height)).value_or(0)));
        takeDesignLabel();
    }

    // ---- state the tests read ----
    struct Spin {
        double value, min, max;
    };
    // spins and edits share one index order, because editOf casts a spin index straight to an edit
    // index.
    Spin spins[8]{};
    QString edits[8];
    // A field never written reads as an empty string.
    QMap<GeometryField, QString> geo;
    // Only centre() sets canvasTop and canvasLeft.
    float canvasH = 0, canvasW = 0, canvasTop = 0, canvasLeft = 0;
    // Each factor is the canvas's inner pixels divided by the recorded inner pixels, and stays 1
    // until resizeCanvas changes the canvas.
    float factorW = 1, factorH = 1;
    bool grid = true;
    int radio = 20;
    // This holds the result of the last fitTest.
    bool fits = true;
    std::vector<FakeObject> objects;
    // The label the design lies on (tenths of a millimetre) and the label change the last
    // rescale was told of.
    QString designHeightTenths, designWidthTenths;
    LabelChange lastChange;
    void takeDesignLabel()
    {
        designHeightTenths = geo.value(GeometryField::labelHeight);
        designWidthTenths = geo.value(GeometryField::labelWidth);
    }
    QStringList *log;
    CataloguePanePort *pane; // whose applied-scale texts the rescaler reads

    // geoNumber gives NAN for text that does not parse, so arithmetic on it shows NAN, whereas
    // editNum gives 0.
    double geoNumber(GeometryField f) const { return numfmt::parseUserNumber(geo.value(f)).value_or(NAN); }
    // Twips are divided by 15 and rounded half to even, so 1500 twips give 100 pixels.
    static float innerPixels(float twips) { return float(numfmt::roundHalfEven(twips / 15.0)); }

    // The log names the pane's controls by their object names.
    static QString spinName(LayoutSpin s) { return QStringLiteral("KivontaSpin%1").arg(int(s) + 2); }
    // The names are indexed by LayoutEdit value, so their order must follow that enum.
    static QString editName(LayoutEdit e)
    {
        static const char *names[] = {"Filas", "columnas", "Alto", "Ancho", "superior", "Izquierdo", "horizontal", "vertical"};
        return QString::fromLatin1(names[int(e)]);
    }
    // These 19 names are indexed by GeometryField value, so their order must follow that enum.
    static QString fieldName(GeometryField f)
    {
        static const char *names[] = {"sheetHeight", "sheetWidth", "rowCount", "columnCount", "labelHeight",
                                      "labelWidth", "blockHeight", "blockWidth", "freeHeight", "freeWidth",
                                      "freeHeightAfterGaps", "freeWidthAfterGaps", "topMargin", "leftMargin",
                                      "horizontalGap", "verticalGap", "sheetReference", "labelSizeCaption", "labelCount"};
        return QString::fromLatin1(names[int(f)]);
    }

private:
    // This flag is false only while the constructor seeds the default sheet.
    bool recording = true;
    // Both sizes are 0 until the constructor sets them; while the width is below 1, resizeCanvas
    // leaves the factors alone.
    float recordedInnerH = 0, recordedInnerW = 0;

    // A line is logged only when recording is on and no reaction is running.
    void note(const QString &s)
    {
        if (recording && depth == 0)
            log->append(s);
    }
    // Nested raises depth for its scope and lowers it in its destructor, so every return path
    // undoes the raise.
    int depth = 0; // reactions' own writes are not the catalogue's
    struct Nested {
        int &d;
        explicit Nested(int &d) : d(d) { ++d; }
        ~Nested() { --d; }
    };

    static LayoutEdit editOf(LayoutSpin s) { return LayoutEdit(int(s)); }
    double editNum(LayoutEdit e) const { return numfmt::parseUserNumber(edits[int(e)]).value_or(0); }
    // Rounds half to even, so 2.5 gives 2 and 3.5 gives 4.
    static double whole(double v) { return numfmt::roundHalfEven(v); }
    void setGeo(GeometryField f, double v) { geo[f] = numfmt::formatNumber(v); }

    // Returning when the text is unchanged keeps a reaction that writes back the same text from
    // running again. The spin value follows the text only when the text parses.
    void editWrite(LayoutEdit e, const QString &text)
    {
        if (edits[int(e)] == text)
            return;
        Nested n(depth);
        edits[int(e)] = text;
        if (auto v = numfmt::parseUserNumber(text))
            spins[int(e)].value = *v;
        editReaction(e);
    }

    // The light of the pane: every label of the sheet the geometry holds on the page.
    void fitTest()
    {
        SheetGeometry g;
        g.rowCount = geo.value(GeometryField::rowCount);
        g.columnCount = geo.value(GeometryField::columnCount);
        g.labelHeight = geo.value(GeometryField::labelHeight);
        g.labelWidth = geo.value(GeometryField::labelWidth);
        g.topMargin = geo.value(GeometryField::topMargin);
        g.leftMargin = geo.value(GeometryField::leftMargin);
        g.horizontalGap = geo.value(GeometryField::horizontalGap);
        g.verticalGap = geo.value(GeometryField::verticalGap);
        fits = labelsOnPage(g) == LabelsOnPage::Fit;
    }
    // The margins and gaps a writer stores show in their edits as they stand, deriving nothing.
    void showGeometryInForce()
    {
        const std::pair<LayoutEdit, GeometryField> shown[] = {
            {LayoutEdit::TopMargin, GeometryField::topMargin}, {LayoutEdit::LeftMargin, GeometryField::leftMargin},
            {LayoutEdit::HorizontalGap, GeometryField::horizontalGap}, {LayoutEdit::VerticalGap, GeometryField::verticalGap}};
        for (const auto &[edit, field] : shown) {
            const auto inForce = numfmt::parseUserNumber(geo.value(field));
            if (inForce && numfmt::parseUserNumber(edits[int(edit)]) != inForce) {
                edits[int(edit)] = geo.value(field);
                spins[int(edit)].value = *inForce;
            }
        }
        fitTest();
    }

    // The label-size edits skip an empty text. The margin edits copy their text into the geometry
    // as it stands, while a TopMargin spin write stores the rounded value.
    void editReaction(LayoutEdit e)
    {
        switch (e) {
        case LayoutEdit::RowCount: setGeo(GeometryField::rowCount, whole(spins[int(LayoutSpin::RowCount)].value)); fitTest(); break;
        case LayoutEdit::ColumnCount: setGeo(GeometryField::columnCount, whole(spins[int(LayoutSpin::ColumnCount)].value)); fitTest(); break;
        case LayoutEdit::LabelHeight: if (!edits[int(e)].isEmpty()) heightReaction(); break;
        case LayoutEdit::LabelWidth: if (!edits[int(e)].isEmpty()) widthReaction(); break;
        case LayoutEdit::TopMargin: geo[GeometryField::topMargin] = edits[int(e)]; fitTest(); break;
        case LayoutEdit::LeftMargin: geo[GeometryField::leftMargin] = edits[int(e)]; fitTest(); break;
        case LayoutEdit::HorizontalGap: horizontalGapReaction(); break;
        case LayoutEdit::VerticalGap: verticalGapReaction(); break;
        }
    }

    void spinReaction(LayoutSpin s)
    {
        Nested n(depth);
        switch (s) {
        case LayoutSpin::RowCount:
            setGeo(GeometryField::rowCount, whole(spins[int(LayoutSpin::RowCount)].value));
            fitTest();
            break;
        case LayoutSpin::ColumnCount:
            setGeo(GeometryField::columnCount, whole(spins[int(LayoutSpin::ColumnCount)].value));
            fitTest();
            break;
        case LayoutSpin::LabelHeight: heightReaction(); break;
        case LayoutSpin::LabelWidth: widthReaction(); break;
        case LayoutSpin::TopMargin:
            setGeo(GeometryField::topMargin, whole(spins[int(LayoutSpin::TopMargin)].value));
            fitTest();
            break;
        // The LeftMargin spin reaction does nothing, because the edit reaction that has already
        // run stores the left margin.
        case LayoutSpin::LeftMargin: break; // its buddy's reaction keeps the left margin
        case LayoutSpin::HorizontalGap: horizontalGapReaction(); break;
        case LayoutSpin::VerticalGap: verticalGapReaction(); break;
        }
    }

    // A label size centres its block with the gap in force; a gap centres the block of the
    // label size and the count in force with the new gap.
    void heightReaction()
    {
        setGeo(GeometryField::labelHeight, editNum(LayoutEdit::LabelHeight) * 10);
        const double m = deriveBlock(GeometryField::rowCount, GeometryField::labelHeight, 2970, GeometryField::blockHeight,
                                     GeometryField::freeHeight, GeometryField::freeHeightAfterGaps,
                                     numfmt::parseUserNumber(geo.value(GeometryField::verticalGap)).value_or(0), LayoutSpin::TopMargin);
        editWrite(LayoutEdit::TopMargin, numfmt::formatNumber(m));
        setGeo(GeometryField::topMargin, m);
        resizeCanvas(float(editNum(LayoutEdit::LabelHeight) * SheetCatalogue::twipsPerMillimetre), canvasW);
        centre();
        fitTest();
    }
    // For example, 2 columns of 1050 fill the 2100 width exactly, so the free width is 0 and the
    // left margin is 0.
    void widthReaction()
    {
        setGeo(GeometryField::labelWidth, editNum(LayoutEdit::LabelWidth) * 10);
        const double m = deriveBlock(GeometryField::columnCount, GeometryField::labelWidth, 2100, GeometryField::blockWidth,
                                     GeometryField::freeWidth, GeometryField::freeWidthAfterGaps,
                                     numfmt::parseUserNumber(geo.value(GeometryField::horizontalGap)).value_or(0), LayoutSpin::LeftMargin);
        editWrite(LayoutEdit::LeftMargin, numfmt::formatNumber(m));
        setGeo(GeometryField::leftMargin, m);
        resizeCanvas(canvasH, float(editNum(LayoutEdit::LabelWidth) * SheetCatalogue::twipsPerMillimetre));
        centre();
        fitTest();
    }
    // The gap text is stored unchanged; only the margin is derived again from the label size and
    // count already in force.
    void horizontalGapReaction()
    {
        geo[GeometryField::horizontalGap] = edits[int(LayoutEdit::HorizontalGap)];
        const double m = deriveBlock(GeometryField::columnCount, GeometryField::labelWidth, 2100, GeometryField::blockWidth,
                                     GeometryField::freeWidth, GeometryField::freeWidthAfterGaps,
                                     editNum(LayoutEdit::HorizontalGap), LayoutSpin::LeftMargin);
        editWrite(LayoutEdit::LeftMargin, numfmt::formatNumber(m));
        setGeo(GeometryField::leftMargin, m);
        fitTest();
    }
    // For example, 13 rows of 212 give a block of 2756 and a free height of 214. With a 1 mm gap,
    // 214 - 12*10 = 94 remains, so the top margin is 4.7 mm.
    void verticalGapReaction()
    {
        geo[GeometryField::verticalGap] = edits[int(LayoutEdit::VerticalGap)];
        const double m = deriveBlock(GeometryField::rowCount, GeometryField::labelHeight, 2970, GeometryField::blockHeight,
                                     GeometryField::freeHeight, GeometryField::freeHeightAfterGaps,
                                     editNum(LayoutEdit::VerticalGap), LayoutSpin::TopMargin);
        editWrite(LayoutEdit::TopMargin, numfmt::formatNumber(m));
        setGeo(GeometryField::topMargin, m);
        fitTest();
    }
    // The block of count x label, the space it leaves on the sheet side and after the gaps,
    // the margin spinner's limit; gives the margin that centres the block with its gaps.
    double deriveBlock(GeometryField count, GeometryField label, double sheet, GeometryField block, GeometryField free,
                       GeometryField freeAfterGaps, double gapMm, LayoutSpin margin)
    {
        setGeo(block, geoNumber(count) * geoNumber(label));
        setGeo(free, sheet - geoNumber(block));
        const double after = geoNumber(free) - (geoNumber(count) - 1) * 10 * gapMm;
        setGeo(freeAfterGaps, after);
        spins[int(margin)].max = geoNumber(free) / 10;
        return after / 10 / 2;
    }
    float labelFactor(const QString &sideTenths, float recordedInner, float canvasFactor) const
    {
        const auto tenths = numfmt::parseUserNumber(sideTenths);
        if (recordedInner < 1 || !tenths)
            return canvasFactor;
        return innerPixels(SheetCatalogue::canvasTwips(*tenths / 10)) / recordedInner;
    }
    // For example, a canvas 12000 twips wide gets a left of 0.
    void centre()
    {
        canvasTop = (containerHeight - canvasH) / 2;
        canvasLeft = (containerWidth - canvasW) / 2;
    }
    // An unchanged size returns early and keeps the factors; the factors are computed again only
    // once the recorded inner width is at least 1.
    void resizeCanvas(float h, float w)
    {
        if (h == canvasH && w == canvasW)
            return;
        canvasH = h;
        canvasW = w;
        if (recordedInnerW >= 1) {
            factorW = innerPixels(canvasW) / recordedInnerW;
            factorH = innerPixels(canvasH) / recordedInnerH;
        }
    }
    // The left edge and width use the width factor, while the top edge, the height and barHeight
    // use the height factor.
    void rescale(float w, float h)
    {
        for (FakeObject &o : objects) {
            o.left *= w;
            o.width *= w;
            o.top *= h;
            o.height *= h;
            o.barHeight = int(numfmt::roundHalfEven(o.barHeight * double(h)));
        }
    }
};
