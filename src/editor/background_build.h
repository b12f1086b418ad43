#pragma once

#include "generation/site_build.h"
#include "site_data/program_context.h"
#include "support/messages.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>

class QThread;

namespace zembra {

// View Site's build on a thread of its own: the site file is opened again there, on a
// connection of the build's own, and built as it was saved when the build started (unsaved
// edits of the window never reach it), so the window stays responsive and what is written
// is one consistent state of the site. The build's messages are kept and handed over when
// it has ended; its progress arrives as signals in the thread that started it.
class BackgroundBuild final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BackgroundBuild)

public:
    // clock: the build's clock hooks (clockSeconds, today); its other hooks are not used.
    BackgroundBuild(QString sitePath, ProgramContext context, BuildHooks clock, QObject* parent = nullptr);
    // Waits for a build that still runs.
    ~BackgroundBuild() override;

    void start();
    bool isRunning() const;

    // Once finished: what ViewSite gave, and the messages it had for the user, in order.
    const ViewResult& result() const { return m_result; }
    const QList<ShownMessage>& messages() const { return m_messages.shown(); }

Q_SIGNALS:
    // "Updating site, please wait ...", then "Done: In n seconds" (or "" on failure).
    void progressChanged(const QString& text);
    // "Creating '<title>'" with the share of pages written, at most a few times a second;
    // "" when the pages are written.
    void statusChanged(const QString& text, int percent);
    void finished();

private:
    void run();
    void reportStatus(const QString& text, int percent);

    QString m_sitePath;
    ProgramContext m_context;
    BuildHooks m_clock;
    ScriptedMessages m_messages;
    ViewResult m_result;
    QThread* m_thread = nullptr;
    // Used by the building thread alone.
    QElapsedTimer m_sinceStatus;
    int m_lastPercent = -1;
};

} // namespace zembra
