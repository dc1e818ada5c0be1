#pragma once
// The plain objects of the main label: what each kind of object on the label holds.
// No widgets here: saving, printing, the rescaler and the property panel read and
// write these structs directly; the canvas shows them.
//
// Units: positions and sizes in twips of the canvas (single precision), border widths in
// pixels, barcode lengths in mils, colours as OLE colours 0x00BBGGRR (a value with the top
// bit set names a system colour, see oleToColor).
#include <QImage>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <optional>

enum class ObjectKind { Text = 0, Barcode = 1, Picture = 2, Shape = 3, Line = 4 };

// The order in which every walk over all kinds goes (rescaling, saving, data fields, printing).
inline constexpr std::array<ObjectKind, 5> allObjectKinds{ObjectKind::Text, ObjectKind::Barcode,
                                                          ObjectKind::Picture, ObjectKind::Shape,
                                                          ObjectKind::Line};

// Index of an object within its kind: 1 to 32767; 0 is the kind's hidden template.
using ObjectIndex = qint16;
inline constexpr int maxObjectIndex = 32767;
// The most objects one label holds, all kinds together. Each is a widget on the canvas, and
// the window system paints overlapping sibling widgets by recursing once per sibling: near
// 30000 of them overflow the stack and end the program.
inline constexpr int maxObjectsOnLabel = 10000;

// The shortest label side, mm: a label is something to print on, so no side is 0 or below.
// The layout pane refuses a smaller side, and a project that stores one does not open. Typed
// digit by digit, a side of 1 mm or more never passes through a smaller number on its way.
inline constexpr double minLabelSideMillimetres = 1;
// The longest label side the layout accepts, mm: far beyond any sheet, and small enough for
// the design canvas to hold it.
inline constexpr double maxLabelSideMillimetres = 1000;

// The font sizes a text keeps, points: what the property panel accepts. Every size in
// this range writes to a project file (four decimals) and reads back as itself; a size
// of 0,00001 would be written "0" and 1e305 would not be written at all.
inline constexpr double minFontSizePoints = 1;
inline constexpr double maxFontSizePoints = 32767;

// The longest barcode message, characters: a little more than the largest symbol of any
// symbology here holds (Code One, 7827 digits), so nothing a barcode can show is refused,
// while the property panel no longer lays out a megabyte of text at every repaint.
inline constexpr int maxBarcodeMessageCharacters = 8000;

using OleColour = quint32;
inline constexpr OleColour systemWindowColour = 0x80000005u;     // window background
inline constexpr OleColour systemWindowTextColour = 0x80000008u; // window text
inline constexpr OleColour systemButtonFaceColour = 0x8000000Fu; // button face

// The prefix of an object's name and default data field: "Text(", "Barcode(", "Image(",
// "Shape(", "Line(".
QString objectKindPrefix(ObjectKind kind);
// "Text(7)", "Barcode(3)" ...: how the property panel names an object, and the default
// data field of text, barcode and picture objects.
QString objectName(ObjectKind kind, int index);

struct FontSpec {
    QString name = QStringLiteral("Segoe UI");
    double size = 8.25; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    bool operator==(const FontSpec &) const = default;
};

struct TextObject {
    float Left = 120, Top = 120, Width = 495, Height = 255;
    QString Caption = QStringLiteral("label");
    qint32 Alignment = 1; // 0 start, 1 end, other centred
    qint32 Direction = 3; // 0 up, 1 down, 2 upside down, 3 horizontal
    FontSpec font;        // "Segoe UI" 8.25
    OleColour ForeColor = 0x00000000;
    QString calcSheetField;  // held as the tooltip
    QString scaleTag = QStringLiteral(
        ";OrigLeft=120;OrigTop=120;OrigWidth=495;OrigHeight=255;OrigFontName=Segoe UI;OrigFontSize=8,25;");
    bool Visible = false; // templates are hidden; every object of the design is shown
    bool operator==(const TextObject &) const = default;
};

struct BarcodeObject {
    float Left = 0, Top = 0, Width = 1875, Height = 1560;
    QString barMessage = QStringLiteral("123456");
    int barSymbology = 0;    // 0 to 29 of the barcode control's list; 0 is Code 11
    int barOrientation = 0;  // 0, 90, 180, 270 degrees
    int barBorder = 0;       // 0 to 4
    qint16 barHeight = 800;  // mils
    qint16 barNarrowWidth = 10; // mils
    FontSpec barMessageFont{QStringLiteral("Arial"), 8.25};
    bool barHRDisplay = true;
    OleColour barColor = 0x00000000;
    OleColour BackColor = 0x0000C000;
    int BackStyle = 0; // 0 transparent, 1 opaque
    QString calcSheetField;
    QString scaleTag = QStringLiteral(";OrigLeft=0;OrigTop=0;OrigWidth=1875;OrigHeight=1560;");
    bool Visible = false;
    bool operator==(const BarcodeObject &) const = default;
};

