#include "design/designcanvas.h"
#include "design/labelrenderer.h"
#include "design/mainlabel.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

QImage drawn(const LabelSnapshot &snapshot, QSize pixels, double scale = 1.0, const RecordCell &cell = {})
{
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    snapshot.draw(painter, cell);
    return image;
}

// A design of every kind, partly overlapping: red shape, a stretched picture reaching past the
// right edge, a picture at its own size over the red shape, a blue shape over that picture, a
// turned text and a barcode.
struct OverlappingDesign {
    MainLabel label;
    QImage photo{40, 20, QImage::Format_RGB32};

    OverlappingDesign()
    {
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x)
                photo.setPixel(x, y, qRgb(x * 6, y * 12, 128));
        ShapeObject *under = label.createShape(1);
        under->Left = 300; under->Top = 150; under->Width = 1200; under->Height = 900;
        under->FillStyle = 0; under->FillColor = 0x000000FF;
        ImageObject *stretched = label.createImage(1);
        stretched->Left = 2400; stretched->Top = 300; stretched->Width = 1200; stretched->Height = 600;
        stretched->picture = photo; stretched->stretchToFit = true; stretched->BorderStyle = 1;
        ImageObject *natural = label.createImage(2);
        natural->Left = 600; natural->Top = 300; natural->Width = 450; natural->Height = 450;
        natural->picture = photo; natural->stretchToFit = false;
        ShapeObject *over = label.createShape(2);
        over->Left = 750; over->Top = 450; over->Width = 150; over->Height = 150;
        over->FillStyle = 0; over->FillColor = 0x00FF0000;
        TextObject *text = label.createText(1);
        text->Left = 1500; text->Top = 0; text->Width = 600; text->Height = 1400;
        text->Caption = "Lintavo"; text->Direction = 0; text->font.size = 14;
        BarcodeObject *barcode = label.createBarcode(1);
        barcode->Left = 150; barcode->Top = 1050; barcode->Width = 1500; barcode->Height = 450;
        barcode->barSymbology = 6; barcode->barMessage = "L-1";
    }
};

} // namespace

TEST(LabelRenderer, DrawsEachKindFromTheModel)
{
    MainLabel label;
    ShapeObject *shape = label.createShape(1);
    shape->Left = 1500; shape->Top = 150; shape->FillStyle = 0;
    shape->FillColor = 0x000000FF; // red
    TextObject *text = label.createText(1);
    text->Left = 0; text->Top = 0; text->Width = 1400; text->Height = 600;
    text->Caption = "WWWW"; text->font.size = 20;
    LineObject *line = label.createLine(1);
    line->X1 = 0; line->Y1 = 1200; line->X2 = 2900; line->Y2 = 1200; line->BorderWidth = 3;
    line->BorderColor = 0x00FF0000; // blue

    const QImage image = drawn(LabelSnapshot(label, QSizeF(3000, 1500)), QSize(400, 200), 2.0);
    // Paper where nothing lies, the red shape, the blue line and dark text pixels.
    EXPECT_EQ(QColor(image.pixel(390, 190)), QColor(Qt::white));
    EXPECT_EQ(QColor(image.pixel(2 * 130, 2 * 25)), QColor(Qt::red));
    EXPECT_EQ(QColor(image.pixel(200, 2 * 80)).blue(), 255);
    int dark = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 180; ++x)
            if (qGray(image.pixel(x, y)) < 80)
                ++dark;
    EXPECT_GT(dark, 100) << "the caption is drawn";
}

TEST(LabelRenderer, AnUnreadablePictureIsAnEmptyFramedBox)
{
    MainLabel label;
    ImageObject *image = label.createImage(1);
    EXPECT_FALSE(loadObjectPicture(*image, QStringLiteral("/no/such/file.png")));
    const QImage out = drawn(LabelSnapshot(label, QSizeF(1500, 1500)), QSize(100, 100));
    EXPECT_EQ(QColor(out.pixel(0, 10)), QColor(Qt::black)) << "the thin frame";
    EXPECT_EQ(QColor(out.pixel(20, 15)), QColor(Qt::white)) << "no picture inside";
}

