#include "app/mainwindow.h"

#include "app/commandstates.h"
#include "catalogue/cataloguewiring.h"
#include "catalogue/layoutpaneport.h"
#include "catalogue/cataloguepane.h"
#include "design/magnifier.h"
#include "design/toolpane.h"
#include "design/mainlabel.h"
#include "design/designcanvas.h"
#include "app/propertypanelsetup.h"
#include "app/sidepanegroups.h"
#include "inspector/propertypanel.h"
#include "layout/layoutpane.h"
#include "layout/canvaslayoutadapter.h"
#include "platform/accessibility.h"
#include "platform/commandbars.h"
#include "platform/documentsfolders.h"
#include "platform/editspin.h"
#include "platform/gripcontrol.h"
#include "platform/messageservice.h"
#include "platform/olecolor.h"
#include "platform/propertygrid.h"
#include "platform/units.h"
#include "platform/windowsystem.h"
#include "printing/printwindow.h"
#include "printing/loadingnotice.h"
#include "printing/printjob.h"
#include "storage/datagrid.h"
#include "project/datapane.h"
#include "app/projectcontroller.h"
#include "themes/backstagepages.h"
#include "themes/colourpalette.h"
#include "themes/helppane.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QFile>
#include <QMenu>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <QShortcut>
#include <QStatusBar>
#include <QTabBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <limits>

static PaletteTargets paletteTargetsOf(MainWindow *w, QWidget *const forms[5]);

namespace {
constexpr int kTabStripHeightTwips = 375;
// One line of the canvas area's scroll bars and of a wheel's step, pixels.
constexpr int kScrollLinePixels = 20;
}

// ---------------------------------------------------------------- canvas area

CanvasArea::CanvasArea(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Picture1"));
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    m_tabHolder = new QWidget(this);
    m_tabHolder->setObjectName(QStringLiteral("Picture4"));
    m_tabHolder->setGeometry(0, 0, width(), int(kTabStripHeightTwips / twipsPerPixel));
    m_tabStrip = new QTabBar(m_tabHolder);
    m_tabStrip->setObjectName(QStringLiteral("TabStrip1"));
    m_tabStrip->setDrawBase(false);
    m_tabStrip->addTab(QString());
    m_tabStrip->setGeometry(0, 0, width(), m_tabHolder->height());

    m_hBar = new QScrollBar(Qt::Horizontal, this);
    m_hBar->setObjectName(QStringLiteral("canvasHorizontalScrollBar"));
    m_vBar = new QScrollBar(Qt::Vertical, this);
    m_vBar->setObjectName(QStringLiteral("canvasVerticalScrollBar"));
    // The square where the two bars meet, in the bars' own ground.
    m_corner = new QWidget(this);
    m_corner->setObjectName(QStringLiteral("canvasScrollCorner"));
    m_corner->setAutoFillBackground(true);
    m_corner->setPalette(QApplication::palette(m_hBar));
    m_corner->hide();
    for (QScrollBar *bar : {m_hBar, m_vBar}) {
        bar->setSingleStep(kScrollLinePixels);
        bar->hide();
        connect(bar, &QScrollBar::valueChanged, this, &CanvasArea::barMoved);
    }
}

void CanvasArea::setCanvas(QWidget *canvas)
{
    if (auto *old = qobject_cast<DesignCanvas *>(m_canvas.data()))
        disconnect(old, &DesignCanvas::placeChanged, this, &CanvasArea::layOutView);
    m_canvas = canvas;
    m_offset = QPoint();
    if (canvas) {
        canvas->setParent(this);
        canvas->lower();
        m_tabHolder->raise();
        m_hBar->raise();
        m_vBar->raise();
        m_corner->raise();
        if (auto *stretch = qobject_cast<DesignCanvas *>(canvas))
            connect(stretch, &DesignCanvas::placeChanged, this, &CanvasArea::layOutView);
        centreCanvas();
        layOutView();
    }
}

void CanvasArea::centreCanvas()
{
    if (!m_canvas)
        return;
    const QRect inner = contentsRect();
    // Computed in twips as single precision, like every canvas position.
    if (auto *stretch = qobject_cast<DesignCanvas *>(m_canvas.data())) {
        stretch->setTop((float(inner.height() * twipsPerPixel) - stretch->Height()) / 2.0f);
        stretch->setLeft((float(inner.width() * twipsPerPixel) - stretch->Width()) / 2.0f);
        return;
    }
    const float top = (float(inner.height() * twipsPerPixel) - float(m_canvas->height() * twipsPerPixel)) / 2.0f;
    const float left = (float(inner.width() * twipsPerPixel) - float(m_canvas->width() * twipsPerPixel)) / 2.0f;
    m_canvas->move(inner.left() + qRound(left / twipsPerPixel) + m_offset.x(),
                   inner.top() + qRound(top / twipsPerPixel) + m_offset.y());
    layOutView();
}

