#include "layout/layoutpane.h"

#include "design/labelobjects.h"

#include "layout/designlabel.h"
#include "layout/designzoom.h"
#include "layout/layoutcanvas.h"
#include "layout/objectrescaler.h"
#include "layout/sheetgeometry.h"
#include "layout/canvaslayoutadapter.h"
#include "platform/accessibility.h"
#include "platform/editspin.h"
#include "platform/messageservice.h"
#include "platform/numberformat.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QPainter>
#include <QRadialGradient>
#include <QTimer>
#include <QApplication>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The controls of one layout panel; built once for the pane and once, throw-away, for the
// greyed picture that stands for the pane until a sheet is chosen.
struct PanelControls {
    QFrame *frame = nullptr;
    FlatEdit *rowCount, *columnCount, *labelHeight, *labelWidth, *topMargin, *leftMargin, *horizontalGap, *verticalGap;
    UpDown *rowCountSpin, *columnCountSpin, *labelHeightSpin, *labelWidthSpin, *topMarginSpin, *leftMarginSpin,
        *horizontalGapSpin, *verticalGapSpin;
    QLabel *fitsLight, *notFitLight, *sheetReference, *labelSize, *labelCount;
};

QPixmap lightPixmap(const QColor &colour)
{
    const int side = 32;
    QPixmap pm(side, side);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(QPointF(side * 0.38, side * 0.35), side * 0.6);
    g.setColorAt(0.0, colour.lighter(190));
    g.setColorAt(0.45, colour);
    g.setColorAt(1.0, colour.darker(170));
    p.setBrush(g);
    p.setPen(QPen(colour.darker(220), 1.2));
    p.drawEllipse(QRectF(2, 2, side - 4, side - 4));
    return pm;
}

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    return l;
}

FlatEdit *makeEdit(const QString &name, const QString &accessibleName, QWidget *parent)
{
    auto *e = new FlatEdit(name, parent);
    e->setAccessibleName(accessibleName);
    e->setFixedWidth(58);
    e->setText(QStringLiteral("0"));
    return e;
}

