/*
 * Builds the program's command surfaces on Qt widgets: a table of numbered actions that emits
 * execute(id) whenever one is triggered, a ribbon of tabs and button groups fed by those actions,
 * a backstage view covering its parent with command buttons and page tabs, and status bar panes
 * with a message label and lock key indicators. The ribbon's system button opens the attached
 * backstage, and backstage commands close it before emitting their own execute(id). The backstage
 * follows its parent's size through an event filter on that parent. The status panes filter every
 * event of the application so the lock indicators follow the keyboard.
 */
#include "platform/commandbars.h"

#include "platform/windowsystem.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

// ---------------------------------------------------------------- actions

CommandActionTable::CommandActionTable(QObject *parent) : QObject(parent) {}

QAction *CommandActionTable::add(int id, const QString &caption)
{
    // A duplicate id returns the first action unchanged, so a second caption for the same number
    // is ignored and m_order gets no repeat.
    if (auto *existing = m_actions.value(id))
        return existing;
    auto *a = new QAction(caption, this);
    a->setObjectName(QStringLiteral("action%1").arg(id));
    a->setData(id);
    // An icon registered by setIcon before the action existed is applied here, so icons and
    // actions may be set up in either order.
    if (m_icons.contains(id))
        a->setIcon(m_icons.value(id));
    // The lambda captures the number, so one execute signal serves every action and receivers tell
    // them apart by id.
    connect(a, &QAction::triggered, this, [this, id] { emit execute(id); });
    m_actions.insert(id, a);
    m_order.append(id);
    return a;
}

void CommandActionTable::setEnabled(int id, bool enabled)
{
    if (auto *a = m_actions.value(id))
        a->setEnabled(enabled);
}

bool CommandActionTable::isEnabled(int id) const
{
    auto *a = m_actions.value(id);
    // An unknown id counts as disabled rather than failing.
    return a && a->isEnabled();
}

void CommandActionTable::setIcon(int id, const QIcon &icon)
{
    if (icon.isNull())
        return;
    // Small and large files for one number add up to one icon with both sizes.
    QIcon merged = m_icons.value(id);
    // The first icon for a number is stored as it is; later ones add their pixmaps at each of
    // their available sizes, so a 16x16 file followed by a 32x32 file gives one icon offering
    // both.
    if (merged.isNull()) {
        merged = icon;
    } else {
        for (const QSize &s : icon.availableSizes())
            merged.addPixmap(icon.pixmap(s));
    }
    m_icons.insert(id, merged);
    if (auto *a = m_actions.value(id))
        a->setIcon(merged);
}

// ---------------------------------------------------------------- ribbon

RibbonGroup::RibbonGroup(const QString &caption, int number, QWidget *parent)
    : QWidget(parent), m_caption(caption), m_number(number)
{
    setObjectName(QStringLiteral("RibbonGroup%1").arg(number));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(4, 2, 4, 2);
    col->setSpacing(1);
    m_row = new QHBoxLayout;
    m_row->setSpacing(2);
    col->addLayout(m_row, 1);
    // The '&' mnemonic markers are stripped from a copy, leaving the stored caption untouched.
    auto *label = new QLabel(QString(caption).remove(QLatin1Char('&')), this);
    label->setAlignment(Qt::AlignHCenter);
    label->setObjectName(QStringLiteral("RibbonGroupCaption"));
    col->addWidget(label);
}

QToolButton *RibbonGroup::addButton(QAction *action, bool beginGroup)
{
    // A button that begins a group has a separator line before it, the group's first too.
    if (beginGroup) {
        auto *sep = new QFrame(this);
        sep->setFrameShape(QFrame::VLine);
        sep->setFrameShadow(QFrame::Sunken);
        m_row->addWidget(sep);
    }
    auto *b = new QToolButton(this);
    b->setDefaultAction(action);
    // The number comes from the action's data, which add sets to its id.
    b->setObjectName(QStringLiteral("RibbonButton%1").arg(action->data().toInt()));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setIconSize(QSize(32, 32));
    b->setAutoRaise(true);
    b->setMinimumWidth(56);
    m_row->addWidget(b);
    m_buttons.append(b);
    return b;
}

