// Settings strings: GetKeyValue, SetKeyValue, GetField, CountOf, StyleToSizeAttributes and the
// merge of Other_Value texts. Input parts: text, key, value, delimiter, template text.

#include "fuzz_target.h"
#include "site_data/site_upgrade.h"
#include "support/settings_strings.h"

#include <algorithm>

using namespace zembra;

namespace {

// Where key + "=" first occurs and where its value lies, found with Qt's own search as the
// settings-string rules describe it, independently of the code under test.
struct Item
{
    qsizetype start = -1; // -1: the key is absent
    qsizetype valueStart = 0;
    qsizetype valueEnd = 0;
    qsizetype restStart = 0; // after the value's terminator
    bool quoted = false;
};

Item itemOf(const QString& text, const QString& key)
{
    Item item;
    const QString searched = key + QLatin1Char('=');
    item.start = text.indexOf(searched, 0, Qt::CaseInsensitive);
    if (item.start < 0)
        return item;
    item.valueStart = item.start + searched.size();
    item.quoted = text.mid(item.valueStart, 1) == QLatin1String("\"");
    if (item.quoted)
        ++item.valueStart;
    const qsizetype terminator = text.indexOf(item.quoted ? QLatin1Char('"') : QLatin1Char(' '), item.valueStart);
    item.valueEnd = terminator < 0 ? text.size() : terminator;
    item.restStart = terminator < 0 ? text.size() : terminator + 1;
    return item;
}

void checkGetKeyValue(const QString& text, const QString& key)
{
    const QString fallback = QStringLiteral("fallback");
    const Item item = itemOf(text, key);
    const QString value = GetKeyValue(text, key, fallback);
    FUZZ_CHECK_EQUAL(hasKey(text, key), item.start >= 0);
    if (item.start < 0)
        FUZZ_CHECK_EQUAL(value, fallback);
    else
        FUZZ_CHECK_EQUAL(value, text.mid(item.valueStart, item.valueEnd - item.valueStart));
}

void checkSetKeyValue(const QString& text, const QString& key, const QString& value)
{
    const Item item = itemOf(text, key);
    const QString result = SetKeyValue(text, key, value);
    if (item.start < 0) {
        FUZZ_CHECK_EQUAL(result, value.isEmpty() ? text : key + QLatin1Char('=') + value + QLatin1Char(' ') + text);
    } else if (value.isEmpty()) {
        FUZZ_CHECK_EQUAL(result, text.left(item.start) + text.mid(item.restStart));
    } else {
        const QString separator = item.quoted ? QString() : QStringLiteral(" ");
        FUZZ_CHECK_EQUAL(result,
                         text.left(item.start) + key + QLatin1Char('=') + value + separator + text.mid(item.restStart));
    }
    // A plain value reads back as written. Not promised for a key holding "=" (its item can
    // then be found elsewhere), nor where an old value's closing quote was followed by
    // something other than a blank (the new value then runs on into that text).
    const bool plainValue =
        !value.isEmpty() && !value.contains(QLatin1Char(' ')) && !value.startsWith(QLatin1Char('"'));
    const bool plainKey = !key.contains(QLatin1Char('='));
    const bool endsCleanly =
        !item.quoted || item.restStart == text.size() || text.at(item.restStart) == QLatin1Char(' ');
    if (plainValue && plainKey && (item.start < 0 || endsCleanly))
        FUZZ_CHECK_EQUAL(GetKeyValue(result, key), value);
}

// The fields of a text cut at a delimiter, walked with CountOf as the settings code walks
// items, give the text back when joined again.
void checkFields(const QString& text, const QString& delimiter)
{
    const int count = CountOf(text, delimiter);
    FUZZ_CHECK(count >= 0);
    if (delimiter.isEmpty()) {
        FUZZ_CHECK_EQUAL(count, 0);
        return;
    }
    FUZZ_CHECK_EQUAL(GetField(text, delimiter, count + 1), QString());
    FUZZ_CHECK_EQUAL(GetField(text, delimiter, -1), QString());
    constexpr int MostFieldsWalked = 40; // each GetField cuts the whole text
    if (count > MostFieldsWalked)
        return;
    QString joined = GetField(text, delimiter, 0);
    for (int n = 1; n <= count; ++n) {
        const QString field = GetField(text, delimiter, n);
        FUZZ_CHECK(!field.contains(delimiter, Qt::CaseInsensitive));
        joined += delimiter + field;
    }
    FUZZ_CHECK_EQUAL(joined.size(), text.size());
    FUZZ_CHECK(joined.compare(text, Qt::CaseInsensitive) == 0);
}

// Merging keeps the old text whole behind the items it adds, and every template key that
// has a value of its own can be read from the result.
void checkMerge(const QString& oldText, const QString& templateText)
{
    const QString merged = MergeOtherValues(oldText, templateText);
    FUZZ_CHECK(merged.endsWith(oldText));
    const int items = std::min(CountOf(templateText, QStringLiteral(" ")), 50);
    for (int i = 0; i < items; ++i) {
        const QString item = GetField(templateText, QStringLiteral(" "), i);
        const QString key = GetField(item, QStringLiteral("="), 0);
        if (!key.isEmpty() && !GetField(item, QStringLiteral("="), 1).isEmpty())
            FUZZ_CHECK(itemOf(merged, key).start >= 0);
    }
    // A template with nothing new leaves the old text as it is.
    FUZZ_CHECK_EQUAL(MergeOtherValues(merged, templateText), merged);
}

// Without a style item the size placeholders come and go again, leaving one blank in front.
void checkStyleToSize(const QString& attributes)
{
    const QString result = StyleToSizeAttributes(attributes);
    if (itemOf(attributes, QStringLiteral("style")).start < 0)
        FUZZ_CHECK_EQUAL(result, QLatin1Char(' ') + attributes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::FuzzInput input(data, size);
    const QString text = input.text();
    const QString key = input.text();
    const QString value = input.text();
    const QString delimiter = input.text();
    const QString templateText = input.text();

    checkGetKeyValue(text, key);
    checkSetKeyValue(text, key, value);
    checkFields(text, delimiter);
    checkFields(text, QStringLiteral(" "));
    checkMerge(text, templateText);
    checkStyleToSize(text);
    return 0;
}
