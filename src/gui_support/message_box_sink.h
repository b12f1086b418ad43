#pragma once

#include "support/messages.h"

#include <memory>

#include <QMessageBox>
#include <QPointer>

namespace zembra {

// A message box set up with the exact text, title, icon and buttons; the first button is
// the default one.
std::unique_ptr<QMessageBox>
CreateMessageBox(QWidget* parent, const QString& text, const QString& title, MessageButtons buttons, MessageIcon icon);

// What the user answered by pressing a button; a box closed without one answers Cancel when
// it offers Cancel, else No (or Ok when Ok is its only button).
Answer answerOf(QMessageBox::StandardButton pressed, MessageButtons buttons);

// Shows a message box and waits for the answer. While a MessageBoxScript is active no box is
// shown: the script records the message and answers in its place.
Answer
ShowMessageBox(QWidget* parent, const QString& text, const QString& title, MessageButtons buttons, MessageIcon icon);

// The message interface of the windows: every core message and question becomes a box.
class MessageBoxSink final : public MessageSink
{
public:
    explicit MessageBoxSink(QWidget* parent = nullptr) : m_parent(parent) {}

    void setParent(QWidget* parent) { m_parent = parent; }

    void inform(const QString& text, const QString& title, MessageIcon icon) override;
    Answer ask(const QString& text, const QString& title, MessageButtons buttons, MessageIcon icon) override;

private:
    QPointer<QWidget> m_parent;
};

// Test hook: while one exists, message boxes are not shown; every message is recorded and
// questions take the queued answers, then the fallback answer.
class MessageBoxScript final
{
public:
    explicit MessageBoxScript(Answer fallback = Answer::No);
    ~MessageBoxScript();
    MessageBoxScript(const MessageBoxScript&) = delete;
    MessageBoxScript& operator=(const MessageBoxScript&) = delete;

    void setNextAnswers(const QList<Answer>& answers);
    const QList<ShownMessage>& shown() const { return m_messages.shown(); }
    // The texts shown so far, in order.
    QStringList shownTexts() const;
    void clear() { m_messages.clear(); }

    // The script of the moment, or null when boxes are really shown.
    static ScriptedMessages* active();

private:
    ScriptedMessages m_messages;
    ScriptedMessages* m_previous = nullptr;
};

} // namespace zembra
