#pragma once
#include "themes/colourpalette.h"

#include <QPixmap>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

// The backstage tab "Label Color": six palettes around a preview picture.
class PageBackstageInfo : public QWidget
{
    Q_OBJECT
public:
    explicit PageBackstageInfo(QWidget *parent = nullptr);
    // The main window hands these over; they change nothing on the page.
    void SetAppearance(int nTheme, QObject *inCommandBars) { Q_UNUSED(nTheme); Q_UNUSED(inCommandBars); }
    void SetColorsFromBackstageView(QObject *backstageView) { Q_UNUSED(backstageView); }

    // How a palette reaches the design window and how the view is closed.
    std::function<void(const ColourPalette &)> applyPalette;
    std::function<void()> closeBackstage;

    void choosePalette(int button); // 1 … 6
    QLabel *preview() const { return m_preview; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_preview;
    QColor m_boxColour{0xC0, 0xC0, 0xFF};
    QColor m_lineColour{0x00, 0x00, 0xC0};
    QColor m_frameColour{0xC0, 0xC0, 0xFF};
    QColor m_shapeBorder[4];
    QList<QLabel *> m_boxLabels;
    QList<QLabel *> m_titleLabels;
};

// The backstage tab "Help": guides, contact and about.
class PageBackstageHelp : public QWidget
{
    Q_OBJECT
public:
    explicit PageBackstageHelp(QWidget *parent = nullptr);
    void contactUs();
    void about();

private:
    QPixmap m_icon;
    QPixmap m_iconFilledHub;
};
