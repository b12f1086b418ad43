/*
 * Lowers only A-Z, so accented letters keep their case when names are compared.
 */
#include "site_data/site_names.h"

namespace zembra {

QString siteNameKey(const QString& name)
{
    QString key = name;
    for (QChar& c : key) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return key;
}

} // namespace zembra
