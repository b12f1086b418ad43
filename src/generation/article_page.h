#pragma once

#include "generation/article_panel.h"
#include "generation/generation_context.h"
#include "generation/page_frame.h"

#include <QString>

namespace zembra {

// One article page and the panel fragments it was made of (each with its marker), which the
// layout previews show on their own.
struct ArticlePage
{
    QString html;
    QString topicFragment;
    QString contentFragment;
    QString subjectFragment;
};

// What article pages built one after the other share: the Previous link, and the navigation
// panels of the Topic and Subject being built.
struct ArticlePageState
{
    PreviousPage previous;
    FragmentCache topicPanel;
    FragmentCache subjectPanel;
    FragmentCache footBar;
    FragmentCache linkRows;
    IndentMemo indented;
};

// The complete HTML of one article page in the given layout: banner, the outer table with
// the Topic, Subject and content panels and the link rows, the foot bar and the footer box.
// Navigated by "(None)" the page is the content cell alone.
Result<ArticlePage>
Article_Page_HTML(BuildContext& context, ArticlePageState& state, const PagePosition& position, const QString& layout);

} // namespace zembra