QRect CanvasArea::canvasPlace() const
{
    if (!m_canvas)
        return QRect();
    if (auto *stretch = qobject_cast<DesignCanvas *>(m_canvas.data()))
        return stretch->placePixels();
    return m_canvas->geometry().translated(-m_offset);
}

void CanvasArea::layOutView()
{
    if (!m_canvas || m_layingOut)
        return;
    m_layingOut = true;
    // The canvas can be seen and pressed below the tab strip only.
    QRect area = contentsRect();
    area.setTop(std::max(area.top(), m_tabHolder->geometry().bottom() + 1));
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_vBar);
    m_layout = layoutCanvasView(area, canvasPlace(), extent);
    const QRect &view = m_layout.view;
    const QPoint offset = clampedOffset(m_offset, m_layout);
    {
        const QSignalBlocker blockH(m_hBar), blockV(m_vBar);
        m_hBar->setRange(0, m_layout.maxOffset.x() - m_layout.minOffset.x());
        m_hBar->setPageStep(std::max(1, view.width()));
        m_hBar->setValue(m_layout.maxOffset.x() - offset.x());
        m_vBar->setRange(0, m_layout.maxOffset.y() - m_layout.minOffset.y());
        m_vBar->setPageStep(std::max(1, view.height()));
        m_vBar->setValue(m_layout.maxOffset.y() - offset.y());
    }
    m_hBar->setGeometry(view.left(), view.top() + view.height(), view.width(), extent);
    m_vBar->setGeometry(view.left() + view.width(), view.top(), extent, view.height());
    m_corner->setGeometry(view.left() + view.width(), view.top() + view.height(), extent, extent);
    m_hBar->setVisible(m_layout.horizontalBar);
    m_vBar->setVisible(m_layout.verticalBar);
    m_corner->setVisible(m_layout.horizontalBar && m_layout.verticalBar);
    showAt(offset);
    m_layingOut = false;
}

void CanvasArea::showAt(const QPoint &offset)
{
    if (!m_canvas)
        return;
    if (auto *stretch = qobject_cast<DesignCanvas *>(m_canvas.data())) {
        m_offset = offset;
        stretch->setView(m_layout.view, offset);
        return;
    }
    const QPoint place = canvasPlace().topLeft();
    m_offset = offset;
    m_canvas->move(place + offset);
}

void CanvasArea::barMoved()
{
    showAt(QPoint(m_layout.maxOffset.x() - m_hBar->value(), m_layout.maxOffset.y() - m_vBar->value()));
}

void CanvasArea::scrollTo(const QPoint &offset)
{
    const QSignalBlocker blockH(m_hBar), blockV(m_vBar);
    m_hBar->setValue(m_layout.maxOffset.x() - offset.x());
    m_vBar->setValue(m_layout.maxOffset.y() - offset.y());
    showAt(offset);
}

void CanvasArea::ensureCanvasRectVisible(const QRect &canvasRect)
{
    if (!m_canvas)
        return;
    const QPoint offset = offsetShowing(canvasRect.translated(m_canvas->pos()), m_offset, m_layout);
    if (offset != m_offset)
        scrollTo(offset);
}

void CanvasArea::wheelEvent(QWheelEvent *event)
{
    // A notch of the wheel moves three lines (or as many as the desktop says); Shift turns
    // the wheel sideways. Turning it away from the user shows what lies above (to the left).
    QPoint by = event->pixelDelta();
    if (by.isNull())
        by = event->angleDelta() * QApplication::wheelScrollLines() * kScrollLinePixels / 120;
    if ((event->modifiers() & Qt::ShiftModifier) && by.x() == 0)
        by = QPoint(by.y(), 0);
    const QPoint offset = clampedOffset(m_offset + by, m_layout);
    if (offset == m_offset && !m_layout.horizontalBar && !m_layout.verticalBar) {
        event->ignore();
        return;
    }
    scrollTo(offset);
    event->accept();
}

