#include "project/datapane.h"

#include "themes/helpdocuments.h"

#include "platform/accessibility.h"
#include "platform/messageservice.h"
#include "storage/datadocument.h"
#include "project/datagridmodel.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QStyle>
#include <QTableView>

namespace {

// The grid lines of Grid1 in the colour the palette gives them. A style sheet rule cannot carry
// it: setting a widget's sheet again brings back the palette it had when first polished, which
// undid the colours of every palette after the first.
class GridLineStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_Table_GridLineColor && widget) {
            const QColor lines = widget->property("gridLineColour").value<QColor>();
            if (lines.isValid())
                return int(lines.rgba());
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// The pane is laid out in twips, as designed; 15 twips to the pixel.
constexpr int px(int twips)
{
    return twips / 15;
}

QRect twipRect(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

void setBackground(QWidget *w, const QColor &colour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

QPushButton *makeButton(QWidget *parent, const char *name, const QString &tip, QStyle::StandardPixmap icon, QRect place)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setGeometry(place);
    return b;
}

} // namespace

DataPane::DataPane(QWidget *parent) : QWidget(parent)
{
    build();

    // The pane's own start state.
    setProjectPaneButtons(true, false, false, false, false, true);
    PushButton7->setEnabled(true);
    m_dataGrid.resize(1, 1);

    tagAccessibility(this);
}

DataPane::~DataPane()
{
    // The model listens to m_dataGrid, which goes before the child widgets do.
    Grid1->setModel(nullptr);
    delete m_model;
}

void DataPane::build()
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Calc"));
    setBackground(this, QColor(192, 192, 255));
    // The controls keep their designed places whatever the size of the dock.
    setMinimumSize(px(15615), px(2625));

    Frame3 = new QFrame(this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Frame3->setFrameShape(QFrame::NoFrame);
    Frame3->setGeometry(twipRect(120, -120, 5895, 735));
    setBackground(Frame3, QColor(192, 192, 255));
    {
        QPalette pal = Frame3->palette();
        pal.setColor(QPalette::WindowText, pal.color(QPalette::Highlight));
        Frame3->setPalette(pal);
    }

    Label1 = new QLabel(QStringLiteral("Selection Sheets OpenOffice"), Frame3);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twipRect(0, 240, 3135, 495));
    QFont labelFont;
    labelFont.setFamilies({QStringLiteral("Viner Hand ITC"), QStringLiteral("DejaVu Serif"), QStringLiteral("Serif")});
    labelFont.setPointSizeF(11.25);
    labelFont.setBold(true);
    labelFont.setItalic(true);
    // The designed face may be missing: shrink the stand-in until the caption fits.
    while (labelFont.pointSizeF() > 7 && QFontMetrics(labelFont).horizontalAdvance(Label1->text()) > Label1->width())
        labelFont.setPointSizeF(labelFont.pointSizeF() - 0.25);
    Label1->setFont(labelFont);

    cmbequipo = new QComboBox(Frame3);
    cmbequipo->setObjectName(QStringLiteral("cmbequipo"));
    cmbequipo->setGeometry(twipRect(3240, 240, 1695, 360));
    cmbequipo->setAccessibleName(QStringLiteral("Selection Sheets OpenOffice"));
    QFont comboFont;
    comboFont.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    comboFont.setPointSizeF(9.75);
    comboFont.setBold(true);
    cmbequipo->setFont(comboFont);

    Label2 = new QLabel(QStringLiteral(" "), Frame3);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(twipRect(5040, 120, 735, 615));
    setBackground(Label2, QColor(128, 128, 255));

    PushButton1 = makeButton(Frame3, "PushButton1", QStringLiteral("Load Sheet OpenOffice"), QStyle::SP_ArrowDown,
                             twipRect(5160, 240, 495, 375));

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(twipRect(5880, 120, 1095, 375));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setRange(0, 10000);
    ProgressBar1->setValue(0);

