#pragma once
// Texts that come from files or from the user, quoted in messages and short displays by
// their start only. A value, a field or a sheet name can be megabytes long in a damaged or
// hostile file; a message box lays out every character it is given, so whole texts held
// the window for seconds before their box appeared.
#include <QString>
#include <QStringView>

// How much of a value, field or sheet name a message quotes: enough to recognise it.
inline constexpr qsizetype quotedCharacters = 40;
// How much of a file path a message shows: most paths whole.
inline constexpr qsizetype quotedPathCharacters = 160;

// The first `maxCharacters` characters of `text`, followed by "…" when something was left
// out. A character written as two UTF-16 units is never split.
QString quotedExcerpt(QStringView text, qsizetype maxCharacters = quotedCharacters);

// A path shortened in its middle, so that the start of the folder and the file's own name
// still show: at most `maxCharacters` characters, "…" where the middle was left out.
QString quotedPath(QStringView path, qsizetype maxCharacters = quotedPathCharacters);
