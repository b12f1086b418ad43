/*
 * Lets one desktop instance per user and home folder receive the command lines of later starts
 * over a local socket. A later start calls handToRunningInstance, which sends its line ended by a
 * newline and waits for the reply taken. The running instance, once listen succeeds, reads each
 * connection's line, replies, closes the connection and emits commandLineReceived. Every wait on
 * the sending side is bounded by HandoverTimeoutMs.
 */
#include "app/instance_handover.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

namespace zembra {

namespace {

// Applies separately to connecting, to writing and to each wait for reply data.
constexpr int HandoverTimeoutMs = 3000;
// The reply that confirms the line arrived; any other reply counts as not handed over.
const QByteArray Taken = QByteArrayLiteral("taken\n");

} // namespace

InstanceHandover::InstanceHandover(QObject* parent) : QObject(parent) {}

InstanceHandover::~InstanceHandover() = default;

QString InstanceHandover::serverName(const QString& homeFolder)
{
    const QByteArray home = QDir(homeFolder).absolutePath().toUtf8();
    // The name joins the user id with the first 12 hex digits of the SHA-256 of the absolute home
    // path, so different users or home folders get different servers.
    const QByteArray hash = QCryptographicHash::hash(home, QCryptographicHash::Sha256).toHex().left(12);
    return QStringLiteral("zembra-%1-%2").arg(::getuid()).arg(QString::fromLatin1(hash));
}

bool InstanceHandover::handToRunningInstance(const QString& serverName, const QString& commandLine)
{
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(HandoverTimeoutMs))
        return false;
    // The newline ends the line that the receiver waits for with canReadLine.
    socket.write(commandLine.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(HandoverTimeoutMs))
        return false;
    // The running instance answers once it has the line; without the answer this start goes on.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(HandoverTimeoutMs))
            return false;
    }
    // The reply keeps its newline, so it must equal Taken exactly, newline included.
    return socket.readLine() == Taken;
}

bool InstanceHandover::listen(const QString& serverName)
{
    m_server = new QLocalServer(this);
    // UserAccessOption limits connections to the same user.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &InstanceHandover::readConnection);
    if (m_server->listen(serverName))
        return true;
    // A socket left by an instance that crashed: nobody answers on it (handToRunningInstance
    // was tried first), so it is removed and taken.
    if (m_server->serverError() == QAbstractSocket::AddressInUseError) {
        QLocalServer::removeServer(serverName);
        if (m_server->listen(serverName))
            return true;
    }
    m_error = m_server->errorString();
    return false;
}

void InstanceHandover::readConnection()
{
    // Takes every pending connection, since one newConnection signal can stand for several.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // Until a whole line has arrived, each readyRead returns at once and waits for more
            // data.
            if (!socket->canReadLine())
                return;
            QByteArray line = socket->readLine();
            // Removes the trailing newline.
            line.chop(1);
            const QString commandLine = QString::fromUtf8(line);
            socket->write(Taken);
            socket->flush();
            socket->disconnectFromServer();
            // Emitted only after the reply and the disconnect, so the sender is not kept waiting
            // while the line is handled.
            Q_EMIT commandLineReceived(commandLine);
        });
    }
}

} // namespace zembra
