#pragma once

#include "site_data/site_settings.h"
#include "support/messages.h"

#include <QString>

namespace zembra {

// The document a rich-text editor shows for a page field: the site's style block, the site's
// BODY start tag, the field's text and, with closeBody, "</BODY>". A site background picture
// is shown from the generated site's images folder under tempFolder.
QString editorDocumentHtml(const SiteSettings& settings,
                           const QString& tempFolder,
                           MessageSink& messages,
                           const QString& fieldText,
                           bool closeBody = true);

// The field text held by an editor's document: the inside of its BODY element (" " when empty).
QString editorFieldText(const QString& documentHtml);

// The table the table button puts at the end of a page, with or without borders.
QString tableTemplateHtml(bool borders);

} // namespace zembra
