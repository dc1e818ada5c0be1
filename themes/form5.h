#pragma once
#include <QWidget>

class QTextBrowser;

// The "Help" pane: our own help page in a browser that fills the pane.
class Form5 : public QWidget
{
    Q_OBJECT
public:
    explicit Form5(QWidget *parent = nullptr);
    QTextBrowser *browser() const { return m_browser; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QTextBrowser *m_browser;
};
