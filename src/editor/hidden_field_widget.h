#pragma once

#include <QString>
#include <QWidget>

namespace zembra {

// A field a window holds without showing it (txtBodyContentHTML, txtLinkedText): its text is
// kept as it is, however long, and never laid out, so a page of megabytes costs nothing to
// hold. What changing it sets off is up to the window, which calls it itself.
class HiddenFieldWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HiddenFieldWidget)

public:
    HiddenFieldWidget(const QString& name, QWidget* parent);

    const QString& toPlainText() const { return m_text; }
    void setPlainText(const QString& text) { m_text = text; }

private:
    QString m_text;
};

} // namespace zembra