PanelControls createPanel(QWidget *parent)
{
    PanelControls c;
    c.frame = new QFrame(parent);
    c.frame->setObjectName(QStringLiteral("Frame1"));
    c.frame->setFrameShape(QFrame::StyledPanel);
    c.frame->setAutoFillBackground(true);
    QWidget *f = c.frame;

    c.rowCount = makeEdit(QStringLiteral("Filas"), QStringLiteral("Rows"), f);
    c.columnCount = makeEdit(QStringLiteral("columnas"), QStringLiteral("Columns"), f);
    c.labelHeight = makeEdit(QStringLiteral("Alto"), QStringLiteral("Label height (mm)"), f);
    c.labelWidth = makeEdit(QStringLiteral("Ancho"), QStringLiteral("Label width (mm)"), f);
    c.topMargin = makeEdit(QStringLiteral("superior"), QStringLiteral("Top margin (mm)"), f);
    c.leftMargin = makeEdit(QStringLiteral("Izquierdo"), QStringLiteral("Left margin (mm)"), f);
    c.horizontalGap = makeEdit(QStringLiteral("horizontal"), QStringLiteral("Horizontal gap (mm)"), f);
    c.verticalGap = makeEdit(QStringLiteral("vertical"), QStringLiteral("Vertical gap (mm)"), f);

    c.rowCountSpin = new UpDown(QStringLiteral("KivontaSpin2"), c.rowCount, 0, 100, 1, f);
    c.columnCountSpin = new UpDown(QStringLiteral("KivontaSpin3"), c.columnCount, 0, 100, 1, f);
    // The label sides step within the sizes the edits accept, from the size on show.
    c.labelHeightSpin = new UpDown(QStringLiteral("KivontaSpin4"), c.labelHeight, minLabelSideMillimetres,
                                   maxLabelSideMillimetres, 1, f);
    c.labelWidthSpin = new UpDown(QStringLiteral("KivontaSpin5"), c.labelWidth, minLabelSideMillimetres,
                                  maxLabelSideMillimetres, 1, f);
    c.topMarginSpin = new UpDown(QStringLiteral("KivontaSpin6"), c.topMargin, -100, 100, 1, f);
    c.leftMarginSpin = new UpDown(QStringLiteral("KivontaSpin7"), c.leftMargin, -100, 100, 1, f);
    c.horizontalGapSpin = new UpDown(QStringLiteral("KivontaSpin8"), c.horizontalGap, -100, 100, 1, f);
    c.verticalGapSpin = new UpDown(QStringLiteral("KivontaSpin9"), c.verticalGap, -100, 100, 1, f);

    c.fitsLight = new QLabel(f);
    c.fitsLight->setObjectName(QStringLiteral("Image1"));
    c.fitsLight->setPixmap(lightPixmap(QColor(0x20, 0xc0, 0x20)));
    c.fitsLight->setAccessibleName(QStringLiteral("The labels fit on the sheet"));
    c.notFitLight = new QLabel(f);
    c.notFitLight->setObjectName(QStringLiteral("Image2"));
    c.notFitLight->setPixmap(lightPixmap(QColor(0xe0, 0x20, 0x20)));
    c.notFitLight->setAccessibleName(QStringLiteral("The labels do not fit on the sheet"));
    c.notFitLight->hide();

    c.sheetReference = caption(QStringLiteral("01278"), f);
    c.sheetReference->setObjectName(QStringLiteral("Label16"));
    c.labelSize = caption(QStringLiteral("57 mm    x  105 mm"), f);
    c.labelSize->setObjectName(QStringLiteral("Label18"));
    c.labelCount = caption(QStringLiteral("10"), f);
    c.labelCount->setObjectName(QStringLiteral("Label20"));

    auto *grid = new QGridLayout(f);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(6);

    auto pair = [](FlatEdit *e, UpDown *s, QWidget *parent) {
        auto *w = new QWidget(parent);
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(0);
        h->addWidget(e);
        h->addWidget(s);
        s->setFixedHeight(e->sizeHint().height());
        return w;
    };

    grid->addWidget(c.fitsLight, 0, 0, 3, 1, Qt::AlignCenter);
    grid->addWidget(c.notFitLight, 0, 0, 3, 1, Qt::AlignCenter);
    grid->setColumnMinimumWidth(0, 40);

    grid->addWidget(caption(QStringLiteral("Rows:"), f), 0, 1);
    grid->addWidget(pair(c.rowCount, c.rowCountSpin, f), 0, 2);
    grid->addWidget(caption(QStringLiteral("Column:"), f), 0, 3);
    grid->addWidget(pair(c.columnCount, c.columnCountSpin, f), 0, 4);

    grid->addWidget(caption(QStringLiteral("Height:"), f), 1, 1);
    grid->addWidget(pair(c.labelHeight, c.labelHeightSpin, f), 1, 2);
    grid->addWidget(caption(QStringLiteral("mm      X         Width:"), f), 1, 3);
    grid->addWidget(pair(c.labelWidth, c.labelWidthSpin, f), 1, 4);
    grid->addWidget(caption(QStringLiteral("mm"), f), 1, 5);

    grid->addWidget(caption(QStringLiteral("Top Margin:"), f), 2, 1);
    grid->addWidget(pair(c.topMargin, c.topMarginSpin, f), 2, 2);
    grid->addWidget(caption(QStringLiteral("mm           Left Margin:"), f), 2, 3);
    grid->addWidget(pair(c.leftMargin, c.leftMarginSpin, f), 2, 4);
    grid->addWidget(caption(QStringLiteral("mm"), f), 2, 5);

    grid->setColumnMinimumWidth(6, 16);
    grid->addWidget(caption(QStringLiteral("Selected Label:"), f), 0, 7, 1, 2);
    grid->addWidget(caption(QStringLiteral("Ref:"), f), 1, 7);
    grid->addWidget(c.sheetReference, 1, 8);
    grid->addWidget(caption(QStringLiteral("Dimens.Label:"), f), 2, 7);
    grid->addWidget(c.labelSize, 2, 8);
    grid->addWidget(caption(QStringLiteral("Nums.Label"), f), 3, 7);
    grid->addWidget(c.labelCount, 3, 8);

    auto *gaps = new QGroupBox(QStringLiteral("Distance between label"), f);
    gaps->setObjectName(QStringLiteral("Frame2"));
    auto *g = new QGridLayout(gaps);
    g->setContentsMargins(6, 4, 6, 4);
    g->addWidget(caption(QStringLiteral("X:"), gaps), 0, 0);
    g->addWidget(pair(c.horizontalGap, c.horizontalGapSpin, gaps), 0, 1);
    g->addWidget(caption(QStringLiteral("mm"), gaps), 0, 2);
    g->addWidget(caption(QStringLiteral("Y:"), gaps), 1, 0);
    g->addWidget(pair(c.verticalGap, c.verticalGapSpin, gaps), 1, 1);
    g->addWidget(caption(QStringLiteral("mm"), gaps), 1, 2);
    grid->setColumnMinimumWidth(9, 12);
    grid->addWidget(gaps, 0, 10, 4, 1, Qt::AlignTop);
    grid->setColumnStretch(11, 1);

    f->adjustSize();
    return c;
}

} // namespace

LayoutPane::LayoutPane(SheetGeometry &geometry, QWidget *parent)
    : QWidget(parent), m_geometry(geometry), m_zoom(std::make_unique<DesignZoom>()),
      m_rescaler(std::make_unique<ObjectRescaler>()), m_designLabel(std::make_unique<DesignLabel>(geometry))
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Dimensions Labels"));
    buildPanel();
    buildMarker();
    buildZoomControls();
    wire();
    tagAccessibility(this);
    // A press anywhere (the canvas, the grey area around it, a pane's tab, another window)
    // leaves an edit as Tab does, also where the focus would not move by itself.
    qApp->installEventFilter(this);
}

LayoutPane::~LayoutPane()
{
    // The widget's own teardown takes the focus from an edit that has it, and the edit then
    // says the user left it: nothing of the pane is left by then to settle what it shows.
    for (FlatEdit *e : {m_labelHeightEdit, m_labelWidthEdit, m_topMarginEdit, m_leftMarginEdit, m_horizontalGapEdit, m_verticalGapEdit, m_rowCountEdit, m_columnCountEdit})
        disconnect(e, &FlatEdit::leftByUser, this, nullptr);
}

