#pragma once
// The print window's view of the pages: A4 pages one under the other on a grey ground, each
// drawn by the print document when it comes into view, never before. A print of ten thousand
// records opens as fast as one of ten: only the pages on show are ever drawn.
#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>
#include <QList>

class PrintDocument;

class PageView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    enum class Fit { WholePage, PageWidth };

    explicit PageView(QWidget *parent = nullptr);

    // The document to show (not owned; null shows nothing); the view goes back to page 1.
    void setDocument(const PrintDocument *document);
    void setFit(Fit fit);
    Fit fit() const { return m_fit; }

    int pageCount() const;
    // The page in the middle of the view, from 0.
    int currentPage() const;
    void showPage(int page);
    // The size pages are drawn at now, pixels.
    QSize pageSizePixels() const;
    // How many times a page was drawn since the document was set (the view keeps the last few).
    int pagesDrawn() const { return m_pagesDrawn; }

signals:
    void currentPageChanged(int page);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    static constexpr int kGap = 12;
    void updateScrollRange();
    const QImage &pageImage(int page);

    const PrintDocument *m_document = nullptr;
    Fit m_fit = Fit::WholePage;
    QHash<int, QImage> m_cache;
    QList<int> m_recent; // least recently used first
    int m_pagesDrawn = 0;
    int m_lastCurrent = -1;
};
