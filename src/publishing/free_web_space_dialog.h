#pragma once

#include "gui_support/message_box_sink.h"
#include "site_data/program_context.h"

#include <memory>

#include <QDialog>

namespace Ui {
class frmFreeWebSpace;
}

namespace zembra {

// frmFreeWebSpace, "Free Web Site space": the providers that give web space for free, and
// for the one clicked its description and two links (joining page, home page), opened in the
// system's web browser. Changes no setting; stays open until closed.
class FreeWebSpaceDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FreeWebSpaceDialog)

public:
    explicit FreeWebSpaceDialog(const ProgramContext& context, QWidget* parent = nullptr);
    ~FreeWebSpaceDialog() override;

private:
    void showProvider(const QString& name);
    void openAddress(const QString& address);

    std::unique_ptr<Ui::frmFreeWebSpace> m_ui;
    ProgramContext m_context;
    MessageBoxSink m_messages{this};
};

} // namespace zembra