    Frame2 = new QFrame(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setFrameShape(QFrame::StyledPanel);
    Frame2->setGeometry(twipRect(6960, -120, 3735, 735));
    setBackground(Frame2, QColor(128, 128, 255));

    const int top = 240;
    PushButton2 = makeButton(Frame2, "PushButton2", QStringLiteral("New"), QStyle::SP_FileIcon, twipRect(120, top, 495, 375));
    PushButton3 = makeButton(Frame2, "PushButton3", QStringLiteral("Open"), QStyle::SP_DialogOpenButton, twipRect(720, top, 495, 375));
    PushButton4 = makeButton(Frame2, "PushButton4", QStringLiteral("Save"), QStyle::SP_DialogSaveButton, twipRect(1320, top, 495, 375));
    PushButton6 = makeButton(Frame2, "PushButton6", QStringLiteral("Save AS..."), QStyle::SP_DriveFDIcon, twipRect(1920, top, 495, 375));
    PushButton5 = makeButton(Frame2, "PushButton5", QStringLiteral("Open OpenOffice"), QStyle::SP_FileDialogDetailedView,
                             twipRect(2520, top, 495, 375));
    PushButton7 = makeButton(Frame2, "PushButton7", QStringLiteral("Help"), QStyle::SP_MessageBoxQuestion, twipRect(3120, top, 495, 375));

    Grid1 = new QTableView(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setGeometry(twipRect(120, 720, 10575, 1815));
    Grid1->setAccessibleName(QStringLiteral("Grid1"));
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    Grid1->horizontalHeader()->setDefaultSectionSize(110);
    Grid1->horizontalHeader()->setHighlightSections(false);
    Grid1->verticalHeader()->setDefaultSectionSize(20);
    Grid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_model = new DataGridModel(m_dataGrid, this);
    Grid1->setModel(m_model);
    auto *gridStyle = new GridLineStyle;
    gridStyle->setParent(Grid1);
    Grid1->setStyle(gridStyle);

    magnifierHolder = new QWidget(this);
    magnifierHolder->setObjectName(QStringLiteral("Ampliador11Holder"));
    magnifierHolder->setGeometry(twipRect(10920, 720, 4575, 1815));

    // The grid's own colours as designed, then the three the pane's load sets.
    m_gridColours = {QColor(192, 255, 192), QColor(128, 255, 128), QColor(255, 255, 255), QColor(128, 255, 128)};
    m_gridColours.fixed = QColor(208, 215, 229);
    m_gridColours.lines = QColor(158, 182, 206);
    applyGridColours();
    {
        QPalette pal = Grid1->palette();
        pal.setColor(QPalette::Highlight, QColor(255, 213, 141));
        pal.setColor(QPalette::HighlightedText, Qt::black);
        Grid1->setPalette(pal);
    }

    connect(PushButton1, &QPushButton::clicked, this, [this] { onLoadSheetButton(); });
    connect(cmbequipo, &QComboBox::activated, this, [this](int position) { onSheetChosen(position); });
    connect(PushButton2, &QPushButton::clicked, this, &DataPane::newRequested);
    connect(PushButton3, &QPushButton::clicked, this, &DataPane::openRequested);
    connect(PushButton4, &QPushButton::clicked, this, &DataPane::saveRequested);
    connect(PushButton6, &QPushButton::clicked, this, &DataPane::saveAsRequested);
    connect(PushButton5, &QPushButton::clicked, this, [this] { onOpenDocumentButton(); });
    connect(PushButton7, &QPushButton::clicked, this, [this] { onHelpButton(); });
}

void DataPane::setGridColours(const GridColours &colours)
{
    m_gridColours = colours;
    applyGridColours();
}

void DataPane::applyGridColours()
{
    Grid1->setProperty("gridLineColour", m_gridColours.lines);
    QPalette pal = Grid1->palette();
    pal.setColor(QPalette::Base, m_gridColours.background); // the area beyond the cells
    pal.setColor(QPalette::Window, m_gridColours.background);
    pal.setColor(QPalette::Button, m_gridColours.fixed);
    pal.setColor(QPalette::Text, Qt::black);
    pal.setColor(QPalette::ButtonText, Qt::black);
    Grid1->setPalette(pal);
    Grid1->horizontalHeader()->setPalette(pal);
    Grid1->verticalHeader()->setPalette(pal);
    // Under the window's style sheet the viewport keeps the palette it was first polished with.
    Grid1->viewport()->setPalette(pal);
    m_model->setCellBackground(m_gridColours.cells);
}

void DataPane::setProjectPaneButtons(bool load, bool newProject, bool open, bool save, bool saveAs, bool openDocument)
{
    PushButton1->setEnabled(load);
    PushButton2->setEnabled(newProject);
    PushButton3->setEnabled(open);
    PushButton4->setEnabled(save);
    PushButton6->setEnabled(saveAs);
    PushButton5->setEnabled(openDocument);
}

QString DataPane::projectName() const
{
    return m_projectNameSource ? m_projectNameSource() : QStringLiteral("Lintavo Open");
}

void DataPane::onLoadSheetButton()
{
    // Load and open-document on, the four project commands off.
    setProjectPaneButtons(true, false, false, false, false, true);
    loadSheet(0);
}

void DataPane::onSheetChosen(int position)
{
    // Every load numbers its records: numbers left from another sheet would be wrong or missing.
    if (position >= 0 && position <= 2)
        loadSheet(position);
}

bool DataPane::loadSheet(int sheetIndex, bool numberRecords)
{
    const DataSheetLoad load = LoadDataSheet(
        projectName(), sheetIndex, m_fieldList, m_dataGrid,
        [this](int value, int maximum) {
            ProgressBar1->setMaximum(std::max(1, maximum));
            ProgressBar1->setValue(value);
        },
        {}, numberRecords);
    ProgressBar1->setValue(0);
    if (!load.loaded)
        return false;
    {
        // The selector's own refill starts no further load.
        const QSignalBlocker block(cmbequipo);
        cmbequipo->clear();
        cmbequipo->addItems(load.sheetNames);
        cmbequipo->setCurrentIndex(sheetIndex);
    }
    emit sheetLoaded(sheetIndex);
    return true;
}

void DataPane::onOpenDocumentButton()
{
    // Save and this button off, the other four on; they stay so whatever happens next.
    setProjectPaneButtons(true, true, true, false, true, false);
    OpenDataDocument(projectName());
}

void DataPane::onHelpButton()
{
    openHelpDocument(kUserGuide);
}