void CanvasArea::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    centreCanvas();
    m_tabHolder->setGeometry(0, 0, width(), int(kTabStripHeightTwips / twipsPerPixel));
    m_tabStrip->setGeometry(0, 0, width(), m_tabHolder->height());
    layOutView();
    emit resized();
}

// ---------------------------------------------------------------- main window

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Lintavo Open"));
    setWindowIcon(QIcon(QStringLiteral(":/ico/app32.png")));
    resize(normalPlacement(QRect()).size());
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);

    m_canvasArea = new CanvasArea(this);
    setCentralWidget(m_canvasArea);
    m_ws.mainWindow = this;
    m_ws.canvasContainer = m_canvasArea;

    m_grips = new GripControl(this);
    m_grips->setObjectName(QStringLiteral("sizer1"));
    m_ws.grips = m_grips;

    m_mainLabel = new MainLabel(this);
    m_ws.mainLabel = m_mainLabel;
    m_canvas = DesignCanvas::createMainCanvas(m_canvasArea);
    m_canvas->setMainLabel(m_mainLabel);
    m_canvas->attachGripControl(m_grips);
    m_canvasArea->setCanvas(m_canvas);
    m_ws.canvas = m_canvas;
    connect(m_canvas, &DesignCanvas::canvasResize, this, &MainWindow::canvasResized);

    m_actions = new CommandActionTable(this);
    connect(m_actions, &CommandActionTable::execute, this, &MainWindow::dispatch);
    m_handlers.toggleCanvasGrid = [this] { toggleCanvasGrid(*m_canvas); };
    m_handlers.toggleCanvasCorners = [this] { toggleCanvasCorners(*m_canvas); };
    m_handlers.exitProgram = [this] { exitProgram(); };
    m_printJob = new PrintJob(this, this);
    m_printJob->sources.mainLabel = m_mainLabel;
    m_printJob->sources.canvas = m_canvas;
    m_printJob->sources.grips = m_grips;
    m_printJob->sources.geometry = &m_geometry;
    m_printJob->applyStartPalette = [this] { applyPalette(1); };
    m_printJob->showLayoutPane = [this] {
        if (QDockWidget *pane = dockPane(3)) {
            pane->show();
            pane->raise();
        }
    };
    m_handlers.showLoadingNotice = [this] { m_printJob->showLoadingNotice(); };
    m_handlers.startPrintJob = [this] { m_printJob->startPrintJob(); };
    m_handlers.printCheckInput = [this] {
        PrintCheckInput in;
        in.designPendingVisible = designPendingShown();
        in.dataGridRows = m_ws.dataGrid ? m_ws.dataGrid->rowCount() : 0;
        // Counted as the print counts them, so that the check and the sheets agree.
        in.labelsPerSheet = printLayoutFrom(m_geometry).labelsPerSheet();
        in.labelsOnPage = labelsOnPage(m_geometry);
        if (LayoutPane *layout = m_ws.layoutPane) {
            in.labelHeightText = layout->labelHeightEdit()->text();
            in.labelWidthText = layout->labelWidthEdit()->text();
            in.topMarginText = layout->topMarginEdit()->text();
            in.leftMarginText = layout->leftMarginEdit()->text();
        }
        return in;
    };
    m_handlers.applyPalette = [this](int n) { applyPalette(n); };
}

MainWindow::~MainWindow()
{
    // The window's teardown hides its panes after the sheet geometry is gone: the layout pane
    // has nothing left to let go of by then.
    if (m_panes[2] && m_ws.layoutPane)
        disconnect(m_panes[2], &QDockWidget::visibilityChanged, m_ws.layoutPane, nullptr);
}

QRect MainWindow::normalPlacement(const QRect &available)
{
    const QSize size(qRound(11640 / twipsPerPixel), qRound(8940 / twipsPerPixel));
    QRect r(QPoint(0, 0), size);
    r.moveCenter(available.center());
    return r;
}

void MainWindow::showAtStart()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    showAtStart(screen ? screen->availableGeometry() : QRect(), windowManagerRunning());
}

void MainWindow::showAtStart(const QRect &available, bool windowManager)
{
    if (!windowManager) {
        // Nothing can maximise the window nor give it back its normal size: take the
        // whole screen, as the maximised window would.
        setGeometry(available);
        show();
    } else {
        setGeometry(normalPlacement(available));
        showMaximized();
    }
    // The side groups open at the widths the maximised window has room for, less its frame
    // where the window system gives it one on its sides. The window may still have its normal
    // size here; the groups keep these widths as it grows, the central area taking the rest.
    if (!available.isEmpty())
        openSideGroupsFor(available.width() - (frameGeometry().width() - width()));
}