void LayoutPane::buildPanel()
{
    PanelControls c = createPanel(this);
    m_frame = c.frame;
    m_rowCountEdit = c.rowCount;
    m_columnCountEdit = c.columnCount;
    m_labelHeightEdit = c.labelHeight;
    m_labelWidthEdit = c.labelWidth;
    m_topMarginEdit = c.topMargin;
    m_leftMarginEdit = c.leftMargin;
    m_horizontalGapEdit = c.horizontalGap;
    m_verticalGapEdit = c.verticalGap;
    m_rowCountSpinner = c.rowCountSpin;
    m_columnCountSpinner = c.columnCountSpin;
    m_labelHeightSpinner = c.labelHeightSpin;
    m_labelWidthSpinner = c.labelWidthSpin;
    m_topMarginSpinner = c.topMarginSpin;
    m_leftMarginSpinner = c.leftMarginSpin;
    m_horizontalGapSpinner = c.horizontalGapSpin;
    m_verticalGapSpinner = c.verticalGapSpin;
    m_fitsLight = c.fitsLight;
    m_notFitLight = c.notFitLight;
    m_sheetReferenceCaption = c.sheetReference;
    m_labelSizeCaption = c.labelSize;
    m_labelCountCaption = c.labelCount;
    m_frame->move(8, 8);
    m_frame->hide(); // shown once a catalogue row is chosen
    setMinimumSize(std::max(m_frame->width() + 16, 720), m_frame->height() + 70);
}

void LayoutPane::buildMarker()
{
    // A still, greyed picture of the panel as it looks with the default sheet.
    PanelControls c = createPanel(nullptr);
    std::unique_ptr<QFrame> still(c.frame);
    c.rowCount->setText(QStringLiteral("5"));
    c.columnCount->setText(QStringLiteral("2"));
    c.labelHeight->setText(QStringLiteral("57"));
    c.labelWidth->setText(QStringLiteral("105"));
    c.topMargin->setText(QStringLiteral("6"));
    c.leftMargin->setText(QStringLiteral("0"));
    c.labelSize->setText(QStringLiteral("57 mm x 105 mm"));
    still->resize(m_frame->size());
    still->setAttribute(Qt::WA_DontShowOnScreen);
    still->show();
    QImage shot = still->grab().toImage().convertToFormat(QImage::Format_Grayscale8).convertToFormat(
        QImage::Format_ARGB32);
    {
        QPainter p(&shot);
        p.fillRect(shot.rect(), QColor(255, 255, 255, 110)); // greyed: lighter and flat
    }
    m_designPendingMarker = new QLabel(this);
    m_designPendingMarker->setObjectName(QStringLiteral("Image3"));
    m_designPendingMarker->setAccessibleName(QStringLiteral("Design not yet placed on a sheet"));
    m_designPendingMarker->setPixmap(QPixmap::fromImage(shot));
    m_designPendingMarker->setFrameShape(QFrame::Box);
    m_designPendingMarker->move(8, 8);
    m_designPendingMarker->resize(m_frame->width() + 6, m_frame->height() + 4);
    m_designPendingMarker->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_designPendingMarker->installEventFilter(this);
    m_designPendingMarker->show();
    m_frame->raise();
}

void LayoutPane::wire()
{
    // Connected before the reactions, so that a text a reaction puts back into its own edit
    // is the one kept.
    for (FlatEdit *e : {m_labelHeightEdit, m_labelWidthEdit, m_topMarginEdit, m_leftMarginEdit, m_horizontalGapEdit, m_verticalGapEdit, m_rowCountEdit, m_columnCountEdit}) {
        const auto noteNumber = [this, e] {
            if (const auto v = SheetGeometry::number(e->text()))
                m_lastNumberText.insert(e, SheetGeometry::text(*v));
        };
        noteNumber();
        connect(e, &FlatEdit::changed, this, noteNumber);
    }
    connect(m_labelHeightEdit, &FlatEdit::changed, this, [this] { LabelHeightChanged(); });
    connect(m_labelHeightSpinner, &UpDown::valueChanged, this, [this] { LabelHeightChanged(); });
    connect(m_labelWidthEdit, &FlatEdit::changed, this, [this] { LabelWidthChanged(); });
    connect(m_labelWidthSpinner, &UpDown::valueChanged, this, [this] { LabelWidthChanged(); });
    connect(m_rowCountEdit, &FlatEdit::changed, this, [this] { RowCountChanged(Route::Edit); });
    connect(m_rowCountSpinner, &UpDown::valueChanged, this, [this] { RowCountChanged(Route::Spinner); });
    connect(m_columnCountEdit, &FlatEdit::changed, this, [this] { ColumnCountChanged(Route::Edit); });
    connect(m_columnCountSpinner, &UpDown::valueChanged, this, [this] { ColumnCountChanged(Route::Spinner); });
    connect(m_topMarginEdit, &FlatEdit::changed, this, [this] { TopMarginChanged(Route::Edit); });
    connect(m_topMarginSpinner, &UpDown::valueChanged, this, [this] { TopMarginChanged(Route::Spinner); });
    connect(m_leftMarginEdit, &FlatEdit::changed, this, [this] { LeftMarginChanged(); });
    // The left-margin spinner has no reaction of its own: its buddy write runs LeftMarginChanged.
    connect(m_horizontalGapEdit, &FlatEdit::changed, this, [this] { HorizontalGapChanged(); });
    connect(m_horizontalGapSpinner, &UpDown::valueChanged, this, [this] { HorizontalGapChanged(); });
    // Typed or stepped, a vertical gap takes effect at once, as a horizontal one does.
    connect(m_verticalGapEdit, &FlatEdit::changed, this, [this] { VerticalGapChanged(); });
    connect(m_verticalGapSpinner, &UpDown::valueChanged, this, [this] { VerticalGapChanged(); });

    // A spinner whose edit shows no number (emptied before retyping) steps from what the
    // sheet has: the label size and the counts in force.
    auto inForce = [this](const QString SheetGeometry::*field, double scale) {
        return [this, field, scale]() -> std::optional<double> {
            const auto v = SheetGeometry::number(m_geometry.*field);
            return v ? std::optional<double>(*v / scale) : std::nullopt;
        };
    };
    m_labelHeightSpinner->setValueInForce(inForce(&SheetGeometry::labelHeight, 10));
    m_labelWidthSpinner->setValueInForce(inForce(&SheetGeometry::labelWidth, 10));
    m_rowCountSpinner->setValueInForce(inForce(&SheetGeometry::rowCount, 1));
    m_columnCountSpinner->setValueInForce(inForce(&SheetGeometry::columnCount, 1));

    for (FlatEdit *e : {m_labelHeightEdit, m_labelWidthEdit, m_topMarginEdit, m_leftMarginEdit, m_horizontalGapEdit, m_verticalGapEdit, m_rowCountEdit, m_columnCountEdit}) {
        connect(e, &FlatEdit::keyTyped, this, [this, e](int &code) { filterLayoutKey(e, code); });
        connect(e, &FlatEdit::leftByUser, this, [this, e] {
            if (m_editInUse == e)
                m_editInUse = nullptr;
            settleEdit(e);
        });
        if (e == m_horizontalGapEdit)
            continue; // the horizontal gap keeps its caret where the click put it
        connect(e, &FlatEdit::gotFocus, this, [e] {
            e->selectWholeText();
            // A mouse click places the caret after the focus arrives; select again after it.
            QTimer::singleShot(0, e, [e] {
                if (e->hasFocus())
                    e->selectWholeText();
            });
        });
    }
}

