/*
 * Implements a two-column tree of category bands and typed rows, where each row's tree item stores
 * the row's address and the grid checks that address against its live rows before using it. Inline
 * editors for plain, choice and Boolean rows queue their text with queueCommit, and the queue is
 * applied later from the event loop through commitText or commitBoolean. Colour, font and picture
 * rows instead go through editWithDialog and whichever dialogs are installed. Every commit
 * compares the new shown text with the old one before raiseChanged emits anything. A generation
 * counter, raised by clearCategories, lets queued commits and open dialogs tell that their rows
 * are gone.
 */
#include "platform/propertygrid.h"

#include "platform/fontdialog.h"
#include "platform/numberformat.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>

namespace {

// Unpacks 0x00BBGGRR with red in the low byte, so 0x0000FF gives pure red and 0xFF0000 gives pure
// blue; the top byte is ignored.
QColor colourFromBgr(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

QString colourText(quint32 bgr)
{
    // Upper-case #RRGGBB, e.g. 0x0080FF gives "#FF8000"; colour rows show this text, and
    // commitColour compares against it.
    return colourFromBgr(bgr).name(QColor::HexRgb).toUpper();
}

// Contrast of two colours as the ratio of their relative luminances (1 = the same, 21 = black on white).
double contrastRatio(const QColor &a, const QColor &b)
{
    // Each sRGB channel is linearised and weighted into relative luminance. The 0.05 added to both
    // sides keeps black finite, so black on white gives (1 + 0.05) / (0 + 0.05) = 21.
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// bandTextColour keeps the second accent only when its ratio against the band reaches this value.
constexpr double kMinimumBandContrast = 2.0;

QIcon swatch(quint32 bgr)
{
    // A 12×12 square of the colour with a black outline, so a white swatch still stands out on a
    // white row.
    QPixmap pm(12, 12);
    pm.fill(colourFromBgr(bgr));
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.drawRect(0, 0, 11, 11);
    p.end();
    // The selected row shows the same colour: left to the style, the swatch would be tinted
    // with the selection band and look like another colour than the one the row holds.
    QIcon icon(pm);
    icon.addPixmap(pm, QIcon::Selected);
    return icon;
}

// The grid's own text form of a value.
QString valueText(const QVariant &v)
{
    // Floats, doubles and bools go through numfmt so they show in the grid's own number form;
    // other types use QVariant's conversion, so a QString value shows unchanged.
    switch (v.typeId()) {
    case QMetaType::Float:
        return numfmt::formatSingle(v.toFloat());
    case QMetaType::Double:
        return numfmt::formatNumber(v.toDouble());
    case QMetaType::Bool:
        return numfmt::formatFlag(v.toBool());
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return v.toString();
    default:
        return v.toString();
    }
}

class QtGridDialogs : public PropertyGridDialogs
{
public:
    std::optional<quint32> chooseColour(QWidget *parent, quint32 currentBgr) override
    {
        // The dialog returns an invalid colour on cancel; that maps to nothing, so no commit
        // follows.
        const QColor c = QColorDialog::getColor(colourFromBgr(currentBgr), parent);
        if (!c.isValid())
            return std::nullopt;
        // Packs the choice back into 0x00BBGGRR, the reverse of colourFromBgr.
        return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
    }
    std::optional<FontChoice> chooseFont(QWidget *parent, const QFont &current, std::optional<quint32> colourBgr) override
    {
        // Our own dialog: Qt's has no colour, and the Font rows write the text's and the
        // bars' colour from it.
        FontDialog dialog(current, colourBgr, parent);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return FontChoice{dialog.selectedFont(), dialog.selectedColourBgr()};
    }
    std::optional<QString> choosePictureFile(QWidget *parent, const QString &currentPath) override
    {
        const QString path = QFileDialog::getOpenFileName(parent, QStringLiteral("Picture"), currentPath,
                                                          QStringLiteral("Pictures (*.bmp *.jpg *.jpeg *.png *.gif);;All files (*)"));
        // getOpenFileName gives an empty path on cancel.
        if (path.isEmpty())
            return std::nullopt;
        return path;
    }
};

// Set by setPropertyGridDialogs and not owned; null means the built-in Qt dialogs are used.
PropertyGridDialogs *g_dialogs = nullptr;

// Item role on column 0 holding the row's address as a quintptr. Category bands never set it, so
// for them it reads as 0.
constexpr int kRowRole = Qt::UserRole + 1;

// Inline editors of plain, choice and Boolean rows; the edit reaches the grid once the editor
// has closed, so that a message box shown by a handler never runs inside the view's commit.
class RowDelegate : public QStyledItemDelegate
{
public:
    explicit RowDelegate(PropertyGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    // Only column 1 gets an editor, and returning nullptr leaves colour, font and picture rows to
    // their dialogs. Every editor made here is reported with editorOpened, so that finishEditing
    // can flush it later.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        PropertyGridRow *row = rowAt(index);
        if (!row || index.column() != 1)
            return nullptr;
        if (row->itemType() == PropertyRowBoolean) {
            // runPendingCommits treats the literal "True" as on and any other text as off.
            auto *box = new QComboBox(parent);
            box->addItems({QStringLiteral("True"), QStringLiteral("False")});
            m_grid->editorOpened(box, index);
            return box;
        }
        if (row->itemType() != PropertyRowPlain)
            return nullptr;
        QWidget *editor = nullptr;
        if (row->isChoiceRow()) {
            auto *box = new QComboBox(parent);
            // With the choice option on, the combo is read-only, so only listed choices can be
            // picked; otherwise text can be typed.
            box->setEditable(!row->choiceOption());
            box->addItems(row->choices());
            editor = box;
        } else {
            editor = new QLineEdit(parent);
        }
        m_grid->editorOpened(editor, index);
        return editor;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        PropertyGridRow *row = rowAt(index);
        if (!row)
            return;
        if (auto *box = qobject_cast<QComboBox *>(editor)) {
            // The match is exact and case-sensitive, so "yes" does not select a "Yes" choice.
            const int i = box->findText(row->text(), Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (i >= 0) {
                box->setCurrentIndex(i);
            } else if (box->isEditable()) {
                box->setEditText(row->text());
            } else {
                // A value shown that is none of the choices (a bare "3") stays on show and is
                // what closing the editor commits, so that opening and leaving it changes
                // nothing; only picking a choice does.
                box->insertItem(0, row->text());
                box->setCurrentIndex(0);
            }
        } else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
            edit->setText(row->text());
        }
    }

    // The model is never written here. The text is queued and applied only after the view has
    // finished closing the editor.
    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        PropertyGridRow *row = rowAt(index);
        if (!row)
            return;
        QString text;
        if (auto *box = qobject_cast<QComboBox *>(editor))
            text = box->currentText();
        else if (auto *edit = qobject_cast<QLineEdit *>(editor))
            text = edit->text();
        else
            return;
        m_grid->queueCommit(row, text);
    }

private:
    PropertyGridRow *rowAt(const QModelIndex &index) const
    {
        // Reads the column-0 sibling, because editors sit in column 1 and only column 0 carries
        // kRowRole.
        return reinterpret_cast<PropertyGridRow *>(index.sibling(index.row(), 0).data(kRowRole).value<quintptr>());
    }
    PropertyGrid *m_grid;
};

} // namespace

PropertyGridDialogs &propertyGridDialogs()
{
    // Built on first use, and serves whenever no dialogs are installed.
    static QtGridDialogs qtDialogs;
    return g_dialogs ? *g_dialogs : qtDialogs;
}

void setPropertyGridDialogs(PropertyGridDialogs *dialogs)
{
    g_dialogs = dialogs;
}

// ---------------------------------------------------------------- rows

PropertyGridRow::PropertyGridRow(PropertyGridCategory *category, int type, const QString &title)
    : m_category(category), m_type(type), m_title(title)
{
}

// Font rows also take their parts from a QFont value, so describe and font() reflect it. Other
// types only store the value before the shown text is rebuilt.
void PropertyGridRow::setValue(const QVariant &value)
{
    m_value = value;
    if (m_type == PropertyRowFont && value.canConvert<QFont>())
        setFontParts(value.value<QFont>());
    refreshText();
}

void PropertyGridRow::setFontParts(const QFont &font)
{
    m_fontName = font.family();
    // A point size of zero or less (Qt reports -1 for pixel-sized fonts) becomes 0, which font()
    // leaves unset. Other sizes are rounded to four decimals, so 10.123456 becomes 10.1235.
    m_fontSize = font.pointSizeF() > 0 ? std::round(font.pointSizeF() * 10000.0) / 10000.0 : 0.0;
    m_fontBold = font.bold();
    m_fontItalic = font.italic();
    m_fontUnderline = font.underline();
    m_fontStrikethrough = font.strikeOut();
}

void PropertyGridRow::setColor(quint32 bgr)
{
    // Drops the top byte, so 0xFF0000FF and 0x0000FF store the same colour.
    m_color = bgr & 0xFFFFFFu;
    refreshText();
}

void PropertyGridRow::setFontSize(double points)
{
    m_fontSize = std::round(points * 10000.0) / 10000.0;
    refreshText();
}
void PropertyGridRow::setFontBold(bool on) { m_fontBold = on; refreshText(); }
void PropertyGridRow::setFontItalic(bool on) { m_fontItalic = on; refreshText(); }
void PropertyGridRow::setFontUnderline(bool on) { m_fontUnderline = on; refreshText(); }
void PropertyGridRow::setFontStrikethrough(bool on) { m_fontStrikethrough = on; refreshText(); }

// Starts from a default QFont; an empty family or a zero size keeps the default's.
QFont PropertyGridRow::font() const
{
    QFont f;
    if (!m_fontName.isEmpty())
        f.setFamily(m_fontName);
    if (m_fontSize > 0)
        f.setPointSizeF(m_fontSize);
    f.setBold(m_fontBold);
    f.setItalic(m_fontItalic);
    f.setUnderline(m_fontUnderline);
    f.setStrikeOut(m_fontStrikethrough);
    return f;
}

// Builds the shown text per row type. A font row joins family and size with "; " and appends each
// set style flag, plus the colour's hex text when the row has one.
QString PropertyGridRow::describe() const
{
    switch (m_type) {
    case PropertyRowBoolean:
        return numfmt::formatFlag(m_value.toBool());
    case PropertyRowColour:
        return colourText(m_value.toUInt());
    case PropertyRowFont: {
        QString text = m_fontName + QStringLiteral("; ") + numfmt::formatNumber(m_fontSize);
        if (m_fontBold)
            text += QStringLiteral("; Bold");
        if (m_fontItalic)
            text += QStringLiteral("; Italic");
        if (m_fontUnderline)
            text += QStringLiteral("; Underline");
        if (m_fontStrikethrough)
            text += QStringLiteral("; Strikethrough");
        if (m_color)
            text += QStringLiteral("; ") + colourText(*m_color);
        return text;
    }
    case PropertyRowPicture: {
        if (!m_filePath.isEmpty())
            return QFileInfo(m_filePath).fileName();
        // A null variant or a null pixmap both count as no picture.
        const bool none = m_value.isNull() || (m_value.canConvert<QPixmap>() && m_value.value<QPixmap>().isNull());
        return none ? QStringLiteral("(None)") : QStringLiteral("(Picture)");
    }
    default:
        return valueText(m_value);
    }
}

// m_text is updated even before the row has a tree item; addItem relies on this order by setting
// m_item before setValue.
void PropertyGridRow::refreshText()
{
    m_text = describe();
    if (!m_item)
        return;
    m_item->setText(1, m_text);
    if (m_type == PropertyRowColour)
        m_item->setIcon(1, swatch(m_value.toUInt()));
    else if (m_type == PropertyRowFont && m_color)
        m_item->setIcon(1, swatch(*m_color));
}

// ---------------------------------------------------------------- categories

PropertyGridCategory::PropertyGridCategory(PropertyGrid *grid, const QString &title)
    : m_grid(grid), m_title(title)
{
}

void PropertyGridCategory::setExpanded(bool on)
{
    if (m_item)
        m_item->setExpanded(on);
}

bool PropertyGridCategory::isExpanded() const
{
    return m_item && m_item->isExpanded();
}

// The new tree item hangs under the category band and carries the row's address. The row is owned
// by m_rows, and the returned pointer lasts until the categories are cleared.
PropertyGridRow *PropertyGridCategory::addItem(int itemType, const QString &title, const QVariant &value)
{
    std::unique_ptr<PropertyGridRow> row(new PropertyGridRow(this, itemType, title));
    auto *item = new QTreeWidgetItem(m_item, QStringList{title});
    item->setData(0, kRowRole, QVariant::fromValue(quintptr(row.get())));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    row->m_item = item;
    row->setValue(value);
    m_rows.push_back(std::move(row));
    return m_rows.back().get();
}

// ---------------------------------------------------------------- grid

PropertyGrid::PropertyGrid(QWidget *parent)
    : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("PropertyGrid1"));
    setColumnCount(2);
    setHeaderLabels({QStringLiteral("Property"), QStringLiteral("Value")});
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header()->setStretchLastSection(true);
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    // The delegate is parented to the grid and decides which rows get inline editors.
    setItemDelegate(new RowDelegate(this));
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    // Activation (e.g. Enter on a row) opens the dialog of colour, font and picture rows.
    connect(this, &QTreeWidget::itemActivated, this, &PropertyGrid::onItemActivated);
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item, int column) {
        PropertyGridRow *row = rowOf(item);
        if (!row)
            return;
        // Plain rows open their editor in the value column whichever column was clicked.
        if (column == 0 && (row->itemType() == PropertyRowPlain || row->itemType() == PropertyRowBoolean))
            editItem(item, 1);
        // Colour, font and picture rows open their dialog. The view does not report a double
        // click as an activation while double clicks start inline editing, so it is taken here.
        if (isDialogRow(row)) {
            // The same double click may also be reported as an activation; the flag makes
            // onItemActivated skip it, so only one dialog opens.
            m_dialogOpenedByDoubleClick = true;
            editWithDialog(row);
        }
    });
    // Applies the default colours: white background, grey bands and black band text.
    applyColours();
}

