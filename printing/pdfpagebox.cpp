#include "printing/pdfpagebox.h"

#include <QFile>

namespace {
// The box Qt writes for A4, and the paper's own: 210 × 297 mm are 595,275591 × 841,889764 pt.
// The box keeps its top at 842 pt, where the writer starts the page, and moves its bottom up.
constexpr char kWritten[] = "/MediaBox [0 0 595.000000 842.000000]";
constexpr char kA4[] = "/MediaBox [0 0.110236 595.275591 842]";
static_assert(sizeof kWritten == sizeof kA4, "the mended box takes the place of the written one byte for byte");
constexpr qsizetype kBoxLength = sizeof kWritten - 1;
} // namespace

A4PageBoxWriter::A4PageBoxWriter(QIODevice *target) : m_target(target) {}

A4PageBoxWriter::~A4PageBoxWriter()
{
    if (isOpen())
        close();
}

qint64 A4PageBoxWriter::writeData(const char *data, qint64 length)
{
    if (m_failed)
        return -1;
    m_held.append(data, length);
    m_held.replace(QByteArrayView(kWritten, kBoxLength), QByteArrayView(kA4, kBoxLength));
    // A box may be cut between two writes: hold back what could be its beginning.
    const qsizetype ready = m_held.size() - (kBoxLength - 1);
    if (ready > 0) {
        if (m_target->write(m_held.constData(), ready) != ready) {
            m_failed = true;
            return -1;
        }
        m_held.remove(0, ready);
    }
    return length;
}

bool A4PageBoxWriter::finish()
{
    if (!m_failed && !m_held.isEmpty()) {
        m_failed = m_target->write(m_held) != m_held.size();
        m_held.clear();
    }
    return !m_failed;
}

void A4PageBoxWriter::close()
{
    finish();
    QIODevice::close();
}

bool mendA4PageBoxes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    constexpr qint64 kChunk = 1 << 20;
    QList<qint64> boxes;
    for (qint64 at = 0;; at += kChunk) {
        // Each read overlaps the last by a box less one byte, so a box cut by the chunks is seen.
        if (!file.seek(std::max<qint64>(0, at - (kBoxLength - 1))))
            return false;
        const qint64 start = file.pos();
        const QByteArray chunk = file.read(kChunk + kBoxLength - 1);
        if (chunk.isEmpty())
            break;
        for (qsizetype i = chunk.indexOf(kWritten); i >= 0; i = chunk.indexOf(kWritten, i + kBoxLength))
            if (boxes.isEmpty() || boxes.last() < start + i)
                boxes.append(start + i);
        if (chunk.size() < kChunk + kBoxLength - 1)
            break;
    }
    for (qint64 at : boxes)
        if (!file.seek(at) || file.write(kA4, kBoxLength) != kBoxLength)
            return false;
    return file.flush();
}
