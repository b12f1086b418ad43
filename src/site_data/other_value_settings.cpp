/*
 * Reads and writes settings kept inside the site's Other_Value text through a SiteSession. Each
 * change is saved at once through saveSettings and sets gSiteChanged, but only when the text
 * really changed. The number boxes step through text alone, and the counter's account number is
 * checked character by character before SetKeyValue rewrites the text.
 */
#include "site_data/other_value_settings.h"

#include "support/settings_strings.h"

#include <limits>

namespace zembra {

namespace {

const QString OtherValue = QStringLiteral("Other_Value");
const QString CounterKey = QStringLiteral("Counter_Acc_No");

// Blanks around the number are ignored; a text that is not a whole number, or one outside the
// qint64 range, counts as 0.
qint64 wholeNumberOf(const QString& text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

} // namespace

Result<QString> beginAdvancedOptions(SiteSession& session)
{
    // When the save fails, the dialog gets no text to start from.
    if (auto saved = session.saveSettings(); !saved)
        return saved.failure();
    return session.settings().text(OtherValue);
}

Status applyAdvancedOptions(SiteSession& session, const QString& otherValue)
{
    session.settings().setValue(OtherValue, otherValue);
    session.gSiteChanged = true;
    return session.saveSettings();
}

QString stepUp(const QString& text)
{
    const qint64 value = wholeNumberOf(text);
    // "7" gives "8" and "x" gives "1"; the largest qint64 stays as it is.
    return QString::number(value < std::numeric_limits<qint64>::max() ? value + 1 : value);
}

QString stepDown(const QString& text)
{
    const qint64 value = wholeNumberOf(text);
    // "5" gives "4", while "0" and "-3" stay as they are and "abc" gives "0".
    return QString::number(value > 0 ? value - 1 : value);
}

QString counterAccount(const SiteSession& session)
{
    return session.GetOtherValue(CounterKey, QString());
}

Status setCounterAccount(SiteSession& session, const QString& account)
{
    const QString number = account.trimmed();
    for (const QChar c : number) {
        // The check below 128 keeps letters and digits to ASCII, so "é" or digits of other scripts
        // are refused although isLetterOrNumber accepts them.
        const bool allowed = (c.isLetterOrNumber() && c.unicode() < 128) || c == u'-' || c == u'_' || c == u'.';
        if (!allowed)
            return Failure{QStringLiteral("The account number may hold only letters, digits, \"-\", \"_\" and "
                                          "\".\". Please check it and try again.")};
    }
    SiteSettings& settings = session.settings();
    const QString text = settings.text(OtherValue);
    const QString changed = SetKeyValue(text, CounterKey, number);
    // Storing the same number again changes no text, so nothing is saved and the site is not
    // marked changed.
    if (changed == text)
        return {};
    settings.setValue(OtherValue, changed);
    session.gSiteChanged = true;
    return session.saveSettings();
}

} // namespace zembra
