#pragma once

#include "generation/generation_context.h"
#include "site_data/site_settings.h"
#include "support/messages.h"

#include <memory>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace zembra::test {

// Lines joined with CR LF, each line followed by one.
inline QString crlfLines(const QStringList& lines)
{
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// A generated-site folder with its images folder, a folder of source pictures, live
// settings and a recording message sink, for one build.
struct GenerationFixture
{
    QTemporaryDir root;
    SiteSettings settings;
    ScriptedMessages messages;
    std::unique_ptr<BuildContext> context;

    GenerationFixture()
    {
        QDir(root.path()).mkpath(QStringLiteral("site/images"));
        QDir(root.path()).mkpath(QStringLiteral("pictures/other"));
        context = std::make_unique<BuildContext>(settings, root.path() + QStringLiteral("/site"), messages);
    }

    // Writes a picture file under the pictures folder and gives its full path.
    QString picture(const QString& relativePath, const QByteArray& bytes = "GIF89a")
    {
        const QString path = root.path() + QStringLiteral("/pictures/") + relativePath;
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return path;
    }

    QString imagesFolder() const { return context->imagesFolder(); }

    // A fresh build over the same folders and settings (its picture cache empty).
    void newBuild()
    {
        context = std::make_unique<BuildContext>(settings, root.path() + QStringLiteral("/site"), messages);
    }
};

inline QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace zembra::test
