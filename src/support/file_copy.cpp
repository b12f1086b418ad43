#include "support/file_copy.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include <QFile>
#include <QFileInfo>

namespace zembra {

Status moveFileReplacing(const QString& from, const QString& to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        const std::error_code error(errno, std::generic_category());
        return Failure{QStringLiteral("%1 could not be replaced: %2").arg(to, QString::fromStdString(error.message()))};
    }
    return {};
}

Status copyFileReplacing(const QString& from, const QString& to)
{
    if (!QFileInfo(from).isFile())
        return Failure{QStringLiteral("The file %1 could not be found.").arg(from)};
    const QString temporary = to + QStringLiteral(".part");
    QFile::remove(temporary);
    QFile source(from);
    if (!source.copy(temporary))
        return Failure{QStringLiteral("%1 could not be copied to %2: %3").arg(from, to, source.errorString())};
    QFile::setPermissions(temporary, QFile::permissions(temporary) | QFile::WriteOwner);
    if (auto moved = moveFileReplacing(temporary, to); !moved) {
        QFile::remove(temporary);
        return moved;
    }
    return {};
}

} // namespace zembra
