#pragma once

#include "generation/generation_context.h"
#include "site_data/program_context.h"
#include "site_data/site_session.h"
#include "support/messages.h"

#include <memory>

#include <QString>

// The layout dialog's previews: the home page built with the site's present look, and its
// three panels each written into a small page of its own, which the dialog's browsers show.
namespace zembra {

// In the generated site's articles folder.
inline const QString TopicPreviewFileName = QStringLiteral("catpreview.htm");
inline const QString SubjectPreviewFileName = QStringLiteral("SectPreview.htm");
inline const QString PagePreviewFileName = QStringLiteral("PagePreview.htm");

inline const QString PreviewNotPublishedMessage =
    QStringLiteral("Can not preview the layout of this page, check that 'Publish this page' property is checked.");

// The width and height texts of the preview tables for a layout (compared in lower case):
// "Width = " + a number, " HEIGHT=1000", or "".
struct PreviewTableSizes
{
    QString panelWidth; // the Topic and Subject tables
    QString pageWidth;
    QString height; // all three
};
PreviewTableSizes previewTableSizes(const SiteSettings& settings, const QString& layout);

enum class PreviewOutcome
{
    Written,
    NotPublished, // the page is not published: the message was shown, nothing was written
};

// Create_LayoutPreviewPanels: writes the page artId of the site as a build would
// (articles/art-<artId>.htm) in the settings' Site_Layout, and its Topic, Subject and page
// panels into the three preview files. The logo is copied beside the pictures first (a logo
// that cannot be copied is passed over). A file that cannot be written fails the call.
Result<PreviewOutcome> Create_LayoutPreviewPanels(const Database& site,
                                                  qint64 artId,
                                                  const SiteSettings& settings,
                                                  const ProgramContext& context,
                                                  MessageSink& messages);

// The same with a build context of the caller's, which keeps the navigation lists it read from
// one preview to the next; its settings give the layout and the look.
Result<PreviewOutcome>
Create_LayoutPreviewPanels(BuildContext& buildContext, qint64 artId, const ProgramContext& context);

// PreviewLayout1's work for one open site: every preview saves the settings, numbers the
// pages and writes the previews of the home page. Auto Collapse is held off for the preview
// (a Subject list with a single entry still shows) without touching the site's own setting.
// A preview that cannot be written is reported once, and again only after one succeeded.
// The navigation lists are read once per LayoutPreview: the pages do not change while the
// layout dialog is open (it is modal), only the settings do, and those are taken afresh for
// every preview.
class LayoutPreview
{
public:
    LayoutPreview(SiteSession& session, const ProgramContext& context, MessageSink& messages);
    ~LayoutPreview();
    LayoutPreview(const LayoutPreview&) = delete;
    LayoutPreview& operator=(const LayoutPreview&) = delete;

    enum class Outcome
    {
        NoPages,      // nothing to preview: the dialog shows no content
        Written,      // the three preview files are new
        NotPublished, // the home page is not published (the message was shown)
        Failed,       // the previews are as they were (the failure was reported once)
    };
    Outcome PreviewLayout1();

    // The preview files the browsers show.
    QString topicPreviewPath() const;
    QString subjectPreviewPath() const;
    QString pagePreviewPath() const;

private:
    SiteSession& m_session;
    const ProgramContext& m_context;
    MessageSink& m_messages;
    bool m_failureReported = false;
    SiteSettings m_previewSettings;
    std::unique_ptr<BuildContext> m_buildContext;
};

} // namespace zembra
