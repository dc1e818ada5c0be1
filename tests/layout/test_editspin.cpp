// The edit and spinner pair: changes are raised at once, nest, and a spinner assignment
// raises even when nothing changes.
#include "platform/editspin.h"

#include <QKeyEvent>
#include <QStringList>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

struct Pair {
    FlatEdit edit{QStringLiteral("Filas")};
    UpDown spin{QStringLiteral("KivontaSpin2"), &edit, 0, 100};
    QStringList log;
    Pair()
    {
        QObject::connect(&edit, &FlatEdit::changed, [this] { log << QStringLiteral("edit:") + edit.text(); });
        QObject::connect(&spin, &UpDown::valueChanged,
                         [this](int v) { log << QStringLiteral("spin:") + QString::number(v); });
    }
};

} // namespace

TEST(EditSpin, SeparateObjectsKeepTheirNames)
{
    Pair p;
    EXPECT_EQ(p.edit.objectName(), QStringLiteral("Filas"));
    EXPECT_EQ(p.spin.objectName(), QStringLiteral("KivontaSpin2"));
    EXPECT_EQ(p.spin.buddy(), &p.edit);
}

TEST(EditSpin, AssignmentsRaiseAtOnceEditFirst)
{
    Pair p;
    p.edit.setText(QStringLiteral("7"));
    ASSERT_EQ(p.log, QStringList{QStringLiteral("edit:7")}) << "an assigned text raises before setText returns";
    p.log.clear();

    p.spin.setValue(9);
    EXPECT_EQ(p.log, (QStringList{QStringLiteral("edit:9"), QStringLiteral("spin:9")}));
    p.log.clear();

    // Same value again: the buddy keeps its text but both still raise, edit first.
    p.spin.setValue(9);
    EXPECT_EQ(p.log, (QStringList{QStringLiteral("edit:9"), QStringLiteral("spin:9")}));
    p.log.clear();

    // The same text assigned to the edit alone raises nothing (a plain edit's behaviour).
    p.edit.setText(QStringLiteral("9"));
    EXPECT_TRUE(p.log.isEmpty());
}

TEST(EditSpin, ReactionsNest)
{
    FlatEdit a(QStringLiteral("a")), b(QStringLiteral("b"));
    UpDown spinA(QStringLiteral("spinA"), &a, -100, 100);
    QStringList log;
    QObject::connect(&a, &FlatEdit::changed, [&] {
        log << QStringLiteral("a begins");
        b.setText(a.text() + QStringLiteral("!"));
        log << QStringLiteral("a ends");
    });
    QObject::connect(&b, &FlatEdit::changed, [&] { log << QStringLiteral("b sees ") + b.text(); });
    QObject::connect(&spinA, &UpDown::valueChanged, [&] { log << QStringLiteral("spinA"); });
    spinA.setValue(3);
    EXPECT_EQ(log, (QStringList{QStringLiteral("a begins"), QStringLiteral("b sees 3!"), QStringLiteral("a ends"),
                                QStringLiteral("spinA")}));
}

TEST(EditSpin, ValueFollowsTheEditText)
{
    struct Case {
        const char *text;
        int value;
    };
    const Case cases[] = {
        {"12", 12}, {"21,2", 21}, {"2,5", 2}, {"3,5", 4}, {"-7", -7}, {"150", 150},
        // not a number: the value last assigned stays
        {"", 4}, {"abc", 4}, {"-", 4}, {",", 4}, {"1.5", 4},
    };
    for (const Case &c : cases) {
        Pair p;
        p.spin.setValue(4);
        p.edit.setText(QString::fromUtf8(c.text));
        EXPECT_EQ(p.spin.value(), c.value) << c.text;
    }
}

TEST(EditSpin, StepsStayWithinTheLimitsAndWriteWholeValues)
{
    FlatEdit e(QStringLiteral("superior"));
    UpDown s(QStringLiteral("KivontaSpin6"), &e, -100, 100);
    QStringList log;
    QObject::connect(&s, &UpDown::valueChanged, [&](int v) { log << QString::number(v); });

    e.setText(QStringLiteral("10,7"));
    s.setMaximum(21.4); // a limit with a fraction stops the steps at 21
    s.stepBy(1);
    EXPECT_EQ(e.text(), QStringLiteral("12")); // 10,7 shows as 11; one step up
    for (int i = 0; i < 20; ++i)
        s.stepBy(1);
    EXPECT_EQ(e.text(), QStringLiteral("21"));
    log.clear();
    s.stepBy(1); // at the limit a click changes nothing and raises nothing
    EXPECT_TRUE(log.isEmpty());

    // A typed value above the limit steps down to the limit... and up stays there.
    e.setText(QStringLiteral("50"));
    s.stepBy(1);
    EXPECT_EQ(e.text(), QStringLiteral("21"));

    // An upper limit below the lower one leaves no room to step.
    s.setMaximum(-120);
    e.setText(QStringLiteral("-5"));
    log.clear();
    s.stepBy(1);
    s.stepBy(-1);
    EXPECT_EQ(e.text(), QStringLiteral("-5"));
    EXPECT_TRUE(log.isEmpty());

    // Program assignments are not bound by the limits.
    s.setValue(300);
    EXPECT_EQ(e.text(), QStringLiteral("300"));
}

TEST(EditSpin, ArrowButtonClickStepsOnce)
{
    Pair p;
    p.spin.setValue(5);
    p.log.clear();
    QTest::mouseClick(p.spin.upButton(), Qt::LeftButton);
    EXPECT_EQ(p.log, (QStringList{QStringLiteral("edit:6"), QStringLiteral("spin:6")}));
    QTest::mouseClick(p.spin.downButton(), Qt::LeftButton);
    EXPECT_EQ(p.edit.text(), QStringLiteral("5"));
}

TEST(EditSpin, KeyFilterMayDropAKey)
{
    FlatEdit e(QStringLiteral("Alto"));
    QList<int> seen;
    QObject::connect(&e, &FlatEdit::keyTyped, [&](int &code) {
        seen << code;
        if (code == '.')
            code = 0;
    });
    QTest::keyClicks(&e, QStringLiteral("2.1,5"));
    QTest::keyClick(&e, Qt::Key_Return);
    EXPECT_EQ(e.text(), QStringLiteral("21,5"));
    EXPECT_EQ(seen, (QList<int>{'2', '.', '1', ',', '5', 13}));
}
