#pragma once
#include <QWidget>

// The loading notice shown while a print is being prepared: borderless and maximised, white,
// our emblem behind four captions.
class LoadingNotice : public QWidget
{
    Q_OBJECT
public:
    explicit LoadingNotice(QWidget *parent = nullptr);
    // How often it has been painted (a print waits until it has been, at least once).
    int paintCount() const { return m_paintCount; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_paintCount = 0;
};