void LayoutPane::setCanvas(LayoutCanvas *canvas)
{
    m_canvas = canvas;
    m_zoom->setCanvas(canvas);
    m_rescaler->setCanvas(canvas);
}

void LayoutPane::setMainLabel(MainLabel *label)
{
    m_zoom->setMainLabel(label);
    m_rescaler->setMainLabel(label);
    m_designLabel->setMainLabel(label);
}

void LayoutPane::setGripControl(GripControl *grips)
{
    m_rescaler->setGripControl(grips);
}

CanvasLayoutAdapter *LayoutPane::setDesignCanvas(DesignCanvas *canvas, QWidget *container)
{
    auto adapter = std::make_unique<CanvasLayoutAdapter>(canvas, container);
    setCanvas(adapter.get());
    m_stretchCanvas = std::move(adapter);
    return m_stretchCanvas.get();
}

void LayoutPane::buildZoomControls()
{
    // At the pane's bottom edge, below the panel: "2x" enlarges, "x" shrinks back.
    m_zoomInButton = new QPushButton(QStringLiteral("2x"), this);
    m_zoomInButton->setObjectName(QStringLiteral("Command1"));
    m_zoomInButton->setAccessibleName(QStringLiteral("Zoom in"));
    m_zoomOutButton = new QPushButton(QStringLiteral("x"), this);
    m_zoomOutButton->setObjectName(QStringLiteral("Command2"));
    m_zoomOutButton->setAccessibleName(QStringLiteral("Zoom out"));
    const int below = m_frame->y() + m_frame->height() + 8;
    m_zoomInButton->setGeometry(312, below, 49, 33);
    m_zoomOutButton->setGeometry(std::max(656, 312 + 49 + 16), below + 8, 49, 33);
    connect(m_zoomInButton, &QPushButton::clicked, this, [this] { zoomClicked(true); });
    connect(m_zoomOutButton, &QPushButton::clicked, this, [this] { zoomClicked(false); });

    // The factor picker; nothing shows it, so the factor stays as it starts.
    m_scalePicker = new QToolButton(this);
    m_scalePicker->setObjectName(QStringLiteral("Scale"));
    m_scalePicker->setText(QStringLiteral("Scale"));
    m_scalePicker->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(m_scalePicker);
    const std::pair<const char *, const char *> choices[] = {
        {"75%", "0.75"}, {"Actual Size", "1"}, {"150%", "1.5"}, {"200%", "2"}};
    for (const auto &[caption, factor] : choices) {
        const QString text = QString::fromLatin1(factor);
        menu->addAction(QString::fromLatin1(caption), this, [this, text] { m_zoom->designZoomFactor = text; });
    }
    m_scalePicker->setMenu(menu);
    m_scalePicker->hide();
    syncZoomButtons();
}

void LayoutPane::zoomClicked(bool in)
{
    // The zoom scales the objects with the canvas; that lays nothing out on the label.
    const DesignLabel::ProgramPass programPass(*m_designLabel);
    if (in)
        m_zoom->zoomIn();
    else
        m_zoom->zoomOut();
    syncZoomButtons();
}

void LayoutPane::syncZoomButtons()
{
    m_zoomInButton->setEnabled(m_zoom->zoomInEnabled());
    m_zoomOutButton->setEnabled(m_zoom->zoomOutEnabled());
}

