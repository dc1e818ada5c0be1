#pragma once
// The edit and spinner pair of the layout pane: a flat one-line edit that keeps a number
// as text (decimal comma) and a separate spinner with up and down buttons that steps a
// whole number and writes it into its buddy edit.
//
// Both raise their change at once, inside the code that changes them, also when the
// program changes them; handlers therefore nest. A spinner assignment always raises: it
// first writes its buddy edit (whose change is raised even when the text stays the same)
// and then raises its own valueChanged, even when the value stays the same.
#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QToolButton;

class FlatEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit FlatEdit(const QString &name, QWidget *parent = nullptr);

    // Raises `changed` without touching the text: used by a spinner that writes the text
    // the edit already shows. Like any text the program writes, it counts as not typed.
    void raiseChange();

    // Whether the text on show was typed (or pasted) by the user since the program last
    // wrote it; false for a text that the program or a spinner wrote. A change handler may
    // ask it to tell the user's typing from the program's writes.
    bool isTyped() const { return isModified(); }

    // Selects the whole text, so that the next typed key replaces the value.
    void selectWholeText();

signals:
    // The text changed: typed, pasted, or assigned by the program (synchronously).
    void changed();
    // A key is about to be typed; `keyAscii` is its character code (13 for Enter) and a
    // handler may set it to 0 to drop the key.
    void keyTyped(int &keyAscii);
    // The user brought the keyboard focus to the edit (a click, Tab, Enter moving on, the
    // program); not raised when it comes back from another window or the edit's own menu.
    void gotFocus();
    // The user left the edit for another widget of its window: Tab, Enter moving on, a
    // click elsewhere. Not raised for the edit's own context menu, nor when another window
    // takes the focus (a message, another program): the focus comes back to the edit.
    // Raised also when a key moves the focus on while the window is not the active one (as
    // a message just answered can leave it, while the keys still come to the edit): Qt then
    // moves the focus without telling the edit.
    void leftByUser();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void tellLeft();
    // How many times leftByUser was raised: a key that moved the focus on is told once.
    quint64 m_timesLeft = 0;
};

class UpDown : public QWidget
{
    Q_OBJECT
public:
    UpDown(const QString &name, FlatEdit *buddy, double minimum, double maximum, int increment = 1,
           QWidget *parent = nullptr);

    FlatEdit *buddy() const { return m_buddy; }

    // The whole number the buddy shows (rounded half to even); when the buddy's text is
    // not a number, the value in force rounded so (see setValueInForce).
    int value() const;

    // What the spinner steps from while its buddy does not show a number (emptied before
    // retyping, a lone "-"): the value in force, which the pane that owns the pair knows
    // (the label size the sheet has, say). No source, or a source with no value: the
    // number the buddy showed last.
    void setValueInForce(std::function<std::optional<double>()> source) { m_inForce = std::move(source); }
    // Writes `v` into the buddy's text (its change is raised), then raises valueChanged.
    // The value is taken as given: limits bound the steps, not the program.
    void setValue(int v);

    double minimum() const { return m_min; }
    double maximum() const { return m_max; }
    // Limits may have fractions (the margin limits do); a step stops at the whole number
    // within them. An upper limit below the lower one leaves no room to step.
    void setMinimum(double v) { m_min = v; }
    void setMaximum(double v) { m_max = v; }
    int increment() const { return m_increment; }
    void setIncrement(int v) { m_increment = v; }

    // One click of the up (+1) or down (-1) button: from the number the buddy shows (or the
    // value in force), to the next whole number up or down the increment, so that a side
    // of 63,5 steps to 64 or 63 and a whole 150 to 151 or 149.
    void stepBy(int direction);

    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

    QSize sizeHint() const override;

signals:
    void valueChanged(int value);

private:
    // The number the steps start from.
    double stepBase() const;

    QPointer<FlatEdit> m_buddy;
    double m_min;
    double m_max;
    int m_increment;
    // The number the buddy showed last, kept while it shows something else.
    double m_lastShown = 0;
    std::function<std::optional<double>()> m_inForce;
    QToolButton *m_up;
    QToolButton *m_down;
};
