#pragma once
// The font dialog of the property grid's Font rows: name, style, size, strikethrough,
// underline and colour, with a sample, as the system font dialogs of office programs offer
// them. Qt's own font dialog has no colour, and a text's colour and a barcode's bar colour
// are chosen here.
#include <QDialog>
#include <QFont>
#include <QList>
#include <optional>
#include <utility>

class QCheckBox;
class QComboBox;
class QLabel;

class FontDialog : public QDialog
{
    Q_OBJECT
public:
    // `colourBgr` is 0x00BBGGRR; none shows black.
    FontDialog(const QFont &initial, std::optional<quint32> colourBgr, QWidget *parent = nullptr);

    // What the controls hold now. A size that is not a number keeps the initial size.
    QFont selectedFont() const;
    quint32 selectedColourBgr() const;

    // The sixteen colours offered by name (0x00BBGGRR).
    static const QList<std::pair<QString, quint32>> &namedColours();

    void accept() override;

private:
    std::optional<double> typedSize() const;
    void colourPicked(int index);
    void selectColour(quint32 bgr);
    void refreshSample();

    QFont m_initial;
    QComboBox *m_name;
    QComboBox *m_style;
    QComboBox *m_size;
    QCheckBox *m_strikethrough;
    QCheckBox *m_underline;
    QComboBox *m_colour;
    QLabel *m_sample;
    int m_lastColourIndex = 0;
};
