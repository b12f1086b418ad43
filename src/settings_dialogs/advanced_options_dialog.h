#pragma once

#include "gui_support/message_box_sink.h"
#include "site_data/program_context.h"
#include "site_data/site_session.h"

#include <memory>

#include <QDialog>

class QFrame;
class QLineEdit;
class QToolButton;

namespace Ui {
class frmAdvancedOptions;
}

namespace zembra {

// frmAdvancedOptions: the site-wide values without a field of their own (link colours, table
// borders and spacing, margins, the Topic heading, the alignment, the advert box), each kept
// under its control's name in Other_Value. Only "Apply" stores them; "Cancel" and closing the
// window store nothing. "Image List" writes the list of the published pages' pictures and
// opens it.
class AdvancedOptionsDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AdvancedOptionsDialog)

public:
    AdvancedOptionsDialog(SiteSession& session, const ProgramContext& context, QWidget* parent = nullptr);
    ~AdvancedOptionsDialog() override;

    // Whether "Apply" closed the dialog.
    bool applied() const { return m_applied; }

private:
    void connectUpDown(QToolButton* up, QToolButton* down, QLineEdit* box);
    void connectColour(QAbstractButton* button, QLineEdit* box, QFrame* swatch);
    void showSwatch(QLineEdit* box, QFrame* swatch);
    void handleApply();
    void handleImageList();

    std::unique_ptr<Ui::frmAdvancedOptions> m_ui;
    SiteSession& m_session;
    const ProgramContext& m_context;
    MessageBoxSink m_messages{this};
    bool m_applied = false;
};

} // namespace zembra
