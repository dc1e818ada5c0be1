#pragma once
#include <QWidget>

class QTextBrowser;

// The "Help" pane: our own help page in a browser that fills the pane.
class HelpPane : public QWidget
{
    Q_OBJECT
public:
    explicit HelpPane(QWidget *parent = nullptr);
    QTextBrowser *browser() const { return m_browser; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QTextBrowser *m_browser;
};
