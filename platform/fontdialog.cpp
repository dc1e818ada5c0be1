/*
 * Builds a modal font chooser with family, style and size combos, strikeout and underline boxes, a
 * colour list of named swatches plus an "Other..." entry, and a live sample. Every control change
 * reruns refreshSample, which renders selectedFont and selectedColourBgr into the sample, so both
 * getters always match what the sample shows. Colours travel as 0x00BBGGRR values kept as combo
 * item data; "Other..." carries kOtherColour and opens a colour chooser, and m_lastColourIndex
 * remembers the last real colour so a cancelled chooser can go back to it. accept refuses to close
 * while the typed size is out of range.
 */
#include "platform/fontdialog.h"

#include "platform/messageservice.h"
#include "platform/numberformat.h"
#include "platform/olecolor.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

// Indices of the style combo's four items, in the order they are added.
enum Style { Regular, Italic, Bold, BoldItalic };

// The outline is pulled in one pixel at right and bottom so it stays within the 16x12 pixmap; used
// for named colours and for custom ones added later.
QIcon swatch(quint32 bgr)
{
    QPixmap pm(16, 12);
    pm.fill(oleToColor(bgr));
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.drawRect(pm.rect().adjusted(0, 0, -1, -1));
    return QIcon(pm);
}

// Kept as the item data of "Other..."; the real colours are 24-bit values, so they never equal it.
constexpr int kOtherColour = -1; // the entry that opens the colour chooser

} // namespace

const QList<std::pair<QString, quint32>> &FontDialog::namedColours()
{
    // Built once on first call; values are 0x00BBGGRR, so Red is 0x0000FF and Blue 0xFF0000.
    static const QList<std::pair<QString, quint32>> colours = {
        {QStringLiteral("Black"), 0x000000},  {QStringLiteral("Maroon"), 0x000080}, {QStringLiteral("Green"), 0x008000},
        {QStringLiteral("Olive"), 0x008080},  {QStringLiteral("Navy"), 0x800000},   {QStringLiteral("Purple"), 0x800080},
        {QStringLiteral("Teal"), 0x808000},   {QStringLiteral("Gray"), 0x808080},   {QStringLiteral("Silver"), 0xC0C0C0},
        {QStringLiteral("Red"), 0x0000FF},    {QStringLiteral("Lime"), 0x00FF00},   {QStringLiteral("Yellow"), 0x00FFFF},
        {QStringLiteral("Blue"), 0xFF0000},   {QStringLiteral("Fuchsia"), 0xFF00FF}, {QStringLiteral("Aqua"), 0xFFFF00},
        {QStringLiteral("White"), 0xFFFFFF},
    };
    return colours;
}