int PropertyGrid::widthToShowRows() const
{
    // The title column is sized to its contents; the value column takes what is left.
    const int titles = std::max(sizeHintForColumn(0), header()->sectionSizeHint(0));
    const int values = std::max(sizeHintForColumn(1), header()->sectionSizeHint(1));
    // Both frame sides and a scroll bar's width are always counted, whether or not a bar is
    // showing.
    return titles + values + 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
}

PropertyGrid::~PropertyGrid()
{
    // Deletes the tree items before the member vectors free the rows and categories that point at
    // them.
    clear();
}

void PropertyGrid::editorOpened(QWidget *editor, const QModelIndex &index)
{
    // m_openEditor is a QPointer, so an editor deleted by the view reads as null; the persistent
    // index follows the row if items move.
    m_openEditor = editor;
    m_openEditorIndex = QPersistentModelIndex(index);
}

void PropertyGrid::queueCommit(PropertyGridRow *row, const QString &text)
{
    // Each commit is stamped with the current generation. Only the first one in an empty queue
    // schedules a run, because runPendingCommits drains the whole queue; two editors closing
    // before the event loop turns are therefore handled by one run.
    m_pendingCommits.push_back(PendingCommit{row, text, m_generation});
    if (m_pendingCommits.size() == 1)
        QMetaObject::invokeMethod(this, &PropertyGrid::runPendingCommits, Qt::QueuedConnection);
}