FlatEdit *LayoutPane::edit(const QString &name) const
{
    for (FlatEdit *e : {m_rowCountEdit, m_columnCountEdit, m_labelHeightEdit, m_labelWidthEdit, m_topMarginEdit, m_leftMarginEdit, m_horizontalGapEdit, m_verticalGapEdit})
        if (e->objectName() == name)
            return e;
    return nullptr;
}

UpDown *LayoutPane::spinner(const QString &name) const
{
    for (UpDown *s : {m_rowCountSpinner, m_columnCountSpinner, m_labelHeightSpinner, m_labelWidthSpinner, m_topMarginSpinner, m_leftMarginSpinner, m_horizontalGapSpinner, m_verticalGapSpinner})
        if (s->objectName() == name)
            return s;
    return nullptr;
}

// --- captions and limits ---

QString LayoutPane::labelCount() const { return m_labelCountCaption->text(); }
QString LayoutPane::sheetReference() const { return m_sheetReferenceCaption->text(); }
QString LayoutPane::labelSizeCaption() const { return m_labelSizeCaption->text(); }
void LayoutPane::setLabelCount(const QString &text) { m_labelCountCaption->setText(text); }
void LayoutPane::setSheetReference(const QString &text) { m_sheetReferenceCaption->setText(text); }
void LayoutPane::setLabelSizeCaption(const QString &text) { m_labelSizeCaption->setText(text); }

double LayoutPane::topMarginLimit() const { return m_topMarginSpinner->maximum(); }
double LayoutPane::leftMarginLimit() const { return m_leftMarginSpinner->maximum(); }
void LayoutPane::setTopMarginLimit(double mm) { m_topMarginSpinner->setMaximum(mm); }
void LayoutPane::setLeftMarginLimit(double mm) { m_leftMarginSpinner->setMaximum(mm); }

// --- helpers ---

void LayoutPane::assignText(FlatEdit *edit, const QString &text)
{
    if (edit->text() == text)
        edit->raiseChange();
    else
        edit->setText(text);
}

void LayoutPane::setCanvasHeight(float twips)
{
    if (!m_canvas || !std::isfinite(twips))
        return;
    m_canvas->setHeightTwips(std::max(0.0f, twips));
}

void LayoutPane::setCanvasWidth(float twips)
{
    if (!m_canvas || !std::isfinite(twips))
        return;
    m_canvas->setWidthTwips(std::max(0.0f, twips));
}

void LayoutPane::centreCanvas()
{
    if (!m_canvas)
        return;
    const double ih = m_canvas->containerInnerHeightTwips();
    const double h = m_canvas->heightTwips();
    m_canvas->setTopTwips(SheetGeometry::single((ih - h) / 2));
    const double iw = m_canvas->containerInnerWidthTwips();
    const double w = m_canvas->widthTwips();
    m_canvas->setLeftTwips(SheetGeometry::single((iw - w) / 2));
}

// --- reactions ---

namespace {

// The gap the print lays between two labels: a text that is no number counts as none, as the
// print counts it.
QString gapInForce(const QString &gapMillimetres)
{
    return SheetGeometry::number(gapMillimetres) ? gapMillimetres : QStringLiteral("0");
}

} // namespace

void LayoutPane::LabelHeightChanged()
{
    if (m_puttingBack)
        return;
    const QString alto = m_labelHeightEdit->text();
    if (alto.isEmpty() || !SheetGeometry::number(alto)) {
        // Not a number (yet): nothing changes. A side the program wrote is told again
        // after such a text; one the user types is told once until the edit is left.
        if (!m_labelHeightEdit->isTyped())
            m_heightRefusalTold = false;
        return;
    }
    // A side beyond the limits is told before its figures are derived: one too large for
    // them (1e307 mm) is still a side too large.
    if (labelSideRefused(alto, m_heightRefusalTold))
        return;
    // The top margin centres the rows with the gap between them in force.
    const auto side = deriveSheetSide(alto, m_geometry.rowCount, m_geometry.sheetHeight, gapInForce(m_geometry.verticalGap));
    if (!side)
        return;
    m_geometry.labelHeight = side->labelSize;
    m_geometry.blockHeight = side->blockSize;
    m_geometry.freeHeight = side->freeSize;
    m_geometry.freeHeightAfterGaps = SheetGeometry::text(side->freeAfterGaps);
    const double m = side->centredMargin;
    setTopMarginLimit(side->marginLimit);
    assignText(m_topMarginEdit, SheetGeometry::text(m)); // runs TopMarginChanged
    m_geometry.topMargin = SheetGeometry::text(m);
    setCanvasHeight(SheetGeometry::canvasSideTwips(*SheetGeometry::number(alto)));
    centreCanvas();
    refreshFitIndicator();
}