FontDialog::FontDialog(const QFont &initial, std::optional<quint32> colourBgr, QWidget *parent)
    : QDialog(parent), m_initial(initial)
{
    setObjectName(QStringLiteral("FontDialog"));
    setWindowTitle(QStringLiteral("Font"));

    // A name the system does not have (a design made elsewhere) is kept as it is written.
    m_name = new QComboBox(this);
    m_name->setObjectName(QStringLiteral("FontName"));
    m_name->setEditable(true);
    // NoInsert keeps typed names out of the list; only the edit text carries them on into
    // selectedFont.
    m_name->setInsertPolicy(QComboBox::NoInsert);
    m_name->addItems(QFontDatabase::families());
    m_name->setEditText(initial.family());

    m_style = new QComboBox(this);
    m_style->setObjectName(QStringLiteral("FontStyle"));
    m_style->addItems({QStringLiteral("Regular"), QStringLiteral("Italic"), QStringLiteral("Bold"), QStringLiteral("Bold Italic")});
    // Maps the two flags to the enum order: bold and italic gives BoldItalic (3), italic alone
    // Italic (1), neither Regular (0).
    m_style->setCurrentIndex(initial.bold() ? (initial.italic() ? BoldItalic : Bold) : (initial.italic() ? Italic : Regular));

    m_size = new QComboBox(this);
    m_size->setObjectName(QStringLiteral("FontSize"));
    m_size->setEditable(true);
    m_size->setInsertPolicy(QComboBox::NoInsert);
    for (int points : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        m_size->addItem(QString::number(points));
    // A font sized in pixels reports a point size of -1, so such a font, like one with no size,
    // shows 8.25 instead.
    m_size->setEditText(numfmt::formatNumber(initial.pointSizeF() > 0 ? initial.pointSizeF() : 8.25));

    m_strikethrough = new QCheckBox(QStringLiteral("Stri&keout"), this);
    m_strikethrough->setObjectName(QStringLiteral("FontStrikethrough"));
    m_strikethrough->setChecked(initial.strikeOut());
    m_underline = new QCheckBox(QStringLiteral("&Underline"), this);
    m_underline->setObjectName(QStringLiteral("FontUnderline"));
    m_underline->setChecked(initial.underline());

    m_colour = new QComboBox(this);
    m_colour->setObjectName(QStringLiteral("FontColour"));
    for (const auto &[name, bgr] : namedColours())
        m_colour->addItem(swatch(bgr), name, bgr);
    // Added before selectColour runs, so a custom colour can be inserted just ahead of it.
    m_colour->addItem(QStringLiteral("Other..."), kOtherColour);
    // Only the low 24 bits are looked up, so a set high byte does not keep a named colour from
    // matching.
    selectColour(colourBgr.value_or(0x000000) & 0xFFFFFFu);

    m_sample = new QLabel(QStringLiteral("AaBbYyZz"), this);
    m_sample->setObjectName(QStringLiteral("FontSample"));
    m_sample->setAlignment(Qt::AlignCenter);
    m_sample->setMinimumSize(220, 60);
    // Needed for the Window colour set in refreshSample to be painted behind the sample text.
    m_sample->setAutoFillBackground(true);

    auto *grid = new QGridLayout;
    // Ties each caption to its control for the mnemonic and gives the control an accessible name
    // with the ampersand and colon removed: "Font st&yle:" becomes "Font style".
    auto caption = [this](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, this);
        l->setBuddy(buddy);
        buddy->setAccessibleName(QString(text).remove(QLatin1Char('&')).remove(QLatin1Char(':')));
        return l;
    };
    grid->addWidget(caption(QStringLiteral("&Font:"), m_name), 0, 0);
    grid->addWidget(caption(QStringLiteral("Font st&yle:"), m_style), 0, 1);
    grid->addWidget(caption(QStringLiteral("&Size:"), m_size), 0, 2);
    grid->addWidget(m_name, 1, 0);
    grid->addWidget(m_style, 1, 1);
    grid->addWidget(m_size, 1, 2);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 1);

    auto *effects = new QGroupBox(QStringLiteral("Effects"), this);
    auto *effectsLayout = new QGridLayout(effects);
    effectsLayout->addWidget(m_strikethrough, 0, 0, 1, 2);
    effectsLayout->addWidget(m_underline, 1, 0, 1, 2);
    effectsLayout->addWidget(caption(QStringLiteral("&Color:"), m_colour), 2, 0, 1, 2);
    effectsLayout->addWidget(m_colour, 3, 0, 1, 2);
    auto *sampleBox = new QGroupBox(QStringLiteral("Sample"), this);
    auto *sampleLayout = new QVBoxLayout(sampleBox);
    sampleLayout->addWidget(m_sample);
    auto *lower = new QHBoxLayout;
    lower->addWidget(effects);
    lower->addWidget(sampleBox, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &FontDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &FontDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(lower);
    layout->addWidget(buttons);

    connect(m_name, &QComboBox::currentTextChanged, this, &FontDialog::refreshSample);
    connect(m_style, &QComboBox::currentIndexChanged, this, &FontDialog::refreshSample);
    connect(m_size, &QComboBox::currentTextChanged, this, &FontDialog::refreshSample);
    connect(m_strikethrough, &QCheckBox::toggled, this, &FontDialog::refreshSample);
    connect(m_underline, &QCheckBox::toggled, this, &FontDialog::refreshSample);
    // activated fires only on a user choice, so the index changes made inside selectColour never
    // reopen the chooser; currentIndexChanged still refreshes the sample in both cases.
    connect(m_colour, &QComboBox::activated, this, &FontDialog::colourPicked);
    connect(m_colour, &QComboBox::currentIndexChanged, this, &FontDialog::refreshSample);
    // Renders the initial state once, since no change signal has fired yet.
    refreshSample();
}

