#include "platform/quotedtext.h"

#include <algorithm>

namespace {

const QChar ellipsis(0x2026);

// Moves a cut that would fall between the two halves of a surrogate pair before the pair.
qsizetype cutBefore(QStringView text, qsizetype at)
{
    if (at > 0 && at < text.size() && text[at - 1].isHighSurrogate() && text[at].isLowSurrogate())
        return at - 1;
    return at;
}

// Moves a cut that would start a piece with the second half of a pair after the pair.
qsizetype cutAfter(QStringView text, qsizetype at)
{
    if (at > 0 && at < text.size() && text[at - 1].isHighSurrogate() && text[at].isLowSurrogate())
        return at + 1;
    return at;
}

} // namespace

QString quotedExcerpt(QStringView text, qsizetype maxCharacters)
{
    maxCharacters = std::max<qsizetype>(1, maxCharacters);
    if (text.size() <= maxCharacters)
        return text.toString();
    return text.first(cutBefore(text, maxCharacters)).toString() + ellipsis;
}

QString quotedPath(QStringView path, qsizetype maxCharacters)
{
    maxCharacters = std::max<qsizetype>(3, maxCharacters);
    if (path.size() <= maxCharacters)
        return path.toString();
    // A third for the folder's start, the rest for the end that holds the file's name.
    const qsizetype kept = maxCharacters - 1; // one for the ellipsis
    const qsizetype head = cutBefore(path, kept / 3);
    const qsizetype tail = cutAfter(path, path.size() - (kept - kept / 3));
    return path.first(head).toString() + ellipsis + path.sliced(tail).toString();
}
