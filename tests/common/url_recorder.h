#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

namespace zembra::test {

// Receives the addresses the desktop is asked to open, in place of the real desktop
// (QDesktopServices::setUrlHandler(scheme, &recorder, "open")).
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl& url) { opened << url; }
};

} // namespace zembra::test
