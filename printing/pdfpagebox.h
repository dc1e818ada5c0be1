#pragma once
// Qt's PDF writer gives a page a box of whole points: A4 comes out 595 × 842 pt, 0,1 mm
// narrower than the paper, and labels that reach the sheet's right edge lose their last tenth
// of a millimetre. These mend the box of every A4 page to the paper's 595,28 × 841,89 pt
// (its top edge stays where the page is drawn from) without moving any other byte of the
// file, so the file's table of object positions stays right.
#include <QIODevice>
#include <QString>

// Writes a PDF through to another device (not owned), mending the page boxes on the way.
// close() or finish() writes what it still holds.
class A4PageBoxWriter : public QIODevice
{
public:
    explicit A4PageBoxWriter(QIODevice *target);
    ~A4PageBoxWriter() override;
    bool isSequential() const override { return true; }
    // Writes the bytes still held back; false when the target refused them.
    bool finish();
    void close() override;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 length) override;

private:
    QIODevice *m_target;
    QByteArray m_held;
    bool m_failed = false;
};

// Mends the page boxes of a PDF file in place; false when the file could not be read or written.
bool mendA4PageBoxes(const QString &path);
