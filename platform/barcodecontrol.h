#pragma once
#include "platform/olecolor.h"
// The barcode control: one widget per barcode object of the label, drawing its symbol with
// libzint's vector output. Nothing else in the program talks to zint.
//
// The drawing itself is a pure function (BarcodeControl::paintBarcode) so that the canvas on
// screen, the print composition and PDF all draw the very same vectors.
//
// Units: positions and sizes of the widget are twips (15 per pixel at 96 dpi); bar height and
// narrow bar width are mils (thousandths of an inch); colours are 0x00BBGGRR integers (a value
// with the top bit set names a system colour).
#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <memory>

class QPainter;

// Border styles of the control (barBorder).
enum BarcodeBorderStyle { NoBorder = 0, SDashLines = 1, DDashLines = 2, SSolidLines = 3, DSolidLines = 4 };

// The symbologies of the control (barSymbology), 0 to 29.
enum BarcodeSymbol {
    Bar11 = 0, CodaBar = 1, BarMSI = 2, Bar39 = 3, ExtBar39 = 4, Bar93 = 5, Bar128 = 6, BarEAN128 = 7,
    BarUPCA = 8, BarUPCE = 9, BarEAN13 = 10, BarEAN8 = 11, BarJAN13 = 12, BarJAN8 = 13,
    BarHIBCLic39 = 14, BarHIBCLic128 = 15, BarHIBCEAN128 = 16, BarHIBCIn25 = 17, Bar25 = 18,
    BarPostNet = 19, BarSCC14E = 20, BarSCC14I = 21, BarPDF417 = 22, BarMaxiCode = 23,
    BarDataMatrix = 24, BarQRCode = 25, BarAztecMesas = 26, BarMicroPDF417 = 27, BarCodeOne = 28,
    BarDotCodeA = 29
};

// What the control has to show: everything that decides the drawing, as plain values.
struct BarcodeSettings {
    QString message = QStringLiteral("123456");
    int symbology = Bar11;
    int orientation = 0;          // 0, 90, 180, 270 degrees, counter-clockwise
    int border = NoBorder;        // 0 to 4
    int heightMils = 800;         // bar height
    int narrowWidthMils = 10;     // narrowest bar (the module)
    QFont messageFont = defaultMessageFont();
    bool hrDisplay = true;        // readable message under the symbol
    qint32 barColor = 0x00000000; // 0x00BBGGRR
    qint32 backColor = 0x0000C000;
    int backStyle = 0;            // 0 transparent, 1 opaque

    static QFont defaultMessageFont();
    bool operator==(const BarcodeSettings &other) const = default;
};

// What drawing a set of settings gives.
enum class BarcodeOutcome {
    Symbol,           // the symbol is drawn
    MessageIncorrect, // the symbology cannot encode the message: the notice is drawn
    NotSupported,     // no encoder for the symbology: the notice is drawn
    Nothing           // zero or negative sizes: nothing is drawn
};

struct EncodedBarcode; // zint's vectors converted once, shared by every paint of the same symbol

class BarcodeControl : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString barMessage READ barMessage WRITE setBarMessage)
    Q_PROPERTY(int barSymbology READ barSymbology WRITE setBarSymbology)
    Q_PROPERTY(int barOrientation READ barOrientation WRITE setBarOrientation)
    Q_PROPERTY(int barBorder READ barBorder WRITE setBarBorder)
    Q_PROPERTY(qint16 barHeight READ barHeight WRITE setBarHeight)
    Q_PROPERTY(qint16 barNarrowWidth READ barNarrowWidth WRITE setBarNarrowWidth)
    Q_PROPERTY(QFont barMessageFont READ barMessageFont WRITE setBarMessageFont)
    Q_PROPERTY(bool barHRDisplay READ barHRDisplay WRITE setBarHRDisplay)
    Q_PROPERTY(qint32 barColor READ barColor WRITE setBarColor)
    Q_PROPERTY(qint32 BackColor READ backColor WRITE setBackColor)
    Q_PROPERTY(qint32 BackStyle READ backStyle WRITE setBackStyle)
    Q_PROPERTY(float Left READ leftTwips WRITE setLeftTwips)
    Q_PROPERTY(float Top READ topTwips WRITE setTopTwips)
    Q_PROPERTY(float Width READ widthTwips WRITE setWidthTwips)
    Q_PROPERTY(float Height READ heightTwips WRITE setHeightTwips)
    Q_PROPERTY(QString calcSheetField READ calcSheetField WRITE setCalcSheetField)
    Q_PROPERTY(QString tag READ tag WRITE setTag)

