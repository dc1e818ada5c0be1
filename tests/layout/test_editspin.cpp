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
    EXPECT_EQ(e.text(), QStringLiteral("11")); // from 10,7 to the next whole number up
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

TEST(EditSpin, AStepFromAFractionGoesToTheNextWholeNumberInItsDirection)
{
    struct Case {
        const char *shown;
        int direction;
        const char *after;
    };
    const Case cases[] = {
        {"63,5", +1, "64"}, {"63,5", -1, "63"}, {"62,5", -1, "62"}, {"62,5", +1, "63"},
        {"38,1", +1, "39"}, {"38,1", -1, "38"}, {"38,9", +1, "39"}, {"38,9", -1, "38"},
        {"150", +1, "151"}, {"150", -1, "149"}, {"-0,5", +1, "0"},  {"-0,5", -1, "-1"},
        {"-2,5", +1, "-2"}, {"-2,5", -1, "-3"}, {"0,5", -1, "0"},   {"99,5", +1, "100"},
    };
    for (const Case &c : cases) {
        Pair p;
        p.edit.setText(QString::fromUtf8(c.shown));
        p.spin.setMinimum(-100);
        p.spin.setMaximum(1000);
        QTest::mouseClick(c.direction > 0 ? p.spin.upButton() : p.spin.downButton(), Qt::LeftButton);
        EXPECT_EQ(p.edit.text().toStdString(), c.after) << c.shown << (c.direction > 0 ? " up" : " down");
    }
}

TEST(EditSpin, AnEditWithoutANumberStepsFromTheValueInForce)
{
    // Without a source of its own, the spinner steps from the number its edit showed last,
    // whoever wrote it, not from the value it last assigned itself.
    {
        Pair p;
        p.spin.setMaximum(1000);
        p.spin.setValue(57);
        p.edit.setText(QStringLiteral("150"));
        for (const char *notANumber : {"", "-", ",", "abc"}) {
            p.edit.setText(QString::fromUtf8(notANumber));
            EXPECT_EQ(p.spin.value(), 150) << notANumber;
        }
        p.edit.clear();
        QTest::mouseClick(p.spin.upButton(), Qt::LeftButton);
        EXPECT_EQ(p.edit.text(), QStringLiteral("151"));
        p.edit.setText(QStringLiteral("63,5"));
        p.edit.clear();
        QTest::mouseClick(p.spin.downButton(), Qt::LeftButton);
        EXPECT_EQ(p.edit.text(), QStringLiteral("63"));
    }
    // With a source, that is what an edit without a number steps from.
    {
        Pair p;
        double inForce = 38.1;
        p.spin.setValueInForce([&inForce] { return std::optional<double>(inForce); });
        p.spin.setValue(57);
        p.edit.clear();
        EXPECT_EQ(p.spin.value(), 38);
        QTest::mouseClick(p.spin.upButton(), Qt::LeftButton);
        EXPECT_EQ(p.edit.text(), QStringLiteral("39"));
        // An edit that shows a number steps from it.
        p.edit.setText(QStringLiteral("70"));
        QTest::mouseClick(p.spin.upButton(), Qt::LeftButton);
        EXPECT_EQ(p.edit.text(), QStringLiteral("71"));
        // A source with no value: the number the edit showed last.
        p.spin.setValueInForce([] { return std::optional<double>(); });
        p.edit.setText(QStringLiteral("-"));
        QTest::mouseClick(p.spin.downButton(), Qt::LeftButton);
        EXPECT_EQ(p.edit.text(), QStringLiteral("70"));
    }
}

TEST(EditSpin, TypedTextIsToldFromWrittenText)
{
    Pair p;
    QList<bool> typed;
    QObject::connect(&p.edit, &FlatEdit::changed, [&] { typed << p.edit.isTyped(); });
    p.edit.setText(QStringLiteral("5"));
    QTest::keyClicks(&p.edit, QStringLiteral("0"));
    p.spin.setValue(50); // the same text, written by the spinner
    p.spin.setValue(51);
    QTest::keyClick(&p.edit, Qt::Key_Backspace);
    EXPECT_EQ(typed, (QList<bool>{false, true, false, false, true}));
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
