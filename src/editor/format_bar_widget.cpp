/*
 * Builds the editor's formatting bar and the group of table buttons as rows of flat tool buttons
 * that report clicks as EditCommand values. Each button's object name is btnFormat(n) with a fixed
 * index that has nothing to do with its place in the row. The full-window variant differs in the
 * spelling of some tips, shows Find as text and has no table button; the other variant adds a
 * table button that emits tableRequested instead of a command.
 */
#include "editor/format_bar_widget.h"

#include "gui_support/editor_icons.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace zembra {

namespace {

QToolButton* makeButton(QWidget* parent, const QString& name, const QString& tip)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus); // the editor keeps its selection while a button is pressed
    return button;
}

QString formatName(int index)
{
    // Indexes are fixed per command: Bold is btnFormat(5) although it is the second button.
    return QStringLiteral("btnFormat(%1)").arg(index);
}

EditorIcon iconFor(EditCommand command)
{
    switch (command) {
    case EditCommand::Font:
        return EditorIcon::Font;
    case EditCommand::JustifyLeft:
        return EditorIcon::JustifyLeft;
    case EditCommand::JustifyCenter:
        return EditorIcon::JustifyCenter;
    case EditCommand::JustifyRight:
        return EditorIcon::JustifyRight;
    case EditCommand::Undo:
        return EditorIcon::Undo;
    case EditCommand::Image:
        return EditorIcon::Image;
    case EditCommand::Hyperlink:
        return EditorIcon::Link;
    case EditCommand::InsertRow:
        return EditorIcon::InsertRow;
    case EditCommand::DeleteRows:
        return EditorIcon::DeleteRow;
    case EditCommand::InsertColumn:
        return EditorIcon::InsertColumn;
    case EditCommand::DeleteColumns:
        return EditorIcon::DeleteColumn;
    default:
        return EditorIcon::Find;
    }
}

} // namespace

FormatBarWidget::FormatBarWidget(Variant variant, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("formatBar"));
    // The layout is installed on this widget first because addButton reaches it through layout().
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    const bool full = variant == Variant::FullWindow;
    addButton(6,
              full ? QStringLiteral("Change Font Face, Size & Colour")
                   : QStringLiteral("Change Font Face, Size & Color"),
              EditCommand::Font);
    struct Letter
    {
        int index;
        QString caption;
        QString tip;
        EditCommand command;
    };
    for (const Letter& letter : {Letter{5, QStringLiteral("B"), QStringLiteral("Bold"), EditCommand::Bold},
                                 Letter{4, QStringLiteral("I"), QStringLiteral("Italic"), EditCommand::Italic},
                                 Letter{3, QStringLiteral("U"), QStringLiteral("Underline"), EditCommand::Underline}}) {
        QToolButton* button = addButton(letter.index, letter.tip, letter.command);
        button->setIcon(QIcon());
        button->setText(letter.caption);
        QFont font = button->font();
        // Index 5 gives bold, 4 bold italic and 3 underlined without bold, so each letter shows
        // its own style.
        font.setBold(letter.index != 3);
        font.setItalic(letter.index == 4);
        font.setUnderline(letter.index == 3);
        button->setFont(font);
    }
    addButton(12, QStringLiteral("Left Justify"), EditCommand::JustifyLeft);
    addButton(11, QStringLiteral("Center Text"), EditCommand::JustifyCenter);
    addButton(10, QStringLiteral("Right Justify"), EditCommand::JustifyRight);
    addButton(13, QStringLiteral("Undo "), EditCommand::Undo);
    addButton(
        2, full ? QStringLiteral("Insert/Change Image") : QStringLiteral("Insert/Modify Image"), EditCommand::Image);
    addButton(
        8, full ? QStringLiteral("Insert/Change Link") : QStringLiteral("Insert/Modify Link"), EditCommand::Hyperlink);
    QToolButton* find = addButton(14, QStringLiteral("Find Text"), EditCommand::FindText);
    // In the full variant Find shows as the text "&Find", which also gives it an Alt shortcut.
    if (full) {
        find->setIcon(QIcon());
        find->setText(QStringLiteral("&Find"));
    }
    if (!full) {
        // The table button carries no EditCommand; its click goes out as tableRequested.
        QToolButton* table = makeButton(this, QStringLiteral("btnTable"), QStringLiteral("Insert a table"));
        table->setIcon(editorIconOf(EditorIcon::Table));
        layout->addWidget(table);
        connect(table, &QToolButton::clicked, this, &FormatBarWidget::tableRequested);
    }
    layout->addStretch(1);
}

QToolButton* FormatBarWidget::addButton(int index, const QString& tip, EditCommand command)
{
    QToolButton* button = makeButton(this, formatName(index), tip);
    button->setIcon(editorIconOf(iconFor(command)));
    layout()->addWidget(button);
    // command is captured by value, so each button keeps its own command after the call returns.
    connect(button, &QToolButton::clicked, this, [this, command] { Q_EMIT commandRequested(command); });
    return button;
}

// The four table buttons sit in a titled group box and report through commandRequested like the
// format buttons.
TableBarWidget::TableBarWidget(QWidget* parent) : QGroupBox(QStringLiteral("Table Functions"), parent)
{
    setObjectName(QStringLiteral("frmTableButtons"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    struct Entry
    {
        int index;
        QString tip;
        EditCommand command;
    };
    for (const Entry& entry : {Entry{15, QStringLiteral("Insert Row into Table"), EditCommand::InsertRow},
                               Entry{17, QStringLiteral("Delete Row"), EditCommand::DeleteRows},
                               Entry{16, QStringLiteral("Insert Column into Table"), EditCommand::InsertColumn},
                               Entry{18, QStringLiteral("Delete Column"), EditCommand::DeleteColumns}}) {
        QToolButton* button = makeButton(this, formatName(entry.index), entry.tip);
        button->setIcon(editorIconOf(iconFor(entry.command)));
        layout->addWidget(button);
        // A copy of the command is captured, not the loop entry, which belongs to the temporary
        // initializer list.
        const EditCommand command = entry.command;
        connect(button, &QToolButton::clicked, this, [this, command] { Q_EMIT commandRequested(command); });
    }
    layout->addStretch(1);
}

} // namespace zembra
