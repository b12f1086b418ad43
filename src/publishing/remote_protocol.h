#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What differs between FTP and SFTP for the runner: the address, and the words of the commands
// it sends besides the transfers (make a folder, remove a file, rename a file).
namespace zembra {

enum class RemoteProtocol
{
    Ftp,  // ftp://, TLS as the site's setting says
    Ftps, // ftps://, TLS from the first byte
    Sftp, // sftp://, over SSH
};

// Where a script's commands go.
struct RemoteAddress
{
    RemoteProtocol protocol = RemoteProtocol::Ftp;
    QString host;
    int port = 0; // 0: the protocol's own
};

// The address of a destination "host", "host:port" or "sftp://host[:port]" (a trailing "/"
// aside). sftp:// or sftpWanted means SFTP; otherwise FTP, or FTPS when implicitTls.
RemoteAddress remoteAddressOf(const QString& destination, bool sftpWanted, bool implicitTls);

// The host as the record of uploads names it: with "sftp://" for SFTP, so that what was sent
// over FTP and over SFTP to one host is kept apart (their folders need not be the same).
QString recordHost(const RemoteAddress& address);

// The address of a folder (given as "/" or "/a/b/") on the server, or of a file in it: for FTP
// the path is taken from the server's root ("%2F"), for SFTP it is absolute anyway. A null
// folder gives the server's address alone.
QByteArray remoteUrl(const RemoteAddress& address, const QString& folder, const QString& fileName = QString());

// The command that makes the folder at path; a folder that exists already is no failure.
QString makeFolderCommand(RemoteProtocol protocol, const QString& path);
// The command that removes the file at path; with ignoreFailure a missing file is no failure.
QString removeCommand(RemoteProtocol protocol, const QString& path, bool ignoreFailure);
// The commands that rename the file at from to to.
QStringList renameCommands(RemoteProtocol protocol, const QString& from, const QString& to);

} // namespace zembra
