#pragma once

#include "gui_support/message_box_sink.h"
#include "site_data/database.h"
#include "site_data/site_settings.h"

#include <QDialog>

class QPlainTextEdit;
class QTabWidget;

namespace zembra {

class HiddenFieldWidget;
class RichTextWidget;

// frmWebEdit: one text field of one page (Body or Para) edited in a full window, as formatted
// text ("Web View") or as HTML ("HTML view"). Save writes the field into the site file; Cancel
// leaves it as it was.
class WebEditDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WebEditDialog)

public:
    WebEditDialog(Database& site,
                  qint64 artId,
                  const QString& field,
                  const SiteSettings& settings,
                  const QString& baseFolder,
                  const QString& tempFolder,
                  QWidget* parent = nullptr);
    ~WebEditDialog() override;

    RichTextWidget* webView() const { return m_htmField; }

private:
    void loadLinkedText();
    void handleLinkedTextChanged();
    QString document(const QString& text, bool closeBody);
    void reportUnloaded();
    void handleRendererLost();
    void handleTabChange(int index);
    void handleCommand(int command);
    void save();
    void cancel();

    Database& m_site;
    qint64 m_artId;
    QString m_field;
    const SiteSettings& m_settings;
    QString m_tempFolder;
    int m_openTab = 0;
    QTabWidget* m_tabView = nullptr;
    RichTextWidget* m_htmField = nullptr;
    QPlainTextEdit* m_txtTextField = nullptr;
    HiddenFieldWidget* m_txtLinkedText = nullptr;
    MessageBoxSink m_messages{this};
};

} // namespace zembra
