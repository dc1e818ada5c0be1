#pragma once
#include <QWidget>

// The loading notice shown while a print is being composed: borderless and maximised.
class Form9 : public QWidget
{
    Q_OBJECT
public:
    explicit Form9(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
