#pragma once

#include "gui_support/message_box_sink.h"
#include "site_data/program_context.h"
#include "site_data/site_session.h"

#include <memory>

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace Ui {
class frmSiteProperties;
}

namespace zembra {

// frmSiteProperties: the site's name, description, keywords and contact address, its home
// page, banner and background, five switches of the page frame and its directory category.
// It edits a copy of the open session's settings; Apply hands the changed fields back to the
// session, which saves them, and Cancel stores nothing.
class SitePropertiesDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SitePropertiesDialog)

public:
    // Opens the dialog modally on the open site (none: session is null) after the opening
    // checks and the repairs of a missing background or banner. Gives whether Apply closed it.
    static bool editSiteProperties(SiteSession* session, const ProgramContext& context, QWidget* parent);

    SitePropertiesDialog(SiteSession& session, const ProgramContext& context, QWidget* parent = nullptr);
    ~SitePropertiesDialog() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadControls();
    void fillHomePages();
    void fillSubmitCategories();
    void connectControls();
    void connectText(QLineEdit* box, const QString& field);
    void connectCheck(QCheckBox* box, const QString& field);
    void showBanner();
    void showBackground();
    void chooseBanner();
    void chooseBackgroundImage();
    void chooseBackgroundColour();
    void handleApply();

    std::unique_ptr<Ui::frmSiteProperties> m_ui;
    SiteSession& m_session;
    ProgramContext m_context;
    SettingsEdit m_edit;
    QString m_directoryAddress;
    MessageBoxSink m_messages{this};
    bool m_loading = false;
};

} // namespace zembra
