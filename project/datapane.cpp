/*
 * Builds the data pane's fixed-position controls, wires them to its signals and handlers, and
 * shows the records grid through a DataGridModel. Positions come from twip values converted to
 * pixels. Colours reach the grid through its palette and, for the lines, through a dynamic
 * property read by a proxy style. Loading a sheet fills the field list and grid, drives the
 * progress bar through a callback, then refills the sheet selector without starting another load.
 * The model must be deleted before the grid it listens to, which the destructor handles.
 */
#include "project/datapane.h"

#include "themes/helpdocuments.h"

#include "platform/accessibility.h"
#include "platform/messageservice.h"
#include "platform/quotedtext.h"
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
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QStyle>
#include <QTableView>

namespace {

// The grid lines of recordsView in the colour the palette gives them. A style sheet rule cannot carry
// it: setting a widget's sheet again brings back the palette it had when first polished, which
// undid the colours of every palette after the first.
class GridLineStyle : public QProxyStyle
{
public:
    // Qt asks for the grid-line colour as a style hint and reads the int as an RGBA value; a view
    // without a valid gridLineColour property falls back to the base style's colour.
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
    // Integer division truncates: 735 twips give 49 px, 5895 give 393, and −120 gives −8.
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
    // Without auto-fill the Window colour would not be painted behind the widget.
    w->setAutoFillBackground(true);
}

QPushButton *makeButton(QWidget *parent, const char *name, const QString &tip, QStyle::StandardPixmap icon, QRect place)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    // The tooltip doubles as the accessible name, since the buttons show only an icon.
    b->setAccessibleName(tip);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setGeometry(place);
    return b;
}

} // namespace

DataPane::DataPane(QWidget *parent) : QWidget(parent)
{
    // The controls must exist before their enabled state is set below.
    build();

    // The pane's own start state.
    setProjectPaneButtons(true, false, false, false, false, true);
    // Help is not among the six buttons setProjectPaneButtons covers, so it is enabled separately.
    helpButton->setEnabled(true);
    // A 1×1 grid holds only the corner cell, so the model shows no rows and no columns.
    m_dataGrid.resize(1, 1);

    tagAccessibility(this);
}

DataPane::~DataPane()
{
    // The model listens to m_dataGrid, which goes before the child widgets do.
    recordsView->setModel(nullptr);
    delete m_model;
}