void MainWindow::dispatch(int commandId)
{
    // A command (Save by its shortcut, say) may come while an edit of the layout pane still
    // has the focus: it reads the pane as the user would see it after leaving the edit.
    if (m_ws.layoutPane)
        m_ws.layoutPane->settleTypedTexts();
    dispatchCommand(commandId, m_handlers, messageService());
}

void MainWindow::applyStyleSheetFile(const QString &resource)
{
    // Our style files are optional: a missing one is skipped.
    QFile f(resource);
    if (!f.open(QIODevice::ReadOnly))
        return;
    m_styleSheet = QString::fromUtf8(f.readAll());
    setStyleSheet(m_skinSheet + m_styleSheet);
}

void MainWindow::applySkin(const QString &resource)
{
    QFile f(resource);
    if (!f.open(QIODevice::ReadOnly))
        return;
    m_skinSheet = QString::fromUtf8(f.readAll());
    setStyleSheet(m_skinSheet + m_styleSheet);
}

void MainWindow::LoadCommandBarStyle()
{
    applyStyleSheetFile(QStringLiteral(":/styles/office2016-calc.qss"));
    m_theme = 12;
}

void MainWindow::CreateCommandActions()
{
    const std::pair<int, const char *> table[] = {
        {1001, "&New"}, {1002, "&Open"}, {1003, "&Save"}, {1004, "&Save As"},
        {1008, "&Printer"}, {1009, "&Grid"}, {1010, "&Label"},
    };
    for (const auto &[id, caption] : table)
        m_actions->add(id, QString::fromLatin1(caption));
    for (int id : {1001, 1002})
        m_actions->setEnabled(id, true);
    for (int id : {1003, 1004, 1008, 1009, 1010})
        m_actions->setEnabled(id, false);
}

void MainWindow::CreateKeyBindings()
{
    // Ctrl+N, O, S, X, C, V carry the numbers 1 to 6, which no command bears: they start nothing.
    const std::pair<int, int> bindings[] = {{'N', 1}, {'O', 2}, {'S', 3}, {'X', 4}, {'C', 5}, {'V', 6}};
    for (const auto &[key, number] : bindings) {
        auto *sc = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key(key)), this);
        sc->setObjectName(QStringLiteral("KeyBinding%1").arg(number));
        sc->setContext(Qt::ApplicationShortcut);
        connect(sc, &QShortcut::activated, this, [this, n = number] { dispatch(n); });
    }
}

void MainWindow::CreateContextMenus()
{
    // The workspace menu is built but nothing shows it.
    m_workspaceMenu = new QMenu(QStringLiteral("Workspace Menu"), this);
    m_workspaceMenu->setObjectName(QStringLiteral("ContextMenu201"));
    m_workspaceMenu->addSeparator();
    QAction *newAction = m_workspaceMenu->addAction(QStringLiteral("&Nuevo"));
    newAction->setData(1);
    newAction->setStatusTip(QStringLiteral("Crear Proyecto Nuevo"));
    m_workspaceMenu->addSeparator();
    QAction *closeAction = m_workspaceMenu->addAction(QStringLiteral("&Cerrar"));
    closeAction->setData(524);
    closeAction->setStatusTip(QStringLiteral("Cerrar Proyecto Existente"));
    connect(m_workspaceMenu, &QMenu::triggered, this, [this](QAction *a) { dispatch(a->data().toInt()); });
}

void MainWindow::LoadCommandIcons()
{
    const std::pair<int, const char *> files[] = {
        {1001, "n16.bmp"}, {1001, "n32.bmp"}, {1002, "o16.bmp"}, {1002, "o32.bmp"}, {1003, "s16.bmp"}, {1003, "s32.bmp"},
        {1004, "saveas.bmp"}, {1005, "sc32.bmp"}, {1006, "zo32.bmp"}, {1007, "zi32.bmp"}, {1008, "pr32.bmp"},
        {1009, "fa.bmp"}, {1010, "la33.bmp"},
    };
    for (const auto &[id, file] : files) {
        const QPixmap pm(QStringLiteral(":/ico/") + QString::fromLatin1(file));
        if (pm.isNull())
            continue; // a missing icon leaves the button without a picture
        m_actions->setIcon(id, QIcon(pm));
    }
}

