#pragma once

#include "site_data/site_settings.h"

#include <QString>

namespace zembra {

// The document a rich-text editor shows for a page field: the site's style block, the site's
// BODY start tag, the field's text and, with closeBody, "</BODY>".
QString EditorDocumentHtml(const SiteSettings& settings, const QString& fieldText, bool closeBody = true);

// The field text held by an editor's document: everything between the end of the opening
// BODY tag and the closing one (tag names in any case); a single blank when that is empty.
QString BodyContentOf(const QString& documentHtml);

// The table the table button puts at the end of a page, with or without borders.
QString TableTemplateHtml(bool borders);

} // namespace zembra
