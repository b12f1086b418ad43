#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace zembra {

// One running Zembra per user and home: the first start listens on a local socket; a later
// start hands its command line (a site file to open, or nothing) to it and ends, so that two
// windows never edit the same site file at once.
class InstanceHandover final : public QObject
{
    Q_OBJECT

public:
    explicit InstanceHandover(QObject* parent = nullptr);
    ~InstanceHandover() override;

    // The socket's name: one per user and home folder.
    static QString serverName(const QString& homeFolder);

    // Gives the command line to a running instance; true when one took it.
    static bool handToRunningInstance(const QString& serverName, const QString& commandLine);

    // Starts listening; false (with the reason in error) when the name cannot be taken.
    bool listen(const QString& serverName);
    QString error() const { return m_error; }

Q_SIGNALS:
    // A later start's command line, as it was given to that start.
    void commandLineReceived(const QString& commandLine);

private:
    void readConnection();

    QLocalServer* m_server = nullptr;
    QString m_error;
};

} // namespace zembra
