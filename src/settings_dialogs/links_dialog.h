#pragma once

#include "gui_support/message_box_sink.h"
#include "site_data/program_context.h"
#include "site_data/site_links.h"
#include "site_data/site_session.h"

#include <memory>

#include <QDialog>

class QAbstractButton;
class QLineEdit;

namespace Ui {
class frmLinks;
}

namespace zembra {

// frmLinks: the e-mail links and the links to other web sites that every page can carry,
// with their headings, backgrounds and whether each section is shown. The settings are a copy
// of the open session's, handed back on Apply; the links are rows of the site file, written
// as the user leaves each one (Cancel drops only the edits of the rows shown).
class LinksDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LinksDialog)

public:
    LinksDialog(SiteSession& session, const ProgramContext& context, QWidget* parent = nullptr);
    ~LinksDialog() override;

    // Opens the dialog modally on the open site; gives whether Apply closed it.
    static bool editLinks(SiteSession& session, const ProgramContext& context, QWidget* parent);

    void reject() override;

private:
    // One of the dialog's two lists with its boxes.
    struct LinkList
    {
        explicit LinkList(LinkRows linkRows) : rows(std::move(linkRows)) {}
        LinkRows rows;
        QWidget* frame = nullptr;
        QLineEdit* focusBox = nullptr;
        QList<std::pair<QLineEdit*, QString>> boxes; // box, field
    };

    void loadSettings();
    void connectSettings();
    void connectSection(QAbstractButton* colour, QAbstractButton* image, QAbstractButton* clear, QLineEdit* background);
    void connectList(LinkList& list,
                     QAbstractButton* add,
                     QAbstractButton* remove,
                     const QString& question,
                     QAbstractButton* previous,
                     QAbstractButton* next);
    void showRow(LinkList& list);
    void runOnList(LinkList& list, const std::function<Status()>& action);
    void selectLinkedSite();
    void handleApply();

    std::unique_ptr<Ui::frmLinks> m_ui;
    SiteSession& m_session;
    ProgramContext m_context;
    SettingsEdit m_edit;
    LinkList m_links;
    LinkList m_emails;
    MessageBoxSink m_messages{this};
    bool m_loading = false;
    bool m_rowsWritten = false;
};

} // namespace zembra