struct ImageObject {
    float Left = 0, Top = 0, Width = 735, Height = 495;
    qint16 BorderStyle = 1; // 0 none, 1 thin single frame
    bool stretchToFit = true;
    QImage picture; // loaded from picturePath; null when none or unreadable
    // The tag text: the template's scale tag until a picture is chosen, then the path.
    QString picturePath = QStringLiteral(";OrigLeft=0;OrigTop=0;OrigWidth=735;OrigHeight=495;");
    QString calcSheetField;
    bool Visible = false;
    bool operator==(const ImageObject &o) const
    {
        return Left == o.Left && Top == o.Top && Width == o.Width && Height == o.Height
               && BorderStyle == o.BorderStyle && stretchToFit == o.stretchToFit && picture == o.picture
               && picturePath == o.picturePath && calcSheetField == o.calcSheetField && Visible == o.Visible;
    }
};

struct ShapeObject {
    float Left = 0, Top = 0, Width = 855, Height = 615;
    qint16 Shape = 0;      // 0 rectangle, 1 square, 2 oval, 3 circle, 4 rounded rectangle, 5 rounded square
    qint16 BackStyle = 0;  // 0 transparent, 1 opaque
    OleColour BackColor = systemWindowColour;
    qint16 BorderStyle = 1; // 0 transparent, 1 solid, 2 dash, 3 dot, 4 dash dot, 5 dash dot dot, 6 inside solid
    OleColour BorderColor = systemWindowTextColour;
    qint16 BorderWidth = 1; // pixels
    qint16 FillStyle = 1;   // 0 solid, 1 transparent, 2 horizontal, 3 vertical, 4 upward diag., 5 downward diag., 6 cross, 7 diag. cross
    OleColour FillColor = 0x00000000;
    QString scaleTag = QStringLiteral("0;OrigLeft=0;OrigTop=0;OrigWidth=855;OrigHeight=615;");
    bool Visible = false;
    bool operator==(const ShapeObject &) const = default;
};

struct LineObject {
    float X1 = 0, Y1 = 0, X2 = 240, Y2 = 720;
    qint16 BorderStyle = 1;
    OleColour BorderColor = systemWindowTextColour;
    qint16 BorderWidth = 1;
    // The tag text: "normal" on a line made by the tool palette, the template's tag otherwise.
    QString lineGripMode = QStringLiteral(";OrigX1=0;OrigY1=0;OrigX2=240;OrigY2=720;");
    bool Visible = false;
    bool operator==(const LineObject &) const = default;
};

// The grip mask that a line's grip mode asks for: 0 "normal", 3 "horizontal", 12
// "vertical"; any other text asks for none.
std::optional<int> gripMaskForLineMode(const QString &lineGripMode);

// The largest picture that is decoded, pixels: 64 million (256 MB of pixels, e.g. 8000 x
// 8000), far more than any label needs even printed at 600 dpi, and within what a desktop
// can spare. A larger picture is refused as too large without being decoded.
inline constexpr qint64 maxPicturePixels = 64LL * 1000 * 1000;

// The most memory the decoded pictures in use take together: 512 MB, room for two
// pictures of the largest size and for dozens of the sizes a label really uses. Each file
// within maxPicturePixels is small on disk and can still decode to hundreds of megabytes
// (a few bytes of GIF declare 40 million pixels): without a bound for them all, twenty
// such files in one project took gigabytes, and under a memory limit some pictures went
// missing without a word.
inline constexpr qint64 defaultDecodedPictureBudget = 512LL * 1024 * 1024;
// The budget in force (bytes); tests set a smaller one to show it with small pictures.
qint64 decodedPictureBudget();
void setDecodedPictureBudget(qint64 bytes);
// What the decoded pictures in use take now (bytes): each file's picture counted once.
qint64 decodedPictureBytes();

// What reading a picture file gave.
struct PictureRead {
    enum Status {
        Read,
        Unreadable,
        TooLarge,   // more than maxPicturePixels
        OverBudget, // the pictures in use would pass decodedPictureBudget()
    };
    Status status = Unreadable;
    QImage image; // null unless Read
    QSize size;   // the picture's size when its file tells it (also when refused)
};

// The picture in a file. The path must name a regular file (not a folder, a device, or a
// pipe that would wait for a writer forever) that holds a picture of at most
// maxPicturePixels, whose pixels fit in what is left of the decoded-picture budget; a
// picture that does not fit is refused before it is decoded when its file tells its size.
// Objects that name the same unchanged file share one decoded image.
PictureRead readPicture(const QString &path);
// The picture, or a null image when it could not be read (see readPicture).
QImage readPictureFile(const QString &path);
// The message for a picture refused as too large.
QString pictureTooLargeText(const QString &path, const QSize &size);
// The one message for pictures refused as over the budget: the first three named, the
// others counted. The caller adds what the picture objects show.
QString picturesOverBudgetText(const QStringList &paths);

// Sets a picture object's picturePath and loads its picture from that file. A file that
// cannot be read leaves the picture empty (the path is kept, as the user chose it);
// nothing is thrown. Returns whether a picture was loaded.
bool loadObjectPicture(ImageObject &object, const QString &path);