void LayoutPane::LabelWidthChanged()
{
    if (m_puttingBack)
        return;
    const QString ancho = m_labelWidthEdit->text();
    if (ancho.isEmpty() || !SheetGeometry::number(ancho)) {
        if (!m_labelWidthEdit->isTyped())
            m_widthRefusalTold = false;
        return;
    }
    if (labelSideRefused(ancho, m_widthRefusalTold))
        return;
    const auto side = deriveSheetSide(ancho, m_geometry.columnCount, m_geometry.sheetWidth, gapInForce(m_geometry.horizontalGap));
    if (!side)
        return;
    m_geometry.labelWidth = side->labelSize;
    m_geometry.blockWidth = side->blockSize;
    m_geometry.freeWidth = side->freeSize;
    m_geometry.freeWidthAfterGaps = SheetGeometry::text(side->freeAfterGaps);
    const double m = side->centredMargin;
    setLeftMarginLimit(side->marginLimit);
    assignText(m_leftMarginEdit, SheetGeometry::text(m)); // runs LeftMarginChanged
    m_geometry.leftMargin = SheetGeometry::text(m);
    setCanvasWidth(SheetGeometry::canvasSideTwips(*SheetGeometry::number(ancho)));
    centreCanvas();
    refreshFitIndicator();
}

// Typed or stepped, a count ends with the light of the whole sheet it leaves.
void LayoutPane::RowCountChanged(Route)
{
    if (m_puttingBack)
        return;
    if (!SheetGeometry::number(m_rowCountEdit->text()))
        return; // the count follows the edit; wait until it holds a number
    m_geometry.rowCount = QString::number(m_rowCountSpinner->value());
    refreshFitIndicator();
}

void LayoutPane::ColumnCountChanged(Route)
{
    if (m_puttingBack)
        return;
    if (!SheetGeometry::number(m_columnCountEdit->text()))
        return;
    m_geometry.columnCount = QString::number(m_columnCountSpinner->value());
    refreshFitIndicator();
}

void LayoutPane::TopMarginChanged(Route route)
{
    if (m_puttingBack)
        return;
    if (route == Route::Edit) {
        if (!SheetGeometry::number(m_topMarginEdit->text()))
            return;
        m_geometry.topMargin = m_topMarginEdit->text();
    } else {
        m_geometry.topMargin = QString::number(m_topMarginSpinner->value());
    }
    refreshFitIndicator();
}

void LayoutPane::LeftMarginChanged()
{
    if (m_puttingBack)
        return;
    // The left margin the pane shows is the one the print uses, typed or stepped (its
    // spinner writes this edit), as the top margin is.
    if (!SheetGeometry::number(m_leftMarginEdit->text()))
        return;
    m_geometry.leftMargin = m_leftMarginEdit->text();
    refreshFitIndicator();
}

// A gap centres the block the print lays down: the rows or columns and the label size in
// force, whichever was typed last, and the new gap between each two of them. The block's
// figures and the margin's limit are derived afresh with it.
void LayoutPane::HorizontalGapChanged()
{
    if (m_puttingBack)
        return;
    const auto side = deriveSheetBlock(m_geometry.labelWidth, m_geometry.columnCount, m_geometry.sheetWidth, m_horizontalGapEdit->text());
    if (!side)
        return;
    m_geometry.horizontalGap = m_horizontalGapEdit->text();
    m_geometry.blockWidth = side->blockSize;
    m_geometry.freeWidth = side->freeSize;
    m_geometry.freeWidthAfterGaps = SheetGeometry::text(side->freeAfterGaps);
    setLeftMarginLimit(side->marginLimit);
    assignText(m_leftMarginEdit, SheetGeometry::text(side->centredMargin)); // runs LeftMarginChanged
    m_geometry.leftMargin = SheetGeometry::text(side->centredMargin);
    refreshFitIndicator();
}

void LayoutPane::VerticalGapChanged()
{
    if (m_puttingBack)
        return;
    const auto side = deriveSheetBlock(m_geometry.labelHeight, m_geometry.rowCount, m_geometry.sheetHeight, m_verticalGapEdit->text());
    if (!side)
        return;
    m_geometry.verticalGap = m_verticalGapEdit->text();
    m_geometry.blockHeight = side->blockSize;
    m_geometry.freeHeight = side->freeSize;
    m_geometry.freeHeightAfterGaps = SheetGeometry::text(side->freeAfterGaps);
    setTopMarginLimit(side->marginLimit);
    assignText(m_topMarginEdit, SheetGeometry::text(side->centredMargin)); // runs TopMarginChanged
    m_geometry.topMargin = SheetGeometry::text(side->centredMargin);
    refreshFitIndicator();
}

// --- fit indicator ---

void LayoutPane::refreshFitIndicator()
{
    setFits(labelsOnPage(m_geometry) == LabelsOnPage::Fit);
}

void LayoutPane::showGeometryInForce()
{
    const std::pair<FlatEdit *, const QString *> shown[] = {
        {m_topMarginEdit, &m_geometry.topMargin},
        {m_leftMarginEdit, &m_geometry.leftMargin},
        {m_horizontalGapEdit, &m_geometry.horizontalGap},
        {m_verticalGapEdit, &m_geometry.verticalGap},
    };
    for (const auto &[edit, text] : shown) {
        const auto inForce = SheetGeometry::number(*text);
        if (inForce && SheetGeometry::number(edit->text()) != inForce)
            putBack(edit, *text);
    }
    refreshFitIndicator();
}

void LayoutPane::setFits(bool fits)
{
    m_fits = fits;
    m_fitsLight->setVisible(fits);
    m_notFitLight->setVisible(!fits);
}

// --- start-up ---