public:
    static constexpr double twipsPerPixel = 15.0;
    // The template's position and size in twips.
    static constexpr float templateWidthTwips = 1875.0f;
    static constexpr float templateHeightTwips = 1560.0f;

    explicit BarcodeControl(QWidget *parent = nullptr);
    ~BarcodeControl() override;

    // Every setting of the control at once (a new object copies its template this way).
    BarcodeSettings settings() const { return m_settings; }
    void setSettings(const BarcodeSettings &settings);
    // Copies settings, position, size, tool tip and tag text of another control.
    void copyFrom(const BarcodeControl &other);

    QString barMessage() const { return m_settings.message; }
    void setBarMessage(const QString &message);
    int barSymbology() const { return m_settings.symbology; }
    void setBarSymbology(int symbology);
    int barOrientation() const { return m_settings.orientation; }
    void setBarOrientation(int degrees);
    int barBorder() const { return m_settings.border; }
    void setBarBorder(int border);
    qint16 barHeight() const { return qint16(m_settings.heightMils); }
    void setBarHeight(qint16 mils);
    qint16 barNarrowWidth() const { return qint16(m_settings.narrowWidthMils); }
    void setBarNarrowWidth(qint16 mils);
    QFont barMessageFont() const { return m_settings.messageFont; }
    void setBarMessageFont(const QFont &font);
    bool barHRDisplay() const { return m_settings.hrDisplay; }
    void setBarHRDisplay(bool show);
    qint32 barColor() const { return m_settings.barColor; }
    void setBarColor(qint32 oleColor);
    qint32 backColor() const { return m_settings.backColor; }
    void setBackColor(qint32 oleColor);
    qint32 backStyle() const { return m_settings.backStyle; }
    void setBackStyle(qint32 style);

    // Position and size in twips of the parent (the canvas). Fractions are kept; the widget
    // itself sits on the nearest whole pixel.
    float leftTwips() const { return m_leftTwips; }
    float topTwips() const { return m_topTwips; }
    float widthTwips() const { return m_widthTwips; }
    float heightTwips() const { return m_heightTwips; }
    void setLeftTwips(float twips);
    void setTopTwips(float twips);
    void setWidthTwips(float twips);
    void setHeightTwips(float twips);
    void setGeometryTwips(float left, float top, float width, float height);

    // The data column bound to the barcode lives in its tool tip.
    QString calcSheetField() const { return toolTip(); }
    void setCalcSheetField(const QString &field) { setToolTip(field); }
    // The object's free tag text (its scale record).
    QString tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }

    // What the control draws now.
    BarcodeOutcome outcome() const;

    // Whether a drawn symbol is kept for the next paint of the same settings. A print of
    // thousands of labels, each drawn once, keeps none, so it never pushes out the symbols the
    // screen shows again and again.
    enum class SymbolUse { Keep, DrawOnce };
    // Draws the barcode of `settings` into `targetRect` of the painter. Target units are
    // `unitsPerInch` to the inch (96: the pixels of the canvas, whatever the painter's transform
    // does afterwards); bar height and narrow width keep their size in mils while the symbol
    // fits, and the symbol is scaled down to fit otherwise. The painter's transform is as it
    // was afterwards; its pen, brush and font are the drawing's. Never throws.
    static void paintBarcode(QPainter &painter, const QRectF &targetRect, const BarcodeSettings &settings,
                             double unitsPerInch = 96.0, SymbolUse use = SymbolUse::Keep);
    // What paintBarcode draws for these settings and rectangle size.
    static BarcodeOutcome outcomeFor(const BarcodeSettings &settings, const QSizeF &targetSize = QSizeF(1, 1));
    // Where paintBarcode puts the symbol with its readable text (quiet zones included), in the
    // painter's target coordinates; empty when no symbol is drawn.
    static QRectF symbolRect(const QRectF &targetRect, const BarcodeSettings &settings, double unitsPerInch = 96.0);
    // The readable text under the symbol as the encoder gives it (check digits included),
    // empty when there is none.
    static QString humanReadableText(const BarcodeSettings &settings);
    // How many symbols have been encoded since the program started (repaints reuse them).
    static quint64 encodeCount();

    // The notices drawn in place of a symbol.
    static QString messageIncorrectText() { return QStringLiteral("Message Incorrect"); }
    static QString notSupportedText() { return QStringLiteral("Not Supported"); }

signals:
    // A left double click on the barcode.
    void barOnLDblClk();
    // A press on the barcode; the event itself goes on to the parent (the canvas).
    void pressed(QPoint posInParent, Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void settingsChanged(bool symbolChanged);
    void placeWidget();

    BarcodeSettings m_settings;
    float m_leftTwips = 0, m_topTwips = 0;
    float m_widthTwips = templateWidthTwips, m_heightTwips = templateHeightTwips;
    QString m_tag;
    bool m_placing = false;
    mutable std::shared_ptr<const EncodedBarcode> m_encoded; // the symbol of the present settings
};