std::optional<double> FontDialog::typedSize() const
{
    const auto size = numfmt::parseUserNumber(m_size->currentText());
    // Only 1 to 1638 points pass; unparsable or out-of-range text gives no size, which accept
    // treats as an error and selectedFont replaces with the initial size.
    if (!size || *size < 1 || *size > 1638)
        return std::nullopt;
    return size;
}

QFont FontDialog::selectedFont() const
{
    // Starts from the initial font so that properties the dialog does not show are kept; an empty
    // name leaves the initial family in place.
    QFont f(m_initial);
    const QString name = m_name->currentText().trimmed();
    if (!name.isEmpty())
        f.setFamily(name);
    f.setPointSizeF(typedSize().value_or(m_initial.pointSizeF() > 0 ? m_initial.pointSizeF() : 8.25));
    const int style = m_style->currentIndex();
    f.setBold(style == Bold || style == BoldItalic);
    f.setItalic(style == Italic || style == BoldItalic);
    f.setStrikeOut(m_strikethrough->isChecked());
    f.setUnderline(m_underline->isChecked());
    return f;
}

quint32 FontDialog::selectedColourBgr() const
{
    const int data = m_colour->currentData().toInt();
    // While "Other..." is the current entry the colour reads as 0.
    return data == kOtherColour ? 0 : quint32(data);
}

void FontDialog::selectColour(quint32 bgr)
{
    // A colour already listed, named or added earlier, is reused rather than inserted a second
    // time.
    int index = m_colour->findData(bgr);
    if (index < 0) {
        // A colour of its own (chosen before, or read from a design) stands before "Other...".
        index = m_colour->count() - 1;
        // Labelled with the colour's hex name in upper case.
        m_colour->insertItem(index, swatch(bgr), oleToColor(bgr).name().toUpper(), bgr);
    }
    m_colour->setCurrentIndex(index);
    // Recorded as the entry to return to if a later chooser is cancelled.
    m_lastColourIndex = index;
}

void FontDialog::colourPicked(int index)
{
    // Picking a real colour only makes it the entry to return to.
    if (m_colour->itemData(index).toInt() != kOtherColour) {
        m_lastColourIndex = index;
        return;
    }
    // The chooser opens on the last real colour, not on the "Other..." entry that is current now.
    const QColor chosen = QColorDialog::getColor(oleToColor(quint32(m_colour->itemData(m_lastColourIndex).toInt())), this);
    // An invalid colour means the chooser was cancelled, so the list goes back to the previous
    // entry.
    if (!chosen.isValid()) {
        m_colour->setCurrentIndex(m_lastColourIndex);
        return;
    }
    // selectColour adds the colour as its own entry when it is not listed, so it can be picked
    // again without the chooser.
    selectColour(colorToOle(chosen) & 0xFFFFFFu);
}

void FontDialog::refreshSample()
{
    m_sample->setFont(selectedFont());
    QPalette pal = m_sample->palette();
    // The ground is fixed white, independent of the dialog's palette, so every colour is judged
    // against the same ground.
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, oleToColor(selectedColourBgr()));
    m_sample->setPalette(pal);
}

void FontDialog::accept()
{
    // The dialog stays open and the size box takes focus until the size parses; Cancel goes
    // through without this check.
    if (!typedSize()) {
        messageService().info(QStringLiteral("Size must be a number between 1 and 1638."));
        m_size->setFocus();
        return;
    }
    QDialog::accept();
}
