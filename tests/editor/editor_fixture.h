#pragma once

#include "../gui/gui_fixture.h"
#include "editor/page_editor_window.h"
#include "editor/rich_text_widget.h"
#include "gui_support/message_box_sink.h"
#include "site_data/run_state.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace zembra::test {

// The site file's value of one field of a page.
inline QString stored(const QString& sitePath, qint64 artId, const QString& field)
{
    auto site = Database::open(sitePath, FileKind::SiteFile);
    auto row = site->selectFirst("SELECT * FROM Articles WHERE ArtID = ?", {artId});
    return (*row)->text(field);
}

inline int pageCount(const QString& sitePath)
{
    auto site = Database::open(sitePath, FileKind::SiteFile);
    return int(site->select("SELECT ArtID FROM Articles")->size());
}

// Runs a script in an editor; false when the editor did not answer.
inline bool runScript(RichTextWidget* editor, const QString& script)
{
    return bool(editor->evaluate(script));
}

// 1 when the editor holds changes not taken yet, 0 when not, -1 when it did not answer.
inline int dirtyState(RichTextWidget* editor)
{
    const auto dirty = editor->isDirty();
    return dirty ? int(*dirty) : -1;
}

// The editor's whole document, "" when it gave none.
inline QString documentOf(RichTextWidget* editor)
{
    const auto html = editor->documentHtml();
    return html ? *html : QString();
}

// A page editor window on a fresh site file in temporary folders; message boxes answer from
// a script (Yes unless told otherwise).
struct EditorFixture
{
    explicit EditorFixture(Answer fallback = Answer::Yes) : boxes(fallback), sitePath(copyTemplate(folders.webSites()))
    {}
    ~EditorFixture() { delete window; }
    EditorFixture(const EditorFixture&) = delete;
    EditorFixture& operator=(const EditorFixture&) = delete;

    void openEditor()
    {
        auto session = SiteSession::load(sitePath, runState);
        QVERIFY(session);
        window = new PageEditorWindow(std::move(*session), 0, folders.context(), runState);
        window->resize(1000, 700);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    void addPages(int count)
    {
        openEditor();
        for (int i = 0; i < count; ++i)
            child<QAbstractButton>("cmdAdd(0)")->click();
    }
    template <typename T> T* child(const char* name)
    {
        auto* widget = window->findChild<T*>(QLatin1String(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }
    QLineEdit* box(const char* name) { return child<QLineEdit>(name); }
    RichTextWidget* editor(const char* name) { return child<RichTextWidget>(name); }

    ProgramFolders folders;
    MessageBoxScript boxes;
    RunState runState;
    QString sitePath;
    QPointer<PageEditorWindow> window;
};

} // namespace zembra::test
