#pragma once
#include <QWidget>

// The loading notice shown while a print is being composed: borderless and maximised.
class LoadingNotice : public QWidget
{
    Q_OBJECT
public:
    explicit LoadingNotice(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