RibbonBar::RibbonBar(const QString &title, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("RibbonBar"));
    setAccessibleName(title);
    setAttribute(Qt::WA_StyledBackground, true);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    m_tabRow = new QWidget(this);
    m_tabRow->setObjectName(QStringLiteral("RibbonTabRow"));
    m_tabRow->setAttribute(Qt::WA_StyledBackground, true);
    m_tabLayout = new QHBoxLayout(m_tabRow);
    m_tabLayout->setContentsMargins(0, 0, 0, 0);
    m_tabLayout->setSpacing(0);
    m_systemButton = new QToolButton(m_tabRow);
    m_systemButton->setObjectName(QStringLiteral("RibbonSystemButton"));
    m_tabLayout->addWidget(m_systemButton);
    // The stretch keeps the tabs left-aligned; tabs are inserted between the system button at
    // index 0 and this stretch.
    m_tabLayout->addStretch(1);
    col->addWidget(m_tabRow);

    auto *groupArea = new QWidget(this);
    groupArea->setObjectName(QStringLiteral("RibbonGroupArea"));
    groupArea->setAttribute(Qt::WA_StyledBackground, true);
    m_groupLayout = new QHBoxLayout(groupArea);
    m_groupLayout->setContentsMargins(4, 2, 4, 2);
    // The group row ends with a stretch, and groups are always inserted before it.
    m_groupLayout->addStretch(1);
    col->addWidget(groupArea);

    connect(m_systemButton, &QToolButton::clicked, this, [this] {
        if (m_backstage)
            m_backstage->open();
    });
}

void RibbonBar::insertTab(int position, const QString &caption, const QColor &colour)
{
    auto *tab = new QLabel(QString(caption).remove(QLatin1Char('&')), m_tabRow);
    tab->setObjectName(QStringLiteral("RibbonTab"));
    tab->setMargin(4);
    tab->setStyleSheet(QStringLiteral("QLabel#RibbonTab { color: %1; font-weight: bold; border-bottom: 2px solid %1; }")
                           .arg(colour.name()));
    // Out-of-range positions are clamped: with two tabs, position 99 becomes 2, which lands at
    // layout index 3, just before the stretch.
    position = qBound(0, position, int(m_tabs.size()));
    m_tabs.insert(position, caption);
    m_tabLayout->insertWidget(1 + position, tab);
}

RibbonGroup *RibbonBar::addGroup(const QString &caption, int number)
{
    auto *g = new RibbonGroup(caption, number, this);
    m_groupLayout->insertWidget(m_groupLayout->count() - 1, g);
    if (!m_groups.isEmpty()) {
        auto *sep = new QFrame(this);
        sep->setFrameShape(QFrame::VLine);
        sep->setFrameShadow(QFrame::Sunken);
        // Counted after the group's insertion: layout [g1, stretch] becomes [g1, g2, stretch],
        // count 3, so index 1 puts the separator between g1 and g2.
        m_groupLayout->insertWidget(m_groupLayout->count() - 2, sep);
    }
    m_groups.append(g);
    return g;
}

void RibbonBar::attachBackstage(BackstageView *view)
{
    // Attaching a different view schedules the old one for deletion; attaching the same view again
    // keeps it.
    if (m_backstage && m_backstage != view)
        m_backstage->deleteLater();
    m_backstage = view;
}

// ---------------------------------------------------------------- backstage

