#pragma once
#include <QString>

// Our guides travel inside the program; to show one in the system's browser it is first
// copied to the user's cache folder. When that fails, or nothing can show it, one "Lintavo"
// message says so (naming the file where there is one). Returns whether it was handed over.
bool openHelpDocument(const QString &resourcePath);

inline const QString kUserGuide = QStringLiteral(":/help/user-guide.html");
inline const QString kQuickStartGuide = QStringLiteral(":/help/quickstart.html");
