/*
 * Builds the Help pane: a white-filled widget whose text browser loads the bundled pane page,
 * sends external links to the system browser, and is stretched over the whole pane on every
 * resize.
 */
#include "themes/helppane.h"

#include <QTextBrowser>
#include <QUrl>

HelpPane::HelpPane(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form5"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("WebBrowser1"));
    m_browser->setOpenExternalLinks(true);
    m_browser->setSource(QUrl(QStringLiteral("qrc:/help/pane.html")));
}

void HelpPane::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_browser->setGeometry(rect());
}
