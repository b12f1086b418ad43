#pragma once

#include "site_data/site_session.h"
#include "support/message_box_sink.h"

#include <memory>

#include <QWidget>

class QLabel;

namespace zembra {

// The document window of the open site: it holds the session, shows which site is open, and
// closes through the session's closing steps (refused while an operation runs). The page
// editor takes its place.
class SiteDocumentWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SiteDocumentWindow)

public:
    SiteDocumentWindow(std::unique_ptr<SiteSession> session, int openTab, QWidget* parent = nullptr);
    ~SiteDocumentWindow() override;

    SiteSession& session() { return *m_session; }

    // The closing steps without closing: the open tab and the settings are saved before
    // another site takes this one's place. False when the session refuses.
    bool saveForReplacement();
    // Closes the window without its closing steps (they ran in saveForReplacement).
    void discard();

    // The caption: the site file's name followed by " - Zembra Site".
    static QString captionFor(const QString& sitePath);

Q_SIGNALS:
    // The window has closed (its closing steps ran); the site is no longer open.
    void siteClosed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<SiteSession> m_session;
    int m_openTab = 0;
    bool m_discarded = false;
    QLabel* m_summary = nullptr;
    MessageBoxSink m_messages{this};
};

} // namespace zembra