void LayoutPane::writeStartSheet()
{
    // The default sheet through the reactions: counts first, since the size reactions
    // multiply by them.
    m_rowCountSpinner->setValue(5);
    m_columnCountSpinner->setValue(2);
    m_labelWidthSpinner->setValue(105);
    m_labelHeightSpinner->setValue(57);
    assignText(m_labelHeightEdit, QStringLiteral("57"));
    assignText(m_labelWidthEdit, QStringLiteral("105"));
    setCanvasHeight(SheetGeometry::canvasSideTwips(57));
    setCanvasWidth(SheetGeometry::canvasSideTwips(105));

    // No gaps.
    m_geometry.horizontalGap = QStringLiteral("0");
    m_geometry.verticalGap = QStringLiteral("0");
    m_horizontalGapSpinner->setValue(0);
    m_verticalGapSpinner->setValue(0);

    // The derived geometry, written over what the reactions derived.
    auto num = [](const QString &t) { return SheetGeometry::number(t).value_or(0.0); };
    m_geometry.labelHeight = QStringLiteral("570");
    const double blockHeight = num(m_geometry.rowCount) * num(m_geometry.labelHeight);
    m_geometry.blockHeight = SheetGeometry::text(blockHeight);
    m_geometry.freeHeight = SheetGeometry::text(num(m_geometry.sheetHeight) - blockHeight);
    const double top = num(m_geometry.freeHeight) / 10 / 2;
    setTopMarginLimit(2 * top);
    m_topMarginSpinner->setValue(6);
    m_geometry.topMargin = QStringLiteral("6");

    m_geometry.labelWidth = QStringLiteral("1050");
    const double blockWidth = num(m_geometry.columnCount) * num(m_geometry.labelWidth);
    m_geometry.blockWidth = SheetGeometry::text(blockWidth);
    m_geometry.freeWidth = SheetGeometry::text(num(m_geometry.sheetWidth) - blockWidth);
    const double left = num(m_geometry.freeWidth) / 10 / 2;
    setLeftMarginLimit(2 * left);
    m_leftMarginSpinner->setValue(static_cast<int>(numfmt::roundHalfEven(left)));
    m_geometry.leftMargin = SheetGeometry::text(left);
    refreshFitIndicator();
    m_designLabel->takeLabelInForce();
}

// --- the design-pending marker ---

QString LayoutPane::designPendingText()
{
    return QStringLiteral(
        ":] :]   Before changing the DIMENSIONS of the MAIN LABEL you MUST FINISH your MAIN DESIGN and SELECT an "
        "available LABEL in the LIST OF LABELS from 01283 to 02420   [: [:");
}

void LayoutPane::showDesignPendingMarker()
{
    m_designPendingMarker->show();
    // Once shown, the panel stays in front of the picture.
    m_frame->raise();
}

void LayoutPane::hideDesignPendingMarker()
{
    m_designPendingMarker->hide();
}

bool LayoutPane::isDesignPendingMarkerShown() const
{
    return !m_designPendingMarker->isHidden();
}

void LayoutPane::showDesignPendingNotice()
{
    messageService().info(designPendingText());
}

void LayoutPane::onCatalogueRowChosen()
{
    hideDesignPendingMarker();
    m_notFitLight->hide();
    m_frame->show();
    m_frame->raise();
}

