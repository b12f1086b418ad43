/*
 * Shows an owned site session in a window captioned with the site file's name and labelled with
 * its path and page count. Closing runs the session's close step for the open tab, with messages
 * going to a message box sink; saveForReplacement runs that step early, and discard sets a flag so
 * closeEvent skips it.
 */
#include "editor/site_document_window.h"

#include "support/paths.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QVBoxLayout>

namespace zembra {

SiteDocumentWindow::SiteDocumentWindow(std::unique_ptr<SiteSession> session, int openTab, QWidget* parent)
    : QWidget(parent), m_session(std::move(session)), m_openTab(openTab)
{
    setObjectName(QStringLiteral("frmMainForm"));
    setWindowTitle(captionFor(m_session->sitePath()));
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("siteSummary"));
    m_summary->setAlignment(Qt::AlignCenter);
    // Plain text, so characters in a site path are shown as they are and never read as markup.
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setText(m_session->sitePath() + QStringLiteral("\n\n") + QString::number(m_session->pages().count()) +
                       QStringLiteral(" page(s)"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
}

SiteDocumentWindow::~SiteDocumentWindow() = default;

QString SiteDocumentWindow::captionFor(const QString& sitePath)
{
    return FileNameOf(sitePath) + QStringLiteral(" - Zembra Site");
}

bool SiteDocumentWindow::saveForReplacement()
{
    return m_session->close(m_openTab, m_messages);
}

void SiteDocumentWindow::discard()
{
    m_discarded = true;
    // Inside an MDI frame the frame itself is closed, so the frame goes together with this window.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->close();
    else
        close();
}

void SiteDocumentWindow::closeEvent(QCloseEvent* event)
{
    // A refused close ignores the event: the window stays open and siteClosed is not sent.
    if (!m_discarded && !m_session->close(m_openTab, m_messages)) {
        event->ignore();
        return;
    }
    event->accept();
    Q_EMIT siteClosed();
}

} // namespace zembra