BackstageView::BackstageView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BackstageView"));
    setAttribute(Qt::WA_StyledBackground, true);
    setAutoFillBackground(true);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *menuPanel = new QWidget(this);
    menuPanel->setObjectName(QStringLiteral("BackstageMenu"));
    menuPanel->setAttribute(Qt::WA_StyledBackground, true);
    menuPanel->setFixedWidth(180);
    m_menu = new QVBoxLayout(menuPanel);
    m_menu->setContentsMargins(0, 8, 0, 8);
    m_menu->setSpacing(2);
    auto *back = new QPushButton(QStringLiteral("\u2190"), menuPanel);
    back->setObjectName(QStringLiteral("BackstageBack"));
    back->setFlat(true);
    back->setToolTip(QStringLiteral("Back"));
    connect(back, &QPushButton::clicked, this, &BackstageView::close);
    m_menu->addWidget(back);
    m_menu->addStretch(1);
    row->addWidget(menuPanel);
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("BackstagePages"));
    // Index 0 is an empty placeholder page; open uses it to tell that no tab has been chosen yet.
    m_pages->addWidget(new QWidget(m_pages));
    row->addWidget(m_pages, 1);
    hide();
    // The parent's resizes are watched so an open backstage keeps covering it.
    if (parent)
        parent->installEventFilter(this);
}

BackstageView::~BackstageView() = default;

QAbstractButton *BackstageView::addCommand(int id, const QString &caption)
{
    auto *b = new QPushButton(caption, this);
    b->setObjectName(QStringLiteral("BackstageCommand%1").arg(id));
    b->setFlat(true);
    b->setProperty("backstageItem", QStringLiteral("command"));
    connect(b, &QPushButton::clicked, this, [this, id] {
        close();
        emit execute(id);
    });
    // Menu items go in before the trailing stretch, so the back button stays first and items keep
    // the order they were added in.
    m_menu->insertWidget(m_menu->count() - 1, b);
    // Each item is recorded as kind, number and caption separated by colons; open reads the
    // caption of the first tab from this list.
    m_items << QStringLiteral("command:%1:%2").arg(id).arg(caption);
    return b;
}

QAbstractButton *BackstageView::addTab(int id, const QString &caption, QWidget *page)
{
    auto *b = new QPushButton(caption, this);
    b->setObjectName(QStringLiteral("BackstageTab%1").arg(caption).remove(QLatin1Char(' ')));
    b->setFlat(true);
    b->setCheckable(true);
    b->setAutoExclusive(true);
    b->setProperty("backstageItem", QStringLiteral("tab"));
    if (page) {
        m_pages->addWidget(page);
        m_hosted.append(page);
        // Pages are looked up by caption; a tab added without a page has no entry, so clicking it
        // changes nothing.
        m_tabPages.insert(caption, page);
    }
    // A tab shows its page and never runs a command, whatever number it bears.
    connect(b, &QPushButton::clicked, this, [this, caption] { selectTab(caption); });
    m_menu->insertWidget(m_menu->count() - 1, b);
    m_items << QStringLiteral("tab:%1:%2").arg(id).arg(caption);
    return b;
}

void BackstageView::addSeparator()
{
    auto *sep = new QFrame(this);
    sep->setFrameShape(QFrame::HLine);
    sep->setFrameShadow(QFrame::Sunken);
    m_menu->insertWidget(m_menu->count() - 1, sep);
    m_items << QStringLiteral("separator");
}

void BackstageView::selectTab(const QString &caption)
{
    if (auto *page = m_tabPages.value(caption)) {
        m_pages->setCurrentWidget(page);
        const auto buttons = findChildren<QPushButton *>();
        // Every tab button is checked or unchecked by comparing its text to the caption, so the
        // checked button always matches the page shown.
        for (auto *b : buttons)
            if (b->property("backstageItem").toString() == QLatin1String("tab"))
                b->setChecked(b->text() == caption);
    }
}

QWidget *BackstageView::currentPage() const
{
    return m_pages->currentWidget();
}

void BackstageView::open()
{
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    // The first tab is chosen only while the placeholder shows, so a tab picked in an earlier
    // opening stays selected the next time.
    if (m_pages->currentIndex() == 0 && !m_tabPages.isEmpty()) {
        // Show the first tab's page rather than an empty area.
        for (const QString &item : m_items)
            if (item.startsWith(QLatin1String("tab:"))) {
                selectTab(item.section(QLatin1Char(':'), 2));
                break;
            }
    }
    raise();
    show();
    setFocus();
}

void BackstageView::close()
{
    // The back button, Escape and every command close through here; closing a hidden view does
    // nothing, so closed is emitted once per opening.
    if (!isVisible())
        return;
    hide();
    emit closed();
}