bool LayoutPane::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::FocusIn)
        for (FlatEdit *e : {m_rowCountEdit, m_columnCountEdit, m_labelHeightEdit, m_labelWidthEdit, m_topMarginEdit, m_leftMarginEdit, m_horizontalGapEdit, m_verticalGapEdit})
            if (e == watched)
                m_editInUse = e;
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        settleEditLeftUnseen();
        settleBeforePress(watched);
    }
    if (watched == m_designPendingMarker && event->type() == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::LeftButton && m_designPendingMarker->rect().contains(me->position().toPoint())) {
            showDesignPendingNotice();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- keys ---

FlatEdit *LayoutPane::enterSuccessor(FlatEdit *from) const
{
    const FlatEdit *cycle[] = {m_labelHeightEdit, m_labelWidthEdit, m_topMarginEdit, m_leftMarginEdit, m_horizontalGapEdit, m_verticalGapEdit, m_rowCountEdit, m_columnCountEdit};
    const int n = static_cast<int>(std::size(cycle));
    for (int i = 0; i < n; ++i)
        if (cycle[i] == from)
            return const_cast<FlatEdit *>(cycle[(i + 1) % n]);
    return nullptr;
}

QString LayoutPane::labelTooLargeText()
{
    return QStringLiteral("The label is too large: its height and its width can be at most %1 mm.")
        .arg(maxLabelSideMillimetres);
}

QString LayoutPane::labelTooSmallText()
{
    return QStringLiteral("The label is too small: its height and its width must be at least %1 mm.")
        .arg(minLabelSideMillimetres);
}

namespace {

bool sideWithinLimits(std::optional<double> mm)
{
    return mm && *mm >= minLabelSideMillimetres && *mm <= maxLabelSideMillimetres;
}

} // namespace

bool LayoutPane::labelSideRefused(const QString &millimetres, bool &told)
{
    const auto mm = SheetGeometry::number(millimetres);
    if (sideWithinLimits(mm)) {
        told = false;
        return false;
    }
    // The sheet keeps the side it has: every side it took passed these limits. The text
    // stays in the edit as it was typed or written, so that the keys after it extend what
    // was refused and never make a size out of the side in force; leaving the edit shows
    // that side again. Told once, until the edit takes a side within the limits or is left;
    // a side the program wrote is told again after a text that is no number, too.
    if (!told) {
        told = true;
        messageService().info(mm && *mm < minLabelSideMillimetres ? labelTooSmallText() : labelTooLargeText());
    }
    return true;
}

void LayoutPane::putBack(FlatEdit *edit, const QString &text)
{
    const bool wasPuttingBack = std::exchange(m_puttingBack, true);
    assignText(edit, text);
    m_puttingBack = wasPuttingBack;
}

void LayoutPane::settleEdit(FlatEdit *edit)
{
    // The next text typed into the edit is a new entry: its refusals are told anew.
    m_periodTold.remove(edit);
    const bool side = edit == m_labelHeightEdit || edit == m_labelWidthEdit;
    if (side)
        (edit == m_labelHeightEdit ? m_heightRefusalTold : m_widthRefusalTold) = false;
    const auto shown = SheetGeometry::number(edit->text());
    if (side) {
        // A label side shows the size the label has, also after a number the sheet did not
        // take (one typed or stored beyond the limits).
        const bool height = edit == m_labelHeightEdit;
        const auto tenths = SheetGeometry::number(height ? m_geometry.labelHeight : m_geometry.labelWidth);
        if (!tenths || !sideWithinLimits(*tenths / 10))
            return;
        const double inForce = *tenths / 10;
        if (shown && *shown == inForce)
            return;
        putBack(edit, SheetGeometry::text(inForce));
        return;
    }
    if (shown)
        return;
    const auto last = m_lastNumberText.constFind(edit);
    if (last != m_lastNumberText.constEnd())
        putBack(edit, *last);
}

void LayoutPane::showNumberInForce(FlatEdit *edit, const QString &text)
{
    putBack(edit, text);
}

void LayoutPane::settleTypedTexts()
{
    for (FlatEdit *e : {m_rowCountEdit, m_columnCountEdit, m_labelHeightEdit, m_labelWidthEdit, m_topMarginEdit, m_leftMarginEdit, m_horizontalGapEdit, m_verticalGapEdit})
        settleEdit(e);
}

FlatEdit *LayoutPane::focusedEdit() const
{
    const QWidget *focus = m_frame->window()->focusWidget();
    for (FlatEdit *e : {m_rowCountEdit, m_columnCountEdit, m_labelHeightEdit, m_labelWidthEdit, m_topMarginEdit, m_leftMarginEdit, m_horizontalGapEdit, m_verticalGapEdit})
        if (e == focus)
            return e;
    return nullptr;
}

void LayoutPane::settleBeforePress(QObject *pressed)
{
    FlatEdit *edit = focusedEdit();
    auto *widget = pressed && pressed->isWidgetType() ? static_cast<QWidget *>(pressed) : nullptr;
    if (!edit || !widget || widget == edit || edit->isAncestorOf(widget))
        return;
    // The edit's own context menu (or any popup) is no leaving, nor is the OK of a message
    // its keys raised: the user goes on typing once it is answered.
    if (widget->window()->windowType() == Qt::Popup || QApplication::activeModalWidget())
        return;
    settleEdit(edit);
    // A press on a widget that takes no focus (the canvas, the grey area, a pane's tab) would
    // leave the focus in the edit, and the next keys with it even when the pane is out of
    // sight. The edit's own spinner keeps it: its steps start from the number settled.
    bool keepsFocus = false;
    for (UpDown *spinner : {m_rowCountSpinner, m_columnCountSpinner, m_labelHeightSpinner, m_labelWidthSpinner, m_topMarginSpinner,
                            m_leftMarginSpinner, m_horizontalGapSpinner, m_verticalGapSpinner})
        if (spinner->buddy() == edit && (spinner == widget || spinner->isAncestorOf(widget)))
            keepsFocus = true;
    if (!keepsFocus && widget->window() == edit->window() && !(widget->focusPolicy() & Qt::ClickFocus))
        edit->clearFocus();
}

void LayoutPane::settleEditLeftUnseen()
{
    // A press moves the focus to the widget it lands on before anyone sees the press; in a
    // window that is not the active one it does so without telling the edit the user was in.
    FlatEdit *edit = m_editInUse;
    if (!edit || edit->window()->focusWidget() == edit)
        return;
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return;
    m_editInUse = nullptr;
    settleEdit(edit);
}

void LayoutPane::letGoOfEdits()
{
    if (FlatEdit *edit = focusedEdit()) {
        settleEdit(edit);
        edit->clearFocus();
    }
}

QString LayoutPane::periodRefusedText()
{
    return QStringLiteral("Use a comma instead of a period");
}

void LayoutPane::filterLayoutKey(FlatEdit *edit, int &keyAscii)
{
    if (keyAscii == 13) {
        if (FlatEdit *next = enterSuccessor(edit)) {
            next->setFocus(Qt::TabFocusReason);
            next->selectWholeText();
        }
    } else if (keyAscii == 46) {
        // Refused, and told once until the edit is left; the period stays in the text, which
        // is then no number and is waited out: dropped, it would let the next digits make a
        // number of their own ("57.5" giving 575 mm, or 5 mm over a selection).
        if (!m_periodTold.contains(edit)) {
            m_periodTold.insert(edit);
            messageService().info(periodRefusedText());
        }
    }
}
