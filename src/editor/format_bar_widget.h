#pragma once

#include "editor/rich_text_widget.h"

#include <QGroupBox>
#include <QWidget>

class QToolButton;

namespace zembra {

// The format bar of a rich-text editor: buttons btnFormat(n) with their tips, each asking for
// one editor command. The page editor's bar also has the table button; the full-window
// editor's bar words some tips differently and finds with a captioned button.
class FormatBarWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FormatBarWidget)

public:
    enum class Variant
    {
        PageEditor,
        FullWindow,
    };
    explicit FormatBarWidget(Variant variant, QWidget* parent = nullptr);

Q_SIGNALS:
    void commandRequested(zembra::EditCommand command);
    void tableRequested();

private:
    QToolButton* addButton(int index, const QString& tip, EditCommand command);
};

// The "Table Functions" bar frmTableButtons: insert and delete rows and columns.
class TableBarWidget final : public QGroupBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TableBarWidget)

public:
    explicit TableBarWidget(QWidget* parent = nullptr);

Q_SIGNALS:
    void commandRequested(zembra::EditCommand command);
};

} // namespace zembra
