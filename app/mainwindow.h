#pragma once
#include "app/canvasscroll.h"
#include "app/canvasview.h"
#include "app/commanddispatcher.h"
#include "app/workspace.h"

#include <QFrame>
#include <QMainWindow>
#include <QPointer>
#include <memory>

#include "layout/sheetgeometry.h"

class BackstageView;
class CommandActionTable;
class QDockWidget;
class QMenu;
class QScrollBar;
class QTabBar;
class RibbonBar;
class StatusBarPanes;
class GripControl;
class MainLabel;
class DesignCanvas;
class LayoutPanePort;
class PrintJob;

// The area between ribbon and panes: the tab strip across its top and the canvas centred
// in what remains ("Picture1"). Where the canvas reaches outside what can be seen of the
// area, scroll bars, the mouse wheel and Shift with the wheel (sideways) move the view over
// it; the canvas's own place (its Left and Top) stays what the layout made it.
class CanvasArea : public QFrame
{
    Q_OBJECT
public:
    explicit CanvasArea(QWidget *parent = nullptr);
    QTabBar *tabStrip() const { return m_tabStrip; }
    QWidget *tabHolder() const { return m_tabHolder; }
    void setCanvas(QWidget *canvas);
    QWidget *canvas() const { return m_canvas; }
    // Centres the canvas in the inner area; a canvas larger than the area overhangs both sides equally.
    void centreCanvas();

    // The visible scroll bars (shown only while the canvas reaches outside the view).
    QScrollBar *horizontalScrollBar() const { return m_hBar; }
    QScrollBar *verticalScrollBar() const { return m_vBar; }
    // How far the view has moved the canvas from its place, pixels.
    QPoint viewOffset() const { return m_offset; }
    const CanvasViewLayout &viewLayout() const { return m_layout; }
    // Moves the view as little as needed to show `canvasRect` (pixels of the canvas).
    void ensureCanvasRectVisible(const QRect &canvasRect);
    // Lays the view out again for the canvas's place and the area's size.
    void layOutView();

signals:
    void resized();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    QRect canvasPlace() const;
    void showAt(const QPoint &offset);
    // The bars set to `offset` (without raising their own moves) and the canvas shown there.
    void scrollTo(const QPoint &offset);
    void barMoved();

    QWidget *m_tabHolder;
    QTabBar *m_tabStrip;
    QPointer<QWidget> m_canvas;
    QScrollBar *m_hBar;
    QScrollBar *m_vBar;
    QWidget *m_corner;
    QPoint m_offset;
    CanvasViewLayout m_layout;
    bool m_layingOut = false;
};

// The main window.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Runs once before the window is first shown.
    void startUp();
    // Shows the window maximised after the start-up. Restored it is 11640 x 8940 twips,
    // centred on its screen.
    void showAtStart();
    // The same on a screen whose free area is `available` (pixels), with or without a window
    // manager to maximise the window; without one the window takes the whole free area.
    void showAtStart(const QRect &available, bool windowManager);
    // That normal place on a screen whose free area is `available` (pixels).
    static QRect normalPlacement(const QRect &available);
    // Opens the side pane groups as wide as their panes' forms need in a window of that
    // width, where the canvas area keeps room for the label at 100 %; narrower where not.
    void openSideGroupsFor(int windowWidth);

    // Enabled states after the ribbon's New, Open, Save and Save As.
    void applyStatesAfterNew();
    void applyStatesAfterOpen();
    void applyStatesAfterSave();
    void applyStatesAfterSaveAs();
    // Ends the program at once, asking nothing.
    void exitProgram();
    // Palette n (1 … 5) of the main window; 1 is the start palette.
    void applyPalette(int n);

    void dispatch(int commandId);
    CommandHandlers &handlers() { return m_handlers; }

    Workspace &workspace() { return m_ws; }
    CommandActionTable *actions() const { return m_actions; }
    RibbonBar *ribbon() const { return m_ribbon; }
    BackstageView *backstage() const;
    QString statusText() const;
    QDockWidget *dockPane(int id) const;
    CanvasArea *canvasArea() const { return m_canvasArea; }
    QTabBar *tabStrip() const;
    const CanvasScrollModel &scrollModel() const { return m_scroll; }
    PrintJob *printJob() const { return m_printJob; }
    QMenu *workspaceMenu() const { return m_workspaceMenu; }
    int visualTheme() const { return m_theme; }
    void setVisualTheme(int theme) { m_theme = theme; }
    QWidget *pageBackstageInfo() const { return m_pageBackstageInfo; }
    QWidget *pageBackstageHelp() const { return m_pageBackstageHelp; }

    // Ribbon and backstage building, in the order the start-up runs them.
    void LoadCommandBarStyle();
    void CreateCommandActions();
    void CreateKeyBindings();
    void CreateContextMenus();
    void LoadCommandIcons();
    void CreateRibbonBar();
    void CreateStatusBar();
    void ApplyCommandBarsTheme(int theme, const QString &styleFile);
    void CreateBackstageView();
    void SetBackstageStyle2013();
    void UpdateBackstageTheme();

    // Turns the design surface (canvas, layout panel, tool buttons, sheet selector,
    // property grid and catalogue list) on or off.
    void setDesignSurfaceEnabled(bool on);
    bool designSurfaceEnabled() const;
    void setDesignPendingShown(bool shown);
    bool designPendingShown() const;

    // Lets the canvas's resize reach the hidden scroll ranges.
    void canvasResized();

protected:
    // No menu of the panes and bars: a right click on a pane's title bar opens nothing.
    QMenu *createPopupMenu() override { return nullptr; }
    // Sees a gesture on the canvas end, to bring the object it picked or moved into view.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createPanes();
    void dockPanes();
    void applyStyleSheetFile(const QString &resource);
    void applySkin(const QString &resource);
    void installCanvasHooks();
    // Soon (once no mouse button is held): the object carrying the grips comes into view.
    void followGrippedObject();

    Workspace m_ws;
    CommandHandlers m_handlers;
    GripControl *m_grips = nullptr;
    MainLabel *m_mainLabel = nullptr;
    DesignCanvas *m_canvas = nullptr;
    CommandActionTable *m_actions = nullptr;
    RibbonBar *m_ribbon = nullptr;
    StatusBarPanes *m_status = nullptr;
    QMenu *m_workspaceMenu = nullptr;
    CanvasArea *m_canvasArea = nullptr;
    CanvasScrollModel m_scroll;
    QWidget *m_pageBackstageInfo = nullptr;
    QWidget *m_pageBackstageHelp = nullptr;
    QDockWidget *m_panes[5] = {};
    QWidget *m_paneForms[5] = {};
    QString m_styleSheet;
    QString m_skinSheet;
    int m_theme = 0;
    SheetGeometry m_geometry;
    std::unique_ptr<LayoutPanePort> m_layoutPort;
    PrintJob *m_printJob = nullptr;
    bool m_pressOnCanvas = false;
    bool m_followPending = false;
};
