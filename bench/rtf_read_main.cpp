// Reads an RTF file into a QTextDocument as a whole process, so that bench/run can time it beside
// `unrtf --text` on the same file:
//   rtf_read FILE read    reads it
//   rtf_read FILE write   reads it, then writes the document back as RTF
//   rtf_read FILE idle    starts Qt and reads nothing (the process's own memory)
// Prints "READ_MS WRITE_MS MAX_RSS_KIB CHARACTERS PICTURES PICTURE_BYTES PICTURE_COPIES" (times
// measured inside the process): the pictures read, their bytes, and how many distinct buffers
// hold those bytes besides the one each picture keeps (0: every picture's bytes are held once,
// shared by the document's resource).

#include "scenario/rtf/rtfobjects.h"
#include "scenario/rtf/rtfreader.h"
#include "scenario/rtf/rtfwriter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: rtf_read FILE read|write|idle\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const bool idle = std::strcmp(argv[2], "idle") == 0;
    const bool write = std::strcmp(argv[2], "write") == 0;

    double readMs = 0, writeMs = 0;
    int characters = 0, pictures = 0, copies = 0;
    qint64 pictureBytes = 0;
    if (!idle) {
        QFile file(QString::fromLocal8Bit(argv[1]));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "%s\n", qPrintable(file.errorString()));
            return 1;
        }
        QElapsedTimer timer;
        timer.start();
        QTextDocument document;
        if (!Rtf::read(file.readAll(), document).ok)
            return 1;
        readMs = timer.nsecsElapsed() / 1e6;
        characters = document.characterCount();
        for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat f = it.fragment().charFormat();
                if (!f.isImageFormat())
                    continue;
                const QByteArray kept = f.property(Rtf::PictureBytes).toByteArray();
                const QVariant shown = document.resource(QTextDocument::ImageResource, QUrl(f.toImageFormat().name()));
                ++pictures;
                pictureBytes += kept.size();
                if (shown.userType() == QMetaType::QByteArray && shown.toByteArray().constData() != kept.constData())
                    ++copies;
            }
        }
        if (write) {
            timer.restart();
            const QByteArray rtf = Rtf::write(document);
            writeMs = timer.nsecsElapsed() / 1e6;
            if (rtf.isEmpty())
                return 1;
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%.3f %.3f %ld %d %d %lld %d\n", readMs, writeMs, usage.ru_maxrss, characters, pictures,
                static_cast<long long>(pictureBytes), copies);
    return 0;
}
