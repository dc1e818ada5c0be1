#pragma once
// Our command surface: numbered actions that ribbon buttons follow, a ribbon with one
// tab and groups, a backstage view covering the window, key bindings, a context menu
// and a status bar. Every control raises one `execute(id)` notification.
#include <QColor>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QAction;
class QHBoxLayout;
class QLabel;
class QMainWindow;
class QMenu;
class QStackedWidget;
class QStatusBar;
class QToolButton;
class QVBoxLayout;
class BackstageView;

// The table of numbered actions. A ribbon control shows the caption and follows the
// enabled state of the action with its own number.
class CommandActionTable : public QObject
{
    Q_OBJECT
public:
    explicit CommandActionTable(QObject *parent = nullptr);
    QAction *add(int id, const QString &caption);
    QAction *action(int id) const { return m_actions.value(id); }
    bool contains(int id) const { return m_actions.contains(id); }
    void setEnabled(int id, bool enabled);
    bool isEnabled(int id) const;
    QList<int> ids() const { return m_order; }
    // Icons are kept by number whether an action bears the number or not.
    void setIcon(int id, const QIcon &icon);
    QIcon icon(int id) const { return m_icons.value(id); }

signals:
    void execute(int id);

private:
    QHash<int, QAction *> m_actions;
    QHash<int, QIcon> m_icons;
    QList<int> m_order;
};

class RibbonGroup : public QWidget
{
    Q_OBJECT
public:
    RibbonGroup(const QString &caption, int number, QWidget *parent = nullptr);
    QToolButton *addButton(QAction *action, bool beginGroup = false);
    QString caption() const { return m_caption; }
    int number() const { return m_number; }
    QList<QToolButton *> buttons() const { return m_buttons; }

private:
    QString m_caption;
    int m_number;
    QHBoxLayout *m_row;
    QList<QToolButton *> m_buttons;
};

class RibbonBar : public QWidget
{
    Q_OBJECT
public:
    explicit RibbonBar(const QString &title, QWidget *parent = nullptr);
    QToolButton *systemButton() const { return m_systemButton; }
    void insertTab(int position, const QString &caption, const QColor &colour);
    QStringList tabCaptions() const { return m_tabs; }
    RibbonGroup *addGroup(const QString &caption, int number);
    QList<RibbonGroup *> groups() const { return m_groups; }
    void attachBackstage(BackstageView *view);
    BackstageView *backstage() const { return m_backstage; }

private:
    QToolButton *m_systemButton;
    QWidget *m_tabRow;
    QHBoxLayout *m_tabLayout;
    QHBoxLayout *m_groupLayout;
    QStringList m_tabs;
    QList<RibbonGroup *> m_groups;
    QPointer<BackstageView> m_backstage;
};

// A full-window page with commands and tabs on the left and the chosen tab's page on the
// right. Commands raise execute(id); choosing a tab only shows its page.
class BackstageView : public QWidget
{
    Q_OBJECT
public:
    explicit BackstageView(QWidget *parent = nullptr);
    ~BackstageView() override;
    void setTheme(int theme) { m_theme = theme; }
    int theme() const { return m_theme; }
    void setStyleNumber(int style) { m_style = style; }
    int styleNumber() const { return m_style; }
    QAbstractButton *addCommand(int id, const QString &caption);
    QAbstractButton *addTab(int id, const QString &caption, QWidget *page);
    void addSeparator();
    // The items top to bottom, as "command:<id>:<caption>", "tab:<id>:<caption>", "separator".
    QStringList items() const { return m_items; }
    void selectTab(const QString &caption);
    QWidget *currentPage() const;
    void open();
    void close();
    // Hands the hosted pages back to `newParent` so a later view can host them again.
    void releasePages(QWidget *newParent);

signals:
    void execute(int id);
    void closed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QVBoxLayout *m_menu;
    QStackedWidget *m_pages;
    QStringList m_items;
    QHash<QString, QWidget *> m_tabPages;
    QList<QWidget *> m_hosted;
    int m_theme = 0;
    int m_style = 0;
};

// Status bar with the message pane and the three lock indicators, which show the keyboard's
// lock keys as the window system has them.
class StatusBarPanes : public QObject
{
    Q_OBJECT
public:
    StatusBarPanes(QStatusBar *bar, QObject *parent = nullptr);
    void addPane(int id);
    QList<int> paneIds() const { return m_ids; }
    void setText(const QString &text);
    QString text() const;
    // Shows the lock keys as the window system has them now (all off where it cannot tell).
    void refreshLockIndicators();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QStatusBar *m_bar;
    QLabel *m_message = nullptr;
    QHash<int, QLabel *> m_indicators;
    QList<int> m_ids;
};