void DataPane::build()
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Calc"));
    setBackground(this, QColor(192, 192, 255));
    // The controls keep their designed places whatever the size of the dock.
    setMinimumSize(px(15615), px(2625));

    sheetFrame = new QFrame(this);
    sheetFrame->setObjectName(QStringLiteral("Frame3"));
    sheetFrame->setFrameShape(QFrame::NoFrame);
    sheetFrame->setGeometry(twipRect(120, -120, 5895, 735));
    setBackground(sheetFrame, QColor(192, 192, 255));
    {
        QPalette pal = sheetFrame->palette();
        // The caption label created below is a child of the frame and takes this text colour from
        // it through palette propagation.
        pal.setColor(QPalette::WindowText, pal.color(QPalette::Highlight));
        sheetFrame->setPalette(pal);
    }

    sheetSelectorCaption = new QLabel(QStringLiteral("Selection Sheets OpenOffice"), sheetFrame);
    sheetSelectorCaption->setObjectName(QStringLiteral("Label1"));
    sheetSelectorCaption->setGeometry(twipRect(0, 240, 3135, 495));
    QFont labelFont;
    labelFont.setFamilies({QStringLiteral("Viner Hand ITC"), QStringLiteral("DejaVu Serif"), QStringLiteral("Serif")});
    labelFont.setPointSizeF(11.25);
    labelFont.setBold(true);
    // The designed face may be missing: shrink the stand-in until the caption fits.
    while (labelFont.pointSizeF() > 7 && QFontMetrics(labelFont).horizontalAdvance(sheetSelectorCaption->text()) > sheetSelectorCaption->width())
        labelFont.setPointSizeF(labelFont.pointSizeF() - 0.25);
    // The loop stops once the text fits the label's 209 px or the size reaches 7 points; from
    // 11.25 in steps of 0.25 that is at most 17 steps.
    sheetSelectorCaption->setFont(labelFont);

    sheetSelector = new QComboBox(sheetFrame);
    sheetSelector->setObjectName(QStringLiteral("cmbequipo"));
    sheetSelector->setGeometry(twipRect(3240, 240, 1695, 360));
    sheetSelector->setAccessibleName(QStringLiteral("Selection Sheets OpenOffice"));
    QFont comboFont;
    comboFont.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    comboFont.setPointSizeF(9.75);
    comboFont.setBold(true);
    sheetSelector->setFont(comboFont);

    loadButtonBox = new QLabel(QStringLiteral(" "), sheetFrame);
    loadButtonBox->setObjectName(QStringLiteral("Label2"));
    loadButtonBox->setGeometry(twipRect(5040, 120, 735, 615));
    setBackground(loadButtonBox, QColor(128, 128, 255));

    loadSheetButton = makeButton(sheetFrame, "PushButton1", QStringLiteral("Load Sheet OpenOffice"), QStyle::SP_ArrowDown,
                             twipRect(5160, 240, 495, 375));

    progressBar = new QProgressBar(this);
    progressBar->setObjectName(QStringLiteral("ProgressBar1"));
    progressBar->setGeometry(twipRect(5880, 120, 1095, 375));
    progressBar->setTextVisible(false);
    // The range is replaced on each load by the maximum the loader reports.
    progressBar->setRange(0, 10000);
    progressBar->setValue(0);

    projectButtonsFrame = new QFrame(this);
    projectButtonsFrame->setObjectName(QStringLiteral("Frame2"));
    projectButtonsFrame->setFrameShape(QFrame::StyledPanel);
    projectButtonsFrame->setGeometry(twipRect(6960, -120, 3735, 735));
    setBackground(projectButtonsFrame, QColor(128, 128, 255));

    const int top = 240;
    newButton = makeButton(projectButtonsFrame, "PushButton2", QStringLiteral("New"), QStyle::SP_FileIcon, twipRect(120, top, 495, 375));
    openButton = makeButton(projectButtonsFrame, "PushButton3", QStringLiteral("Open"), QStyle::SP_DialogOpenButton, twipRect(720, top, 495, 375));
    saveButton = makeButton(projectButtonsFrame, "PushButton4", QStringLiteral("Save"), QStyle::SP_DialogSaveButton, twipRect(1320, top, 495, 375));
    saveAsButton = makeButton(projectButtonsFrame, "PushButton6", QStringLiteral("Save AS..."), QStyle::SP_DriveFDIcon, twipRect(1920, top, 495, 375));
    openDocumentButton = makeButton(projectButtonsFrame, "PushButton5", QStringLiteral("Open OpenOffice"), QStyle::SP_FileDialogDetailedView,
                             twipRect(2520, top, 495, 375));
    helpButton = makeButton(projectButtonsFrame, "PushButton7", QStringLiteral("Help"), QStyle::SP_MessageBoxQuestion, twipRect(3120, top, 495, 375));

    recordsView = new QTableView(this);
    recordsView->setObjectName(QStringLiteral("Grid1"));
    recordsView->setGeometry(twipRect(120, 720, 10575, 1815));
    recordsView->setAccessibleName(QStringLiteral("Grid1"));
    recordsView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    recordsView->setSelectionBehavior(QAbstractItemView::SelectItems);
    recordsView->horizontalHeader()->setDefaultSectionSize(110);
    recordsView->horizontalHeader()->setHighlightSections(false);
    recordsView->verticalHeader()->setDefaultSectionSize(20);
    recordsView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The model must exist before applyGridColours below, which sets its cell background.
    m_model = new DataGridModel(m_dataGrid, this);
    recordsView->setModel(m_model);
    auto *gridStyle = new GridLineStyle;
    // QWidget::setStyle does not take ownership, so parenting the style to the view deletes it
    // with the view.
    gridStyle->setParent(recordsView);
    recordsView->setStyle(gridStyle);

    magnifierHolder = new QWidget(this);
    magnifierHolder->setObjectName(QStringLiteral("Ampliador11Holder"));
    magnifierHolder->setGeometry(twipRect(10920, 720, 4575, 1815));

    // The grid's own colours as designed, then the three the pane's load sets.
    m_gridColours = {QColor(192, 255, 192), QColor(128, 255, 128), QColor(255, 255, 255), QColor(128, 255, 128)};
    // The brace list fills cells, background, fixed and lines in that order; the two lines below
    // then replace fixed and lines.
    m_gridColours.fixed = QColor(208, 215, 229);
    m_gridColours.lines = QColor(158, 182, 206);
    applyGridColours();
    {
        // applyGridColours starts from the view's current palette and changes only other roles, so
        // these selection colours survive later setGridColours calls.
        QPalette pal = recordsView->palette();
        pal.setColor(QPalette::Highlight, QColor(255, 213, 141));
        pal.setColor(QPalette::HighlightedText, Qt::black);
        recordsView->setPalette(pal);
    }

    connect(loadSheetButton, &QPushButton::clicked, this, [this] { onLoadSheetButton(); });
    // activated fires only on a user's choice, not on the setCurrentIndex call in loadSheet.
    connect(sheetSelector, &QComboBox::activated, this, [this](int position) { onSheetChosen(position); });
    connect(newButton, &QPushButton::clicked, this, &DataPane::newRequested);
    connect(openButton, &QPushButton::clicked, this, &DataPane::openRequested);
    connect(saveButton, &QPushButton::clicked, this, &DataPane::saveRequested);
    connect(saveAsButton, &QPushButton::clicked, this, &DataPane::saveAsRequested);
    connect(openDocumentButton, &QPushButton::clicked, this, [this] { onOpenDocumentButton(); });
    connect(helpButton, &QPushButton::clicked, this, [this] { onHelpButton(); });
}