void MainWindow::CreateRibbonBar()
{
    m_ribbon = new RibbonBar(QStringLiteral("The Ribbon"), this);
    m_ribbon->systemButton()->setText(QStringLiteral("&Menu"));
    setMenuWidget(m_ribbon);
    UpdateBackstageTheme();
    m_ribbon->insertTab(0, QStringLiteral("&HOME"), QColor(34, 116, 71));
    RibbonGroup *files = m_ribbon->addGroup(QStringLiteral("&Files"), 1);
    for (int id : {1001, 1002, 1003, 1004})
        files->addButton(m_actions->action(id));
    RibbonGroup *label = m_ribbon->addGroup(QStringLiteral("&Label"), 2);
    for (int id : {1008, 1009, 1010})
        label->addButton(m_actions->action(id), true);
}

void MainWindow::CreateStatusBar()
{
    statusBar()->setVisible(true);
    m_status = new StatusBarPanes(statusBar(), this);
    for (int id : {0, 59137, 59138, 59139})
        m_status->addPane(id);
    m_status->setText(QStringLiteral("Ready"));
}

void MainWindow::ApplyCommandBarsTheme(int theme, const QString &styleFile)
{
    if (!styleFile.isEmpty())
        applyStyleSheetFile(styleFile);
    m_theme = theme;
}

void MainWindow::CreateBackstageView()
{
    if (!m_ribbon)
        return;
    auto *old = m_ribbon->backstage();
    if (old)
        old->releasePages(this);
    auto *view = new BackstageView(this);
    m_ribbon->attachBackstage(view);
    view->setTheme(12);
    view->addCommand(1001, QStringLiteral("New"));
    view->addCommand(1002, QStringLiteral("Open"));
    // The two pages are made once and hosted again by every later view.
    if (!m_pageBackstageInfo) {
        auto *info = new PageBackstageInfo(this);
        info->applyPalette = [this](const ColourPalette &p) { paletteApply(p, paletteTargetsOf(this, m_paneForms)); };
        info->closeBackstage = [this] {
            if (auto *view = backstage())
                view->close();
        };
        m_pageBackstageInfo = info;
    }
    if (!m_pageBackstageHelp)
        m_pageBackstageHelp = new PageBackstageHelp(this);
    view->addSeparator();
    view->addTab(1000, QStringLiteral("Label Color"), m_pageBackstageInfo);
    view->addTab(1001, QStringLiteral("Help"), m_pageBackstageHelp);
    view->addSeparator();
    view->addCommand(299, QStringLiteral("EXIT App"));
    connect(view, &BackstageView::execute, this, &MainWindow::dispatch);
}

void MainWindow::SetBackstageStyle2013()
{
    if (auto *view = backstage())
        view->setStyleNumber(1);
}

void MainWindow::UpdateBackstageTheme()
{
    if (!backstage())
        CreateBackstageView();
    const int nTheme = m_theme == 12 ? 12 : 6;
    if (auto *view = backstage()) {
        view->setTheme(nTheme);
        view->setStyleNumber(0);
        if (auto *info = qobject_cast<PageBackstageInfo *>(m_pageBackstageInfo)) {
            info->SetAppearance(nTheme, m_actions);
            info->SetColorsFromBackstageView(view);
        }
    }
}

BackstageView *MainWindow::backstage() const
{
    return m_ribbon ? m_ribbon->backstage() : nullptr;
}

QString MainWindow::statusText() const
{
    return m_status ? m_status->text() : QString();
}

QTabBar *MainWindow::tabStrip() const
{
    return m_canvasArea->tabStrip();
}

QDockWidget *MainWindow::dockPane(int id) const
{
    return (id >= 1 && id <= 5) ? m_panes[id - 1] : nullptr;
}

void MainWindow::applyStatesAfterNew() { applyCommandStateRow(1, *m_actions, [this](bool s) { setDesignPendingShown(s); }); }
void MainWindow::applyStatesAfterOpen() { applyCommandStateRow(2, *m_actions, [this](bool s) { setDesignPendingShown(s); }); }
void MainWindow::applyStatesAfterSave()
{
    applyCommandStateRow(3, *m_actions, [this](bool s) { setDesignPendingShown(s); });
    setProjectPaneButtons(m_paneForms[1], true, false, false, false, true, true);
}
void MainWindow::applyStatesAfterSaveAs() { applyCommandStateRow(4, *m_actions, [this](bool s) { setDesignPendingShown(s); }); }

