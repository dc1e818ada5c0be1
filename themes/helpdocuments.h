#pragma once
#include <QString>

// Our guides travel inside the program; to show one in the system's browser it is first
// copied to a private temporary folder. Returns false when no browser could be started.
bool openHelpDocument(const QString &resourcePath);

inline const QString kUserGuide = QStringLiteral(":/help/user-guide.html");
inline const QString kQuickStartGuide = QStringLiteral(":/help/quickstart.html");
