#include "platform/editspin.h"

#include "platform/numberformat.h"

#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The whole number a value rounds to (half to even), when an int holds it.
std::optional<int> wholeValue(std::optional<double> v)
{
    if (!v || !std::isfinite(*v))
        return std::nullopt;
    const double r = numfmt::roundHalfEven(*v);
    if (r < std::numeric_limits<int>::min() || r > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(r);
}

} // namespace

FlatEdit::FlatEdit(const QString &name, QWidget *parent) : QLineEdit(parent)
{
    setObjectName(name);
    setFrame(true);
    // QLineEdit raises textChanged synchronously for typed and assigned text alike.
    connect(this, &QLineEdit::textChanged, this, [this] { emit changed(); });
}

void FlatEdit::raiseChange()
{
    setModified(false);
    emit changed();
}

void FlatEdit::selectWholeText()
{
    setSelection(0, static_cast<int>(text().size()));
}

void FlatEdit::keyPressEvent(QKeyEvent *event)
{
    int code = 0;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        code = 13;
    else if (!event->text().isEmpty())
        code = event->text().at(0).unicode();

    if (code != 0) {
        emit keyTyped(code);
        if (code == 0) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void FlatEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // The focus coming back from another window (a message the edit's own keys raised) or
    // from the edit's context menu is no entering: the user goes on where they were.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        emit gotFocus();
}

void FlatEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // The edit's own context menu and another window taking the focus (a message, another
    // program, the window closing) are no leaving: the focus comes back to the edit.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        tellLeft();
}

bool FlatEdit::event(QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QLineEdit::event(event);
    // Tab, Backtab or Enter moving on, in a window that is not the active one, move its focus
    // with no focus events: the edit is left all the same.
    const QPointer<FlatEdit> self(this);
    const bool focused = window()->focusWidget() == this;
    const quint64 timesLeft = m_timesLeft;
    const bool handled = QLineEdit::event(event);
    if (self && focused && window()->focusWidget() != this && m_timesLeft == timesLeft)
        tellLeft();
    return handled;
}

void FlatEdit::tellLeft()
{
    ++m_timesLeft;
    emit leftByUser();
}

UpDown::UpDown(const QString &name, FlatEdit *buddy, double minimum, double maximum, int increment,
               QWidget *parent)
    : QWidget(parent), m_buddy(buddy), m_min(minimum), m_max(maximum), m_increment(increment)
{
    setObjectName(name);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    m_up = new QToolButton(this);
    m_down = new QToolButton(this);
    m_up->setObjectName(name + QStringLiteral("Up"));
    m_down->setObjectName(name + QStringLiteral("Down"));
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    m_up->setAccessibleName(QStringLiteral("Up"));
    m_down->setAccessibleName(QStringLiteral("Down"));
    for (QToolButton *b : {m_up, m_down}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        b->setFixedWidth(16);
        box->addWidget(b);
    }
    if (m_buddy) {
        // Only a number that an int holds once rounded: what value() may fall back on.
        auto noteShown = [this] {
            if (const auto shown = numfmt::parseUserNumber(m_buddy->text()); wholeValue(shown))
                m_lastShown = *shown;
        };
        noteShown();
        connect(m_buddy, &FlatEdit::changed, this, noteShown);
    }
    connect(m_up, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { stepBy(-1); });
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

QSize UpDown::sizeHint() const
{
    return {16, 22};
}

double UpDown::stepBase() const
{
    if (m_buddy)
        if (const auto shown = numfmt::parseUserNumber(m_buddy->text()); shown && std::isfinite(*shown))
            return *shown;
    if (m_inForce)
        if (const auto inForce = m_inForce(); inForce && std::isfinite(*inForce))
            return *inForce;
    return m_lastShown;
}

int UpDown::value() const
{
    if (m_buddy)
        if (const auto shown = wholeValue(numfmt::parseUserNumber(m_buddy->text())))
            return *shown;
    // Not a number, or a number no int holds: the value in force.
    if (m_inForce)
        if (const auto inForce = wholeValue(m_inForce()))
            return *inForce;
    return wholeValue(m_lastShown).value_or(0);
}

void UpDown::setValue(int v)
{
    if (m_buddy) {
        const QString text = QString::number(v);
        if (m_buddy->text() == text)
            m_buddy->raiseChange();
        else
            m_buddy->setText(text);
    }
    m_lastShown = v;
    emit valueChanged(v);
}

void UpDown::stepBy(int direction)
{
    // The value is an int: limits beyond its range (a margin limit derived from a huge
    // sheet) stop the steps at its ends instead of converting a value it cannot hold.
    const double low = std::max(std::ceil(m_min), double(std::numeric_limits<int>::min()));
    const double high = std::min(std::floor(m_max), double(std::numeric_limits<int>::max()));
    if (high < low)
        return; // no whole number lies within the limits
    // From a fraction the first step goes to the whole number next to it in the step's
    // direction: 63,5 up is 64 and down 63; from a whole number a step is the increment.
    const double base = stepBase();
    const double by = static_cast<double>(direction) * m_increment;
    double next = direction > 0 ? std::floor(base) + by : std::ceil(base) + by;
    if (next < low)
        next = low;
    if (next > high)
        next = high;
    // At a limit a click changes nothing, unless the buddy does not show that value yet.
    if (next == base && m_buddy && m_buddy->text() == QString::number(static_cast<int>(next)))
        return;
    setValue(static_cast<int>(next));
}
