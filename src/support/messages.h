#pragma once

#include <QList>
#include <QString>

namespace zembra {

enum class MessageIcon
{
    None,
    Information,
    Warning,
    Critical,
    Question,
};

enum class MessageButtons
{
    Ok,
    YesNo,
    YesNoCancel,
};

enum class Answer
{
    Ok,
    Yes,
    No,
    Cancel,
};

// Where the core's fixed messages and questions go. The GUI shows a message box with the
// exact text, title and buttons; the command line prints and answers from its flags; tests
// record them and answer as scripted.
class MessageSink
{
public:
    virtual ~MessageSink() = default;
    virtual void inform(const QString& text, const QString& title, MessageIcon icon) = 0;
    virtual Answer ask(const QString& text, const QString& title, MessageButtons buttons, MessageIcon icon) = 0;
};

// One message or question as it was put to the user.
struct ShownMessage
{
    QString text;
    QString title;
    MessageIcon icon = MessageIcon::None;
    bool question = false;
};

// Records what is shown and answers questions from a queue, then with a fixed answer.
class ScriptedMessages : public MessageSink
{
public:
    explicit ScriptedMessages(Answer fallback = Answer::No) : m_fallback(fallback) {}

    void inform(const QString& text, const QString& title, MessageIcon icon) override
    {
        m_shown.append({text, title, icon, false});
    }
    Answer ask(const QString& text, const QString& title, MessageButtons, MessageIcon icon) override
    {
        m_shown.append({text, title, icon, true});
        return m_answers.isEmpty() ? m_fallback : m_answers.takeFirst();
    }

    void queueAnswer(Answer answer) { m_answers.append(answer); }
    const QList<ShownMessage>& shown() const { return m_shown; }
    void clear() { m_shown.clear(); }

private:
    Answer m_fallback;
    QList<Answer> m_answers;
    QList<ShownMessage> m_shown;
};

} // namespace zembra
