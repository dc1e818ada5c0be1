#pragma once
#include <QMainWindow>

// The main window: ribbon, canvas area and the five docked panes.
class Form1 : public QMainWindow
{
    Q_OBJECT
public:
    explicit Form1(QWidget *parent = nullptr);
    // Runs once before the window is first shown.
    void startUp();
};
