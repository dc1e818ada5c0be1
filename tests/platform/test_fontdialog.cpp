/*
 * Opens FontDialog on a font and a BGR colour, then finds its controls by object name. Checks that
 * the controls show the starting values, and that selectedFont and selectedColourBgr return what
 * the controls hold after edits. Also checks that accept refuses a size that is not a
 * comma-decimal number.
 */
#include "platform/fontdialog.h"
#include "platform/messageservice.h"

#include <QCheckBox>
#include <QComboBox>
#include <gtest/gtest.h>

TEST(FontDialog, ShowsTheRowsFontAndColourAndReturnsWhatTheControlsHold)
{
    QFont start(QStringLiteral("Segoe UI"));
    start.setPointSizeF(8.25);
    start.setItalic(true);
    start.setUnderline(true);
    FontDialog dialog(start, 0x123456, nullptr);
    auto *name = dialog.findChild<QComboBox *>(QStringLiteral("FontName"));
    auto *style = dialog.findChild<QComboBox *>(QStringLiteral("FontStyle"));
    auto *size = dialog.findChild<QComboBox *>(QStringLiteral("FontSize"));
    auto *colour = dialog.findChild<QComboBox *>(QStringLiteral("FontColour"));
    ASSERT_TRUE(name && style && size && colour);
    EXPECT_EQ(name->currentText(), "Segoe UI");
    EXPECT_EQ(style->currentText(), "Italic");
    // The size is written with a decimal comma, so 8.25 shows as 8,25.
    EXPECT_EQ(size->currentText(), "8,25");
    // A colour that is none of the sixteen is offered as it is, and kept unless changed.
    EXPECT_EQ(dialog.selectedColourBgr(), 0x123456u);
    const QFont unchanged = dialog.selectedFont();
    EXPECT_EQ(unchanged.family(), "Segoe UI");
    EXPECT_DOUBLE_EQ(unchanged.pointSizeF(), 8.25);
    EXPECT_TRUE(unchanged.italic());
    EXPECT_TRUE(unchanged.underline());
    EXPECT_FALSE(unchanged.strikeOut());

    style->setCurrentIndex(style->findText(QStringLiteral("Bold Italic")));
    size->setEditText(QStringLiteral("10,5"));
    dialog.findChild<QCheckBox *>(QStringLiteral("FontUnderline"))->setChecked(false);
    colour->setCurrentIndex(colour->findText(QStringLiteral("Navy")));
    const QFont chosen = dialog.selectedFont();
    EXPECT_TRUE(chosen.bold());
    EXPECT_TRUE(chosen.italic());
    EXPECT_DOUBLE_EQ(chosen.pointSizeF(), 10.5);
    EXPECT_FALSE(chosen.underline());
    // The colour comes back in BGR order, so navy's blue byte of 0x80 lands in the top byte as
    // 0x800000.
    EXPECT_EQ(dialog.selectedColourBgr(), 0x800000u);

    // A size that is not a number is refused with a message and the dialog stays open.
    ScopedRecordingMessages messages;
    size->setEditText(QStringLiteral("12.5"));
    dialog.accept();
    // A refused accept leaves result() Rejected and records the size message. 12.5 fails because
    // only a comma counts as the decimal separator.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(messages.texts(), QStringList{"Size must be a number between 1 and 1638."});
    size->setEditText(QStringLiteral("12"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}
