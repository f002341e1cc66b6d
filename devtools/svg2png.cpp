// Renders one of the program's SVG pictures to PNG at build time, once at its size and once at
// twice its size ("name.png", "name@2x.png"), so that the program never parses SVG while it starts.
// With --ico, renders it into a Windows icon file instead, one PNG image for each size (16, 24,
// 32, 48, 64 and 256 pixels): the icon of torvale.exe.
//
// usage: svg2png IN.svg OUT_BASE WIDTHxHEIGHT
//        svg2png --ico IN.svg OUT.ico

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

namespace {

QImage rendered(QSvgRenderer &renderer, int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    return image;
}

// An icon file: its header, one entry for each image, then the images, each as a PNG file.
int writeIcon(QSvgRenderer &renderer, const QString &out)
{
    const int sizes[] = {16, 24, 32, 48, 64, 256};
    QList<QByteArray> images;
    for (int size : sizes) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        rendered(renderer, size, size).save(&buffer, "PNG");
        images.append(png);
    }
    QFile file(out);
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "svg2png: cannot write %s\n", qPrintable(out));
        return 1;
    }
    QDataStream stream(&file);
    stream.setByteOrder(QDataStream::LittleEndian);
    stream << quint16(0) << quint16(1) << quint16(images.size());   // reserved, icon, count
    quint32 offset = 6 + 16 * quint32(images.size());
    for (qsizetype i = 0; i < images.size(); ++i) {
        const int size = sizes[i];
        stream << quint8(size == 256 ? 0 : size) << quint8(size == 256 ? 0 : size)   // 0 stands for 256
               << quint8(0) << quint8(0) << quint16(1) << quint16(32)   // colours, reserved, planes, bits
               << quint32(images[i].size()) << offset;
        offset += quint32(images[i].size());
    }
    for (const QByteArray &png : images)
        stream.writeRawData(png.constData(), int(png.size()));
    return stream.status() == QDataStream::Ok ? 0 : 1;
}

}  // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 4 && args[1] == QLatin1String("--ico")) {
        QSvgRenderer renderer(args[2]);
        if (!renderer.isValid()) {
            std::fprintf(stderr, "svg2png: cannot render %s\n", qPrintable(args[2]));
            return 1;
        }
        return writeIcon(renderer, args[3]);
    }
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: svg2png IN.svg OUT_BASE WIDTHxHEIGHT\n");
        return 2;
    }
    const QStringList size = args[3].split(QLatin1Char('x'));
    const int width = size.value(0).toInt();
    const int height = size.value(1).toInt();
    QSvgRenderer renderer(args[1]);
    if (!renderer.isValid() || width <= 0 || height <= 0) {
        std::fprintf(stderr, "svg2png: cannot render %s at %s\n", qPrintable(args[1]), qPrintable(args[3]));
        return 1;
    }
    for (int scale : {1, 2}) {
        const QImage image = rendered(renderer, width * scale, height * scale);
        const QString out = args[2] + (scale == 1 ? QStringLiteral(".png") : QStringLiteral("@2x.png"));
        if (!image.save(out, "PNG")) {
            std::fprintf(stderr, "svg2png: cannot write %s\n", qPrintable(out));
            return 1;
        }
    }
    return 0;
}
