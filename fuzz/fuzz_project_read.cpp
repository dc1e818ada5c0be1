// A project's seven files (fuzz/projectset.h), each read by its own reader. What is read
// must write back to files that read again: a save never writes a project that does not
// open again.
#include "fuzzsupport.h"
#include "projectset.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzzsupport::environment();
    const ProjectFileBytes files = projectset::split(fuzzsupport::bytes(data, size));
    const QStringList paths = ProjectFileSet(QStringLiteral("/p/x.bar"), QStringLiteral("/p"), QStringLiteral("x.bar")).allPaths();
    ProjectContent content;
    ProjectFileError error;
    if (!ProjectFileSet::parse(files, paths, content, &error)) {
        if (error.openMessage().isEmpty())
            fuzzsupport::broken("a refused project without a message");
        fuzzsupport::checkMessageLength(error.openMessage());
        return 0;
    }
    const ProjectFileBytes written = ProjectFileSet::bytesOf(content);
    ProjectContent again;
    if (!ProjectFileSet::parse(written, paths, again, &error))
        fuzzsupport::broken("a project that was read does not read again once written");
    return 0;
}
