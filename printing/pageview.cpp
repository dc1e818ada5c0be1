/*
 * Shows a PrintDocument's pages stacked vertically with kGap around them, each rendered into an
 * image at the current page width and kept in a cache of the kCachedPages most recently used. The
 * page size in pixels follows the viewport's width, and also its height under WholePage, so a
 * resize or a change of fit recomputes the scroll range and scrolls back to the page that was
 * current. The current page is derived from the scroll value and the viewport's middle; scrolling
 * emits currentPageChanged only when it changes.
 */
#include "printing/pageview.h"

#include "printing/printdocument.h"

#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <algorithm>
#include <climits>

namespace {
constexpr int kCachedPages = 4;
}

PageView::PageView(QWidget *parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("AllBox1"));
    setAccessibleName(QStringLiteral("Pages"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
}

void PageView::setDocument(const PrintDocument *document)
{
    m_document = document;
    // Cached images belong to the old document.
    m_cache.clear();
    m_recent.clear();
    m_pagesDrawn = 0;
    m_lastCurrent = -1;
    updateScrollRange();
    verticalScrollBar()->setValue(0);
    viewport()->update();
    // Emitted even when page 0 was current already.
    emit currentPageChanged(0);
}

void PageView::setFit(Fit fit)
{
    if (fit == m_fit)
        return;
    // Read before the fit changes, since currentPage depends on the page size.
    const int page = currentPage();
    m_fit = fit;
    m_cache.clear();
    m_recent.clear();
    updateScrollRange();
    showPage(page);
    viewport()->update();
}

int PageView::pageCount() const
{
    return m_document ? m_document->pageCount() : 0;
}

QSize PageView::pageSizePixels() const
{
    const QSize area = viewport()->size() - QSize(2 * kGap, 2 * kGap);
    // Example: with an aspect of 1.5, an area of 600 by 400 under WholePage gives width min(600,
    // 266) = 266 and height 399.
    const double aspect = PrintDocument::pageHeightTenthMm / PrintDocument::pageWidthTenthMm;
    int width = area.width();
    if (m_fit == Fit::WholePage)
        width = std::min(width, int(area.height() / aspect));
    // A floor of 40 pixels keeps a tiny viewport from asking for an empty image.
    width = std::max(width, 40);
    return QSize(width, int(width * aspect + 0.5));
}

void PageView::updateScrollRange()
{
    const int step = pageSizePixels().height() + kGap;
    // In 64 bits, so a long document cannot overflow before the range is clamped to INT_MAX.
    const qint64 total = qint64(pageCount()) * step + kGap;
    // Zero when every page fits in the viewport.
    const qint64 range = std::max<qint64>(0, total - viewport()->height());
    verticalScrollBar()->setRange(0, int(std::min<qint64>(range, INT_MAX)));
    verticalScrollBar()->setPageStep(step);
    verticalScrollBar()->setSingleStep(std::max(20, step / 20));
}

int PageView::currentPage() const
{
    if (pageCount() == 0)
        return 0;
    const int step = pageSizePixels().height() + kGap;
    // The viewport's middle in content coordinates; the page whose slot holds it is current.
    // Example: a step of 500 and a middle of 1090 give page 2.
    const int middle = verticalScrollBar()->value() + viewport()->height() / 2 - kGap;
    return std::clamp(middle / step, 0, pageCount() - 1);
}

void PageView::showPage(int page)
{
    if (pageCount() == 0)
        return;
    page = std::clamp(page, 0, pageCount() - 1);
    const int step = pageSizePixels().height() + kGap;
    // The page's slot begins at page * step, so the gap above the page shows at the top.
    verticalScrollBar()->setValue(page * step);
}

const QImage &PageView::pageImage(int page)
{
    const QSize size = pageSizePixels();
    auto it = m_cache.find(page);
    // An image drawn at another size is redrawn, not scaled.
    if (it != m_cache.end() && it->size() == size) {
        m_recent.removeOne(page);
        m_recent.append(page);
        return *it;
    }
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The scale is pixels per tenth of a millimetre.
        m_document->paintPage(painter, page, size.width() / PrintDocument::pageWidthTenthMm);
    }
    ++m_pagesDrawn;
    m_recent.removeOne(page);
    m_recent.append(page);
    // m_recent runs from least to most recently used, so the oldest pages go first.
    while (m_recent.size() > kCachedPages)
        m_cache.remove(m_recent.takeFirst());
    return *m_cache.insert(page, image);
}

void PageView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), QColor(0x80, 0x80, 0x80)); // the ground the pages lie on
    if (!m_document || pageCount() == 0)
        return;
    const QSize size = pageSizePixels();
    const int step = size.height() + kGap;
    const int top = verticalScrollBar()->value();
    const int x = (viewport()->width() - size.width()) / 2;
    const QRect exposed = event->rect();
    // Starts at the first page whose slot can reach the exposed top, without walking the pages
    // above.
    const int first = std::max(0, (top + exposed.top() - kGap) / step);
    for (int page = first; page < pageCount(); ++page) {
        const int y = kGap + page * step - top;
        if (y > exposed.bottom())
            break;
        const QRect target(QPoint(x, y), size);
        if (!target.intersects(exposed))
            continue;
        // Drawn before the page, which covers all of it but a 3-pixel edge to the right and below.
        painter.fillRect(target.translated(3, 3), QColor(0x50, 0x50, 0x50)); // shadow
        painter.drawImage(target.topLeft(), pageImage(page));
    }
}

void PageView::resizeEvent(QResizeEvent *event)
{
    // Taken before the base handles the resize, while the page size still matches the old
    // viewport.
    const int page = currentPage();
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
    showPage(page);
}

void PageView::scrollContentsBy(int, int)
{
    // The whole viewport is repainted, since the base's scrolling of its pixels is overridden.
    viewport()->update();
    const int page = currentPage();
    if (page != m_lastCurrent) {
        m_lastCurrent = page;
        emit currentPageChanged(page);
    }
}