void MainWindow::exitProgram()
{
    // Ends the program at once: nothing is asked and nothing is saved.
    QApplication::exit(0);
}

static PaletteTargets paletteTargetsOf(MainWindow *w, QWidget *const forms[5])
{
    PaletteTargets t;
    t.toolPane = forms[0];
    t.projectPane = forms[1];
    t.layoutPane = forms[2];
    t.propertiesPane = forms[4];
    if (auto *calc = qobject_cast<DataPane *>(forms[1]))
        t.setGridColours = [calc](const QColor &pane, const QColor &accent) {
            calc->setGridColours({pane, accent, accent, accent});
        };
    t.setCanvasColour = [w](const QColor &c) {
        if (DesignCanvas *canvas = w->workspace().canvas) {
            canvas->setBackColor(colorToOle(c));
            canvas->setPicture(QImage());
        }
    };
    t.setPropertyGridColours = [w](const QColor &pane, const QColor &accent) {
        if (PropertyPanel *panel = w->workspace().propertyPanel) {
            panel->grid()->setBackgroundColor(colorToOle(pane));
            panel->grid()->setAccentColor1(colorToOle(accent));
            panel->grid()->setAccentColor2(colorToOle(accent));
        }
    };
    t.setGripColour = [w](const QColor &c) {
        if (GripControl *grips = w->workspace().grips)
            grips->setGripColour(colorToOle(c));
    };
    return t;
}

void MainWindow::applyPalette(int n)
{
    paletteApply(mainWindowPalette(n), paletteTargetsOf(this, m_paneForms));
}

void MainWindow::setDesignSurfaceEnabled(bool on)
{
    m_canvasArea->setEnabled(on);
    const std::pair<int, const char *> frames[] = {
        {2, "Frame1"}, {0, "Frame1"}, {1, "Frame3"}, {4, "Frame1"}, {4, "Frame2"},
    };
    for (const auto &[form, name] : frames)
        if (m_paneForms[form])
            if (auto *w = m_paneForms[form]->findChild<QWidget *>(QString::fromLatin1(name)))
                w->setEnabled(on);
}

bool MainWindow::designSurfaceEnabled() const
{
    return m_canvasArea->isEnabled();
}

void MainWindow::setDesignPendingShown(bool shown)
{
    if (!m_ws.layoutPane)
        return;
    if (shown)
        m_ws.layoutPane->showDesignPendingMarker();
    else
        m_ws.layoutPane->hideDesignPendingMarker();
}

bool MainWindow::designPendingShown() const
{
    return m_ws.layoutPane && m_ws.layoutPane->isDesignPendingMarkerShown();
}

void MainWindow::canvasResized()
{
    if (!m_canvas || isMinimized())
        return;
    m_scroll.setCanvasScrollRanges(m_canvas->Height(), m_canvas->Width(), m_canvasArea->height() * twipsPerPixel,
                                   m_canvasArea->width() * twipsPerPixel);
}