void PropertyGrid::runPendingCommits()
{
    while (!m_pendingCommits.empty()) {
        // The entry is copied and removed before it is committed, because a handler may queue more
        // entries or empty the queue through clearCategories. The loop re-checks the queue each
        // time.
        const PendingCommit c = m_pendingCommits.front();
        m_pendingCommits.erase(m_pendingCommits.begin());
        if (c.generation != m_generation)
            continue; // the rows were rebuilt meanwhile
        // Boolean rows compare the combo text with "True"; other rows go through commitText's own
        // checks.
        if (c.row->itemType() == PropertyRowBoolean)
            commitBoolean(c.row, c.text == QLatin1String("True"));
        else
            commitText(c.row, c.text);
    }
}

void PropertyGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Forgets the editor, so finishEditing does not commit it a second time.
    if (editor == m_openEditor)
        m_openEditor = nullptr;
    QTreeWidget::closeEditor(editor, hint);
}

void PropertyGrid::finishEditing()
{
    // The open editor is written first, through setModelData, which queues its text. The editor is
    // then closed and the queue drained at once, so the edit lands before the caller rebuilds the
    // grid.
    if (m_openEditor && m_openEditorIndex.isValid()) {
        QWidget *editor = m_openEditor.data();
        itemDelegate()->setModelData(editor, model(), m_openEditorIndex);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    runPendingCommits();
}

void PropertyGrid::clearCategories()
{
    // The generation is raised first so queued commits and open dialogs see the change. The queue
    // and editor are dropped, and clear() deletes the tree items before m_categories frees the
    // rows they point at.
    ++m_generation;
    m_pendingCommits.clear();
    m_openEditor = nullptr;
    clear();
    m_categories.clear();
}

PropertyGridCategory *PropertyGrid::addCategory(const QString &title)
{
    std::unique_ptr<PropertyGridCategory> category(new PropertyGridCategory(this, title));
    auto *item = new QTreeWidgetItem(this, QStringList{title});
    // A band is enabled but neither selectable nor editable, and it spans both columns.
    item->setFlags(Qt::ItemIsEnabled);
    item->setFirstColumnSpanned(true);
    QFont f = font();
    f.setBold(true);
    item->setFont(0, f);
    category->m_item = item;
    m_categories.push_back(std::move(category));
    // Recolours every band, including the new one.
    applyColours();
    return m_categories.back().get();
}

// Searches categories in order, then rows in order, and returns the first title that matches
// exactly.
PropertyGridRow *PropertyGrid::findItem(const QString &title) const
{
    for (const auto &category : m_categories)
        for (const auto &row : category->rows())
            if (row->title() == title)
                return row.get();
    return nullptr;
}

int PropertyGrid::rowCount() const
{
    int n = 0;
    for (const auto &category : m_categories)
        n += int(category->rows().size());
    return n;
}

// The stored address is returned only if a live row of this grid has it. Bands, rows already
// cleared and items of another grid all give nullptr.
PropertyGridRow *PropertyGrid::rowOf(const QTreeWidgetItem *item) const
{
    if (!item)
        return nullptr;
    const auto ptr = reinterpret_cast<PropertyGridRow *>(item->data(0, kRowRole).value<quintptr>());
    if (!ptr)
        return nullptr;
    for (const auto &category : m_categories)
        for (const auto &row : category->rows())
            if (row.get() == ptr)
                return ptr;
    return nullptr;
}

void PropertyGrid::setBackgroundColor(quint32 bgr)
{
    // The top byte is masked off, as in the other colour setters.
    m_background = bgr & 0xFFFFFFu;
    applyColours();
}

void PropertyGrid::setAccentColor1(quint32 bgr)
{
    m_accent1 = bgr & 0xFFFFFFu;
    applyColours();
}

void PropertyGrid::setAccentColor2(quint32 bgr)
{
    m_accent2 = bgr & 0xFFFFFFu;
    applyColours();
}

// With the defaults, light grey 0xE0E0E0 against black gives a ratio of about 15.9, so black is
// kept. Two equal accents give 1 and fall through.
QColor PropertyGrid::bandTextColour() const
{
    const QColor band = colourFromBgr(m_accent1);
    const QColor text = colourFromBgr(m_accent2);
    if (contrastRatio(band, text) >= kMinimumBandContrast)
        return text;
    // The palettes give both accents one colour: the band's titles and a selected row would
    // vanish, so they take black or white, whichever stands out on the band.
    return contrastRatio(band, Qt::black) >= contrastRatio(band, Qt::white) ? QColor(Qt::black) : QColor(Qt::white);
}

void PropertyGrid::applyColours()
{
    QPalette pal = palette();
    const QColor background = colourFromBgr(m_background);
    const QColor band = colourFromBgr(m_accent1);
    const QColor bandText = bandTextColour();
    pal.setColor(QPalette::Base, background);
    pal.setColor(QPalette::Window, background);
    pal.setColor(QPalette::AlternateBase, background.darker(104));
    pal.setColor(QPalette::Highlight, band);
    pal.setColor(QPalette::HighlightedText, bandText);
    // Text must stay readable on the background whatever palette is applied.
    pal.setColor(QPalette::Text, background.lightness() < 110 ? QColor(Qt::white) : QColor(Qt::black));
    setPalette(pal);
    // Under the window's style sheet the viewport keeps the palette it was first polished with,
    // so a later palette would not reach the rows' background without this.
    viewport()->setPalette(pal);
    // Bands are repainted on each call, because their item colours do not come from the palette.
    for (const auto &category : m_categories) {
        category->m_item->setBackground(0, band);
        category->m_item->setBackground(1, band);
        category->m_item->setForeground(0, bandText);
    }
}

void PropertyGrid::raiseChanged(PropertyGridRow *row)
{
    // The generation and the shown text are captured before the first signal. If a handler
    // rebuilds the grid or sets the row back to its old text, rowEdited is skipped; e.g. typing
    // "5" into a row showing "3" and having the handler reset it to "3" raises only
    // rowValueChanged.
    const quint64 generation = m_generation;
    const QString text = row->text();
    emit rowValueChanged(row);
    if (generation != m_generation)
        return; // the first handler rebuilt the grid: the row is gone
    if (row->text() != text)
        return; // the first handler put the row back: the edit was refused
    emit rowEdited(row);
}

bool PropertyGrid::commitText(PropertyGridRow *row, const QString &text)
{
    // rowOf confirms that the row still belongs to this grid, so a row pointer kept across
    // clearCategories is refused.
    if (!row || !rowOf(row->treeItem()))
        return false;
    if (row->itemType() == PropertyRowBoolean) {
        const auto flag = numfmt::parseFlag(text);
        // Boolean text is parsed with numfmt; text it cannot parse commits nothing.
        return flag ? commitBoolean(row, *flag) : false;
    }
    if (row->itemType() != PropertyRowPlain || text == row->text())
        return false;
    // Stores the typed string whatever type the value had, so a row set from code to the double
    // 1.5 afterwards holds a QString.
    row->m_value = text;
    row->refreshText();
    raiseChanged(row);
    return true;
}

bool PropertyGrid::commitBoolean(PropertyGridRow *row, bool on)
{
    if (!row || row->itemType() != PropertyRowBoolean || !rowOf(row->treeItem()))
        return false;
    // The flag's shown form is compared, so committing the value the row already shows raises
    // nothing.
    if (numfmt::formatFlag(on) == row->text())
        return false;
    row->setValue(on);
    raiseChanged(row);
    return true;
}

bool PropertyGrid::commitColour(PropertyGridRow *row, quint32 bgr)
{
    if (!row || row->itemType() != PropertyRowColour || !rowOf(row->treeItem()))
        return false;
    bgr &= 0xFFFFFFu;
    // The colours are compared by their hex text, after masking.
    if (colourText(bgr) == row->text())
        return false;
    row->setValue(bgr);
    raiseChanged(row);
    return true;
}

bool PropertyGrid::commitFont(PropertyGridRow *row, const QFont &font, std::optional<quint32> colourBgr)
{
    if (!row || row->itemType() != PropertyRowFont || !rowOf(row->treeItem()))
        return false;
    // The font is applied on trial and the shown text compared afterwards; if it is unchanged, the
    // old value and colour are put back and nothing is raised.
    const QString before = row->text();
    const auto oldColor = row->m_color;
    const QVariant oldValue = row->m_value;
    row->m_value = QVariant::fromValue(font);
    row->setFontParts(font);
    // A missing colour from the dialog keeps the row's current one.
    if (colourBgr)
        row->m_color = *colourBgr & 0xFFFFFFu;
    row->refreshText();
    if (row->text() == before) {
        row->m_value = oldValue;
        row->m_color = oldColor;
        return false;
    }
    raiseChanged(row);
    return true;
}

bool PropertyGrid::commitPicture(PropertyGridRow *row, const QString &path)
{
    if (!row || row->itemType() != PropertyRowPicture || !rowOf(row->treeItem()))
        return false;
    // Compares the full path, not the shown file name, so a file of the same name in another
    // folder still counts as a change.
    if (path == row->m_filePath)
        return false;
    row->m_filePath = path;
    row->refreshText();
    raiseChanged(row);
    return true;
}

void PropertyGrid::editWithDialog(PropertyGridRow *row)
{
    // m_inCommit stops a second dialog from opening while one is already up.
    if (!row || !rowOf(row->treeItem()) || m_inCommit)
        return;
    m_inCommit = true;
    // The dialogs are modal and run an event loop, in which the grid may be rebuilt. A choice made
    // after the generation has changed is dropped, because the row no longer exists.
    const quint64 generation = m_generation;
    PropertyGridDialogs &dialogs = propertyGridDialogs();
    switch (row->itemType()) {
    case PropertyRowColour:
        if (auto c = dialogs.chooseColour(this, row->value().toUInt()); c && generation == m_generation)
            commitColour(row, *c);
        break;
    case PropertyRowFont:
        if (auto f = dialogs.chooseFont(this, row->font(), row->color()); f && generation == m_generation)
            commitFont(row, f->font, f->colourBgr);
        break;
    case PropertyRowPicture:
        if (auto p = dialogs.choosePictureFile(this, row->filePath()); p && generation == m_generation)
            commitPicture(row, *p);
        break;
    default:
        break;
    }
    m_inCommit = false;
}

bool PropertyGrid::isDialogRow(const PropertyGridRow *row)
{
    const int type = row->itemType();
    return type == PropertyRowColour || type == PropertyRowFont || type == PropertyRowPicture;
}

void PropertyGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The flag is cleared before and after, so it only covers activations raised during this one
    // double click.
    m_dialogOpenedByDoubleClick = false;
    QTreeWidget::mouseDoubleClickEvent(event);
    m_dialogOpenedByDoubleClick = false;
}

void PropertyGrid::onItemActivated(QTreeWidgetItem *item, int)
{
    PropertyGridRow *row = rowOf(item);
    if (!row || !isDialogRow(row))
        return;
    // The flag is set by the itemDoubleClicked handler during the same event.
    if (m_dialogOpenedByDoubleClick)
        return; // the double click that activated the row has opened its dialog already
    editWithDialog(row);
}