void BackstageView::releasePages(QWidget *newParent)
{
    // Only pages added through addTab are handed to the new parent and hidden; the placeholder
    // stays, and the caption lookup is emptied so selectTab no longer finds them.
    for (QWidget *page : std::as_const(m_hosted)) {
        m_pages->removeWidget(page);
        page->hide();
        page->setParent(newParent);
    }
    m_hosted.clear();
    m_tabPages.clear();
}

void BackstageView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool BackstageView::eventFilter(QObject *watched, QEvent *event)
{
    // Resizes are followed only while the view is visible; open sets the geometry itself when it
    // shows the view.
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        setGeometry(parentWidget()->rect());
    // The filter never consumes the parent's events.
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- status bar

StatusBarPanes::StatusBarPanes(QStatusBar *bar, QObject *parent) : QObject(parent), m_bar(bar)
{
    // The application-wide filter sees the events of every object, including key events addressed
    // to any widget.
    qApp->installEventFilter(this);
}

void StatusBarPanes::addPane(int id)
{
    m_ids.append(id);
    // Pane 0 is the message label and takes the bar's free space with stretch factor 1; other
    // numbers become permanent widgets on the right.
    if (id == 0) {
        m_message = new QLabel(m_bar);
        m_message->setObjectName(QStringLiteral("StatusMessage"));
        m_bar->addWidget(m_message, 1);
        return;
    }
    // 59137, 59138 and 59139 are the Caps Lock, Num Lock and Scroll Lock indicators.
    static const QHash<int, QString> names = {{59137, QStringLiteral("CAP")}, {59138, QStringLiteral("NUM")}, {59139, QStringLiteral("SCRL")}};
    // A number with no known name shows the number itself as its text.
    auto *l = new QLabel(names.value(id, QString::number(id)), m_bar);
    l->setObjectName(QStringLiteral("StatusIndicator%1").arg(id));
    l->setMinimumWidth(40);
    l->setAlignment(Qt::AlignCenter);
    // A disabled label is the indicator's off look; refreshLockIndicators enables it while the key
    // is on.
    l->setEnabled(false);
    m_bar->addPermanentWidget(l);
    m_indicators.insert(id, l);
    refreshLockIndicators();
}

void StatusBarPanes::refreshLockIndicators()
{
    // Where the window system does not tell the lock keys' state, the indicators stay off:
    // guessing from the key presses that reach us would start wrong and stay wrong.
    const LockKeyStates s = readLockKeyStates().value_or(LockKeyStates{});
    const std::pair<int, bool> states[] = {{59137, s.capsLock}, {59138, s.numLock}, {59139, s.scrollLock}};
    for (const auto &[id, on] : states)
        if (QLabel *l = m_indicators.value(id))
            l->setEnabled(on);
}

void StatusBarPanes::setText(const QString &text)
{
    if (m_message)
        m_message->setText(text);
}

QString StatusBarPanes::text() const
{
    return m_message ? m_message->text() : QString();
}

bool StatusBarPanes::eventFilter(QObject *watched, QEvent *event)
{
    // The state is read again when the program regains the focus (the keys may have been
    // pressed in another program meanwhile) and when a lock key goes down or up in ours.
    switch (event->type()) {
    case QEvent::ApplicationActivate:
        if (watched == qApp)
            refreshLockIndicators();
        break;
    case QEvent::WindowActivate:
        // WindowActivate is delivered to many widgets of a window, so only the one for the status
        // bar's own window triggers a refresh.
        if (watched == m_bar->window())
            refreshLockIndicators();
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Only key events addressed to widgets are counted, and only for the three lock keys.
        if ((key == Qt::Key_CapsLock || key == Qt::Key_NumLock || key == Qt::Key_ScrollLock) && watched->isWidgetType())
            refreshLockIndicators();
        break;
    }
    default:
        break;
    }
    // Events are only observed, never consumed, so every key and activation still reaches its
    // target.
    return QObject::eventFilter(watched, event);
}
