#pragma once

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QUrl>

// Stands in for the desktop's browser and mail program: the addresses that the program asks to
// open, for the schemes given, are noted instead of opened. Removes itself with the object.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    explicit UrlRecorder(const QStringList &schemes) : schemes_(schemes)
    {
        for (const QString &s : schemes_)
            QDesktopServices::setUrlHandler(s, this, "open");
    }
    ~UrlRecorder() override
    {
        for (const QString &s : schemes_)
            QDesktopServices::unsetUrlHandler(s);
    }

    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened << url; }

private:
    QStringList schemes_;
};