TEST(LabelRenderer, StacksAsTheCanvasAndKeepsThePicturesOwnPixels)
{
    OverlappingDesign d;
    const LabelSnapshot snapshot(d.label, QSizeF(3000, 1500));
    int pictures = 0;
    for (const LabelSnapshot::Item &item : snapshot.items())
        if (item.kind == ObjectKind::Picture) {
            ++pictures;
            EXPECT_EQ(snapshot.image(item).picture.cacheKey(), d.photo.cacheKey()) << "the picture's own pixels, not a copy";
        }
    EXPECT_EQ(pictures, 2);
    EXPECT_TRUE(snapshot.reachesPastEdges()) << "the stretched picture reaches past the right edge";

    const QImage paper = drawn(snapshot, QSize(200, 100));
    // Blue over the natural-size picture over red.
    EXPECT_EQ(QColor(paper.pixel(55, 35)), QColor(Qt::blue));
    EXPECT_EQ(QColor(paper.pixel(21, 11)), QColor(Qt::red));
    EXPECT_NE(QColor(paper.pixel(45, 25)), QColor(Qt::red));

    // Drawn on the canvas, where the objects lie on whole pixels, the label looks the same.
    DesignCanvas canvas;
    canvas.setSize(3000, 1500);
    canvas.setBackColor(0x00FFFFFF);
    canvas.setMainLabel(&d.label);
    const QImage screen = canvas.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(screen.size(), paper.size());
    int differing = 0;
    for (int y = 0; y < paper.height(); ++y)
        for (int x = 0; x < paper.width(); ++x)
            if (qAbs(qGray(screen.pixel(x, y)) - qGray(paper.pixel(x, y))) > 64)
                ++differing;
    EXPECT_LT(differing, paper.width() * paper.height() / 200) << differing << " pixels differ";
}

TEST(LabelRenderer, TheCanvasStacksObjectsInTheOrderTheyWereAdded)
{
    MainLabel label;
    label.createShape(1);
    label.createText(1);
    label.createShape(2);
    label.createBarcode(4);
    label.removeObject(ObjectKind::Shape, 1);
    label.createShape(1); // back, on top of everything
    label.textObjects[9] = TextObject{}; // put in directly: last
    const QList<ObjectRef> expected{{ObjectKind::Text, 1}, {ObjectKind::Shape, 2}, {ObjectKind::Barcode, 4},
                                    {ObjectKind::Shape, 1}, {ObjectKind::Text, 9}};
    EXPECT_EQ(label.paintOrder(), expected);

    DesignCanvas canvas;
    canvas.setSize(3000, 1500);
    canvas.setMainLabel(&label); // builds its widgets from the design as it stands
    QList<ObjectRef> stacked;
    for (QObject *child : canvas.children())
        if (auto ref = canvas.objectOf(qobject_cast<QWidget *>(child)))
            stacked.append(*ref);
    EXPECT_EQ(stacked, expected);
}

TEST(LabelRenderer, RecordColumnsFollowTheListsPositions)
{
    // Barcodes in list order take columns 1, 2 …, texts the columns after the barcodes; an
    // entry that lost its object still holds its column, an unlisted object takes no data.
    MainLabel label;
    label.createBarcode(3);
    label.createBarcode(1);
    label.createText(2);
    label.createText(5);
    label.barcodeIndexList.append("7"); // no such barcode
    label.textIndexList.removeAll("5");
    label.textIndexList.append("8");
    label.textIndexList.append("5");
    auto cell = [](int column) { return QStringLiteral("c%1").arg(column); };
    const LabelSnapshot snapshot(label, QSizeF(3000, 1500));
    QStringList shown;
    for (const LabelSnapshot::Item &item : snapshot.items())
        shown << snapshot.shownText(item, cell);
    EXPECT_EQ(shown, (QStringList{"c1", "c2", "c4", "c6"}));

    // Without barcodes the texts start at column 1; without a record each shows its own text.
    MainLabel texts;
    texts.createText(4)->Caption = "own";
    const LabelSnapshot only(texts, QSizeF(3000, 1500));
    EXPECT_EQ(only.shownText(only.items().front(), cell), "c1");
    EXPECT_EQ(only.shownText(only.items().front(), {}), "own");
}
