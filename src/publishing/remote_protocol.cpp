#include "publishing/remote_protocol.h"

#include <QUrl>

namespace zembra {

namespace {

const QString SftpScheme = QStringLiteral("sftp://");

// Splits "host:port" (the port only when it is all digits).
void splitHost(const QString& text, QString& host, int& port)
{
    host = text.trimmed();
    port = 0;
    const qsizetype colon = host.lastIndexOf(QLatin1Char(':'));
    if (colon > 0 && colon == host.indexOf(QLatin1Char(':'))) {
        bool number = false;
        const int value = host.mid(colon + 1).toInt(&number);
        if (number && value > 0 && value < 65536) {
            port = value;
            host.truncate(colon);
        }
    }
}

// A path as an SFTP quote command takes it: between double quotes, so that blanks stay in it.
QString quotedPath(const QString& path)
{
    QString quoted = path;
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

RemoteAddress remoteAddressOf(const QString& destination, bool sftpWanted, bool implicitTls)
{
    QString text = destination.trimmed();
    RemoteAddress address;
    if (text.startsWith(SftpScheme, Qt::CaseInsensitive)) {
        text = text.mid(SftpScheme.size());
        sftpWanted = true;
    }
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    address.protocol = sftpWanted ? RemoteProtocol::Sftp : implicitTls ? RemoteProtocol::Ftps : RemoteProtocol::Ftp;
    splitHost(text, address.host, address.port);
    return address;
}

QString recordHost(const RemoteAddress& address)
{
    return address.protocol == RemoteProtocol::Sftp ? SftpScheme + address.host : address.host;
}

QByteArray remoteUrl(const RemoteAddress& address, const QString& folder, const QString& fileName)
{
    QByteArray url;
    switch (address.protocol) {
    case RemoteProtocol::Ftp:
        url = "ftp://";
        break;
    case RemoteProtocol::Ftps:
        url = "ftps://";
        break;
    case RemoteProtocol::Sftp:
        url = "sftp://";
        break;
    }
    url += address.host.toUtf8();
    if (address.port > 0)
        url += ':' + QByteArray::number(address.port);
    url += '/';
    if (folder.isNull())
        return url; // the login folder, without changing folder
    // For FTP "%2F" makes the path absolute: the server's folders, not relative to the login
    // folder. An SFTP path after the host is absolute already.
    if (address.protocol != RemoteProtocol::Sftp)
        url += "%2F";
    for (const QString& part : folder.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        url += QUrl::toPercentEncoding(part) + '/';
    if (!fileName.isEmpty())
        url += QUrl::toPercentEncoding(fileName);
    return url;
}

// A leading "*" tells curl to go on when the command fails.
QString makeFolderCommand(RemoteProtocol protocol, const QString& path)
{
    if (protocol == RemoteProtocol::Sftp)
        return QStringLiteral("*mkdir ") + quotedPath(path);
    return QStringLiteral("*MKD ") + path;
}

QString removeCommand(RemoteProtocol protocol, const QString& path, bool ignoreFailure)
{
    const QString prefix = ignoreFailure ? QStringLiteral("*") : QString();
    if (protocol == RemoteProtocol::Sftp)
        return prefix + QStringLiteral("rm ") + quotedPath(path);
    return prefix + QStringLiteral("DELE ") + path;
}

QStringList renameCommands(RemoteProtocol protocol, const QString& from, const QString& to)
{
    if (protocol == RemoteProtocol::Sftp)
        return {QStringLiteral("rename ") + quotedPath(from) + QLatin1Char(' ') + quotedPath(to)};
    return {QStringLiteral("RNFR ") + from, QStringLiteral("RNTO ") + to};
}

} // namespace zembra
