#pragma once

#include "generation/layout_preview.h"
#include "gui_support/message_box_sink.h"
#include "site_data/layout_settings.h"
#include "site_data/program_context.h"
#include "site_data/site_session.h"

#include <memory>

#include <QDialog>

class QAbstractButton;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QWebEngineView;

namespace Ui {
class frmLayout;
}

namespace zembra {

// frmLayout: the site's navigation layout and the look of its three panels (Topic links,
// Subject links, the page): font, font colour, background colour or picture, width. Every
// change goes into the open site's settings, is saved, and is shown at once in three small
// browsers that show the panels of the home page. Opening it marks the site changed, so the
// next view or publish rebuilds it.
//
// "Apply" closes the dialog; closing the window (or Escape) does the same as "Apply": the
// changes were saved with each preview already, and a width typed but not picked is saved
// on closing. Either way lookApplied() tells the page editor to show the new look.
class LayoutDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LayoutDialog)

public:
    LayoutDialog(SiteSession& session, const ProgramContext& context, QWidget* parent = nullptr);
    ~LayoutDialog() override;

    // Saves the settings and rebuilds the three previews from the home page; a site without
    // pages shows no content.
    void PreviewLayout1();
    // Arranges the panel frames for the stored layout: side by side, or stacked for "Layered".
    void ResizeLayoutSection();
    // What the last preview came to.
    LayoutPreview::Outcome lastPreview() const { return m_lastPreview; }

    // For the tutorial, which shows the dialog at work: the "Layout" frame and the row of its
    // buttons, the three panel frames, a layout's option button by its caption ("Indexed",
    // "Layered", "Left Edge", "Channel"; null for another text) and "Apply".
    QWidget* layoutFrame() const;
    QWidget* layoutStyleFrame() const;
    QList<QWidget*> lookFrames() const;
    QAbstractButton* layoutButton(const QString& caption) const;
    QAbstractButton* applyButton() const;

Q_SIGNALS:
    // The dialog closed: the rich-text editors are to show the new fonts and colours.
    void lookApplied();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    // One panel's controls and the settings fields behind them.
    struct Panel
    {
        LayoutPanel panel;
        QGroupBox* frame;
        QWidget* controls;
        QLineEdit* font;
        QLineEdit* background;
        QComboBox* width;
        QWidget* widthLabel;
        QWebEngineView* view;
        QString fontField;
        QString backgroundField;
        WidthField widthField;
    };

    void setUpPanel(const Panel& panel);
    void showStoredLayout();
    void handleLayoutChosen(const QString& layout);
    void selectStoredLayoutButton();
    void storeBox(QLineEdit* box, const QString& field);
    void showPreview(QWebEngineView* view, const QString& path);

    std::unique_ptr<Ui::frmLayout> m_ui;
    SiteSession& m_session;
    const ProgramContext& m_context;
    MessageBoxSink m_messages{this};
    LayoutPreview m_preview;
    QList<Panel> m_panels;
    QList<QRadioButton*> m_layoutButtons;
    bool m_layoutShown = false;
    bool m_loading = false;
    LayoutPreview::Outcome m_lastPreview = LayoutPreview::Outcome::NoPages;
};

} // namespace zembra