void DataPane::setGridColours(const GridColours &colours)
{
    m_gridColours = colours;
    applyGridColours();
}

void DataPane::applyGridColours()
{
    // GridLineStyle reads this property each time the view paints its lines.
    recordsView->setProperty("gridLineColour", m_gridColours.lines);
    QPalette pal = recordsView->palette();
    pal.setColor(QPalette::Base, m_gridColours.background); // the area beyond the cells
    pal.setColor(QPalette::Window, m_gridColours.background);
    // Button and ButtonText serve the header views, which get this palette below.
    pal.setColor(QPalette::Button, m_gridColours.fixed);
    pal.setColor(QPalette::Text, Qt::black);
    pal.setColor(QPalette::ButtonText, Qt::black);
    recordsView->setPalette(pal);
    recordsView->horizontalHeader()->setPalette(pal);
    recordsView->verticalHeader()->setPalette(pal);
    // Under the window's style sheet the viewport keeps the palette it was first polished with.
    recordsView->viewport()->setPalette(pal);
    // Cells get their colour through the model's BackgroundRole, so Base only shows where there
    // are no cells.
    m_model->setCellBackground(m_gridColours.cells);
}

void DataPane::setProjectPaneButtons(bool load, bool newProject, bool open, bool save, bool saveAs, bool openDocument)
{
    loadSheetButton->setEnabled(load);
    newButton->setEnabled(newProject);
    openButton->setEnabled(open);
    saveButton->setEnabled(save);
    saveAsButton->setEnabled(saveAs);
    openDocumentButton->setEnabled(openDocument);
}

QString DataPane::projectName() const
{
    return m_projectNameSource ? m_projectNameSource() : QStringLiteral("Lintavo Open");
}

void DataPane::onLoadSheetButton()
{
    // Load and open-document on, the four project commands off.
    setProjectPaneButtons(true, false, false, false, false, true);
    // The load button always loads the first sheet, with its records numbered.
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
            // max(1, …) keeps a reported maximum of 0 from making a 0–0 range, which QProgressBar
            // shows as a busy indicator; the value then moves within that range.
            progressBar->setMaximum(std::max(1, maximum));
            progressBar->setValue(value);
        },
        {}, numberRecords);
    // Reset after both success and failure, so the bar is empty once the load returns.
    progressBar->setValue(0);
    if (!load.loaded)
        return false;
    {
        // The selector's own refill starts no further load.
        const QSignalBlocker block(sheetSelector);
        sheetSelector->clear();
        // A long name shows by its start; the item keeps the whole name. The names go in
        // together, so that the selector's list takes them in one step, not one by one.
        if (auto *list = qobject_cast<QStandardItemModel *>(sheetSelector->model())) {
            QList<QStandardItem *> items;
            items.reserve(load.sheetNames.size());
            for (const QString &name : load.sheetNames) {
                auto *item = new QStandardItem(quotedExcerpt(name));
                // The full name is stored under Qt::UserRole, the role addItem uses for its
                // userData, so both branches leave alike items.
                item->setData(name, Qt::UserRole);
                items.append(item);
            }
            // QComboBox's default model is a QStandardItemModel, so this branch is normally taken;
            // appendRows inserts all rows in one insertion.
            list->invisibleRootItem()->appendRows(items);
        } else {
            for (const QString &name : load.sheetNames)
                sheetSelector->addItem(quotedExcerpt(name), name);
        }
        // Still under the blocker, so currentIndexChanged is not emitted either; the loaded
        // sheet's place in the list is taken to equal sheetIndex.
        sheetSelector->setCurrentIndex(sheetIndex);
    }
    // Emitted after the blocker is released and the selector is refilled, so listeners see the new
    // names.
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
