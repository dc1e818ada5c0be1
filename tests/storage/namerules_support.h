#pragma once
// File systems whose names follow other rules than the test machine's, for the tests of
// saves under names they refuse.
#include "storage/durablefile.h"

#include <QString>
#include <cerrno>

// The rules of a FAT or exFAT disk as Linux mounts it: it says it holds names of 1530
// bytes, holds 255 UTF-16 units and refuses " * : < > ? \ | with EINVAL.
inline int fatNameRule(const QString &name)
{
    if (name.size() > 255)
        return ENAMETOOLONG;
    for (const QChar c : name)
        if (QStringLiteral("\"*:<>?\\|").contains(c))
            return EINVAL;
    return 0;
}

// The file system of `folder` follows the FAT rules while this lives.
class ScopedFatFolder
{
public:
    explicit ScopedFatFolder(const QString &folder) : m_folder(folder) { setNameRuleForTesting(folder, fatNameRule); }
    ~ScopedFatFolder() { setNameRuleForTesting(m_folder, {}); }
    ScopedFatFolder(const ScopedFatFolder &) = delete;
    ScopedFatFolder &operator=(const ScopedFatFolder &) = delete;

private:
    QString m_folder;
};
