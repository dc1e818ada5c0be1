#pragma once
// A project's seven files in one input, as the project fuzz targets take them and the tests
// replay them: the files in the order of ProjectFileSet::allPaths() (the settings file,
// then "000" … "005"), separated by a line "@@@@" (the bytes "\n@@@@\n"). Missing files
// are empty; an eighth part and beyond is ignored.
#include "storage/projectfileset.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace projectset {

inline const QByteArray separator = QByteArrayLiteral("\n@@@@\n");

inline ProjectFileBytes split(const QByteArray &data)
{
    ProjectFileBytes files;
    qsizetype from = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const qsizetype at = data.indexOf(separator, from);
        if (at < 0) {
            files[i] = data.mid(from);
            break;
        }
        files[i] = data.mid(from, at - from);
        from = at + separator.size();
    }
    return files;
}

inline QByteArray join(const ProjectFileBytes &files)
{
    QByteArray out;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (i > 0)
            out += separator;
        out += files[i];
    }
    return out;
}

// Writes the files where `set` reads them (the folders are made). False when one could
// not be written.
inline bool writeTo(const ProjectFileSet &set, const ProjectFileBytes &files)
{
    const QStringList paths = set.allPaths();
    for (std::size_t i = 0; i < files.size(); ++i) {
        const QString path = paths[qsizetype(i)];
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(files[i]) != files[i].size())
            return false;
    }
    return true;
}

} // namespace projectset