void MainWindow::installCanvasHooks()
{
    m_scroll.moveCanvas = [this](bool horizontal, double positionTwips) {
        if (!m_canvas)
            return;
        if (horizontal)
            m_canvas->setLeft(float(positionTwips));
        else
            m_canvas->setTop(float(positionTwips));
    };
    // The object carrying the grips stays in view: after the press that picked it or the drag
    // that moved it, and when a row of the property panel (or the zoom) moves or resizes it.
    // Installed after the grip control's own filter, so that this one sees a release before
    // the grip control takes it.
    qApp->installEventFilter(this);
    connect(m_mainLabel, &MainLabel::objectChanged, this, [this](ObjectKind kind, int index) {
        if (m_grips->attachedControl() && m_grips->attachedControl() == m_canvas->objectWidget(kind, index))
            followGrippedObject();
    });
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        m_pressOnCanvas = m_canvas && (widget == m_canvas || m_canvas->isAncestorOf(widget));
    } else if (event->type() == QEvent::MouseButtonRelease && m_pressOnCanvas) {
        // Seen at the window first: the grip control takes the release of a drag there.
        m_pressOnCanvas = false;
        followGrippedObject();
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::followGrippedObject()
{
    if (m_followPending)
        return;
    m_followPending = true;
    QTimer::singleShot(0, this, [this] {
        m_followPending = false;
        // While a button is held a drag may go on: its release brings the object into view.
        if (QGuiApplication::mouseButtons() != Qt::NoButton)
            return;
        QWidget *control = m_grips->attachedControl();
        if (!control || control->parentWidget() != m_canvas || !control->isVisible())
            return;
        // The grips and the frame around the object come into view with it.
        const int margin = GripControl::gripSizePx + GripControl::framePaddingPx + 2;
        m_canvasArea->ensureCanvasRectVisible(control->geometry().adjusted(-margin, -margin, margin, margin));
    });
}

void MainWindow::createPanes()
{
    // m_paneForms holds the panes in docking order: Tools, Calc, Dimensions Labels, Help,
    // Properties. The catalogue pane is made first (its creation fills the list), then the
    // layout, tool and project panes; the help pane comes with the docking.
    auto *props = new CataloguePane(this);
    m_ws.cataloguePane = props;
    m_paneForms[4] = props;

    auto *layout = new LayoutPane(m_geometry, this);
    m_ws.layoutPane = layout;
    m_ws.geometry = &m_geometry;
    m_ws.zoom = &layout->zoom();
    layout->setMainLabel(m_mainLabel);
    layout->setGripControl(m_grips);
    if (CanvasLayoutAdapter *adapter = layout->setDesignCanvas(m_canvas, m_canvasArea))
        adapter->scrollRangeRefresher = [this] { canvasResized(); };
    m_paneForms[2] = layout;
    // The catalogue writes the sheets it applies through the layout pane.
    m_layoutPort = std::make_unique<LayoutPanePort>(*layout);
    connectCatalogueCanvas(*m_layoutPort, *m_canvas);
    connectCatalogueRescaler(*props, *m_layoutPort, layout->rescaler());
    props->setLayoutPort(m_layoutPort.get());

    auto *tools = new ToolPane(m_mainLabel, m_canvas, m_grips, this);
    m_ws.toolPane = tools;
    m_paneForms[0] = tools;

    auto *calc = new DataPane(this);
    Magnifier::createForDataPane(calc->magnifierHolder)->move(0, 0);
    m_ws.projectPane = calc;
    m_ws.dataGrid = &calc->dataGrid();
    m_printJob->sources.dataGrid = &calc->dataGrid();
    m_paneForms[1] = calc;
}

namespace {
struct PaneSpec {
    int id;
    const char *title;
    int width, height;
    Qt::DockWidgetArea side;
    int attachTo; // 0: none
};
// The panes in docking order, with the sizes the docking hands them.
constexpr PaneSpec kPaneSpecs[5] = {
    {1, "Tools", 125, 150, Qt::LeftDockWidgetArea, 0},
    {2, "Calc", 200, 210, Qt::BottomDockWidgetArea, 0},
    {3, "Dimensions Labels", 200, 200, Qt::BottomDockWidgetArea, 2},
    {4, "Help", 300, 120, Qt::RightDockWidgetArea, 0},
    {5, "Properties", 200, 150, Qt::RightDockWidgetArea, 4},
};
} // namespace

void MainWindow::dockPanes()
{
    // The right group runs down beside the bottom one, to the status bar: the property grid
    // and the catalogue share the window's height above it, not what the bottom group leaves.
    setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);
    // The property grid is never narrower than the rows of a new object need; a pane made
    // narrower scrolls.
    if (PropertyPanel *panel = m_ws.propertyPanel)
        panel->grid()->setMinimumWidth(panel->widthForNewObjects());
    for (const PaneSpec &s : kPaneSpecs) {
        auto *dock = new QDockWidget(QString::fromLatin1(s.title), this);
        dock->setObjectName(QStringLiteral("Pane%1").arg(s.id));
        dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
        addDockWidget(s.side, dock);
        if (s.attachTo)
            tabifyDockWidget(m_panes[s.attachTo - 1], dock);
        if (s.id == 4 && !m_paneForms[3]) {
            // The help pane comes into being when its window is handed to its pane.
            auto *help = new HelpPane(this);
            m_ws.helpPane = help;
            m_paneForms[3] = help;
        }
        // A pane's window keeps its designed size and places; a pane made smaller than it
        // scrolls, so that the panes do not hold the main window larger than its normal size.
        auto *area = new QScrollArea(dock);
        area->setObjectName(QStringLiteral("PaneArea%1").arg(s.id));
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        area->setWidget(m_paneForms[s.id - 1]);
        // The layout pane's area takes no focus of its own: a press on a part of the pane that
        // takes none (the spinner beside a field, a caption) would otherwise give it the focus
        // and take the keys from the field. The pane itself decides what such a press leaves.
        if (s.id == 3)
            area->setFocusPolicy(Qt::NoFocus);
        dock->setWidget(area);
        resizeDocks({dock}, {s.side == Qt::BottomDockWidgetArea ? s.height : s.width},
                    s.side == Qt::BottomDockWidgetArea ? Qt::Vertical : Qt::Horizontal);
        m_panes[s.id - 1] = dock;
    }
    // A pane put behind another's tab stays a visible widget, moved out of sight: the layout
    // pane lets go of a field that has the focus, or the keys would go on reaching it there.
    if (LayoutPane *layout = m_ws.layoutPane)
        connect(m_panes[2], &QDockWidget::visibilityChanged, layout, [layout](bool visible) {
            if (!visible)
                layout->letGoOfEdits();
        });
    m_panes[1]->raise();
}

