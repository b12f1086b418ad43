/*
 * Shows message boxes and turns the pressed button into an Answer, or lets a scripted sink take
 * the message instead. ShowMessageBox checks the active ScriptedMessages first: a plain notice
 * goes to inform and gives Ok, and a question goes to ask. Otherwise CreateMessageBox builds a
 * modal box and answerOf maps the clicked button. MessageBoxSink forwards both kinds of call to
 * ShowMessageBox with its own parent. MessageBoxScript installs its messages for as long as it
 * lives and restores the previous ones when destroyed.
 */
#include "gui_support/message_box_sink.h"

namespace zembra {

namespace {

// Messages of the newest live MessageBoxScript; real boxes are shown while it is null.
ScriptedMessages* activeScript = nullptr;

QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons boxButtons(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

} // namespace

std::unique_ptr<QMessageBox>
CreateMessageBox(QWidget* parent, const QString& text, const QString& title, MessageButtons buttons, MessageIcon icon)
{
    auto box = std::make_unique<QMessageBox>(boxIcon(icon), title, text, boxButtons(buttons), parent);
    // The text is always shown as plain text, so a "<" in a page title or path is shown as written
    // instead of being read as markup.
    box->setTextFormat(Qt::PlainText);
    // Enter presses Yes in a question box and Ok in a notice.
    box->setDefaultButton(buttons == MessageButtons::Ok ? QMessageBox::Ok : QMessageBox::Yes);
    return box;
}

Answer answerOf(QMessageBox::StandardButton pressed, MessageButtons buttons)
{
    switch (pressed) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    case QMessageBox::Ok:
        return Answer::Ok;
    default:
        break;
    }
    // A button outside the four listed, such as the one given when the box is closed without a
    // click, falls back by button set: Cancel for Yes/No/Cancel, No for Yes/No, and Ok for a plain
    // notice.
    switch (buttons) {
    case MessageButtons::YesNoCancel:
        return Answer::Cancel;
    case MessageButtons::YesNo:
        return Answer::No;
    case MessageButtons::Ok:
        break;
    }
    return Answer::Ok;
}

Answer
ShowMessageBox(QWidget* parent, const QString& text, const QString& title, MessageButtons buttons, MessageIcon icon)
{
    if (activeScript) {
        // A notice has only one possible answer, so the script just records it through inform and
        // gives Ok without using up a queued answer.
        if (buttons == MessageButtons::Ok) {
            activeScript->inform(text, title, icon);
            return Answer::Ok;
        }
        return activeScript->ask(text, title, buttons, icon);
    }
    const auto box = CreateMessageBox(parent, text, title, buttons, icon);
    box->exec();
    return answerOf(box->standardButton(box->clickedButton()), buttons);
}

void MessageBoxSink::inform(const QString& text, const QString& title, MessageIcon icon)
{
    ShowMessageBox(m_parent, text, title, MessageButtons::Ok, icon);
}

Answer MessageBoxSink::ask(const QString& text, const QString& title, MessageButtons buttons, MessageIcon icon)
{
    return ShowMessageBox(m_parent, text, title, buttons, icon);
}

MessageBoxScript::MessageBoxScript(Answer fallback) : m_messages(fallback), m_previous(activeScript)
{
    // The script's own messages become the active target, and the target active before it is kept
    // so the destructor can restore it.
    activeScript = &m_messages;
}

MessageBoxScript::~MessageBoxScript()
{
    activeScript = m_previous;
}

void MessageBoxScript::setNextAnswers(const QList<Answer>& answers)
{
    // Answers are queued one at a time in the order given, after any already queued.
    for (const Answer answer : answers)
        m_messages.queueAnswer(answer);
}

QStringList MessageBoxScript::shownTexts() const
{
    QStringList texts;
    // The texts of the messages the script's messages recorded, in the order shown() lists them.
    for (const ShownMessage& message : m_messages.shown())
        texts << message.text;
    return texts;
}

ScriptedMessages* MessageBoxScript::active()
{
    return activeScript;
}

} // namespace zembra