void MainWindow::openSideGroupsFor(int windowWidth)
{
    if (!m_panes[0] || !m_panes[4])
        return;
    const auto group = [this](Qt::DockWidgetArea side) {
        SidePaneGroup g{std::numeric_limits<int>::max(), 0};
        for (const PaneSpec &s : kPaneSpecs) {
            if (s.side != side)
                continue;
            auto *area = qobject_cast<QScrollArea *>(m_panes[s.id - 1]->widget());
            const QWidget *form = area ? area->widget() : nullptr;
            const int formNeeds = form ? std::max(form->minimumWidth(), form->minimumSizeHint().width()) + 2 * area->frameWidth() : 0;
            g.handedWidth = std::min(g.handedWidth, s.width);
            g.neededWidth = std::max({g.neededWidth, formNeeds, s.width});
        }
        return g;
    };
    const int canvasArea = (m_canvas ? m_canvas->width() : 0) + 2 * m_canvasArea->frameWidth();
    const int separators = 2 * style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, this);
    const SidePaneWidths widths =
        openingSidePaneWidths(windowWidth, group(Qt::LeftDockWidgetArea), group(Qt::RightDockWidgetArea), canvasArea, separators);
    resizeDocks({m_panes[0], m_panes[4]}, {widths.left, widths.right}, Qt::Horizontal);
}

void MainWindow::startUp()
{
    // The order matters: panes exist before their start states are set, rows and columns
    // are set before the label size whose reactions multiply by them, and the panes are
    // docked last.
    installCanvasHooks();
    LoadCommandBarStyle();

    // The canvas at the default label, 105 x 57 mm, height first; the catalogue, layout,
    // tool and project panes; the start palette.
    m_canvas->setHeight(3231.496f);
    m_canvas->setWidth(5952.756f);
    m_canvas->setGrid(true);
    m_canvasArea->tabStrip()->setTabText(0, QStringLiteral("Lintavo Open"));
    createPanes();
    installPropertyPanel(m_ws, this);
    if (m_ws.propertyPanel)
        m_ws.propertyPanel->grid()->setLoadOption(true);
    applyPalette(1);

    // Nothing but New and Open until a project is created or opened.
    setProjectPaneButtons(m_paneForms[1], false, false, false, false, false, false);
    CreateCommandActions();
    setDesignSurfaceEnabled(false);

    ensureDocumentsFolders(messageService());

    // The default sheet through the layout pane's own reactions, and its preview picture.
    if (m_ws.layoutPane)
        m_ws.layoutPane->writeStartSheet();
    if (m_ws.cataloguePane)
        m_ws.cataloguePane->loadDefaultSheetPreviewPicture();

    // The window's own look (a missing skin file is skipped), then the command surface.
    applySkin(QStringLiteral(":/styles/windows8white.qss"));
    CreateKeyBindings();
    CreateContextMenus();
    LoadCommandIcons();
    CreateRibbonBar();
    CreateStatusBar();
    m_theme = 12;
    ApplyCommandBarsTheme(12, QStringLiteral(":/styles/office2016-word.qss"));
    CreateBackstageView();
    SetBackstageStyle2013();

    // Grip pictures: a small icon for the grips, nothing for the other two.
    m_grips->setGripPictures(QPixmap(QStringLiteral(":/ico/n16.bmp")), QPixmap(), QPixmap());

    // Last the docking panes, "Calc" in front.
    dockPanes();
    installProjectCommands(*this);
    tagAccessibility(this);
}
