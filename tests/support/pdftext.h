#pragma once

#include <QList>
#include <QProcess>
#include <QRectF>
#include <QStandardPaths>
#include <QString>
#include <QXmlStreamReader>

// What a PDF file shows, as poppler's `pdftotext -bbox` reads it (Debian package poppler-utils):
// its pages' sizes and its words with their boxes, in points from the page's top-left corner.
struct PdfText {
    struct Word {
        QString text;
        QRectF box;
        int page;   // from 0
    };
    QList<QSizeF> pages;
    QList<Word> words;
    QString error;   // why the file could not be read; empty when it was

    // The words of that text, in reading order.
    QList<Word> find(const QString &text) const
    {
        QList<Word> found;
        for (const Word &w : words)
            if (w.text == text)
                found.append(w);
        return found;
    }
};

// Empty when poppler-utils is not installed.
inline QString pdftotextProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
}

inline PdfText readPdfText(const QString &path)
{
    PdfText result;
    QProcess process;
    process.start(pdftotextProgram(), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        process.kill();
        process.waitForFinished(5000);
        result.error = QStringLiteral("pdftotext failed on %1: %2").arg(path, QString::fromLocal8Bit(process.readAllStandardError()));
        return result;
    }
    QXmlStreamReader xml(process.readAllStandardOutput());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        const auto number = [&](const char *name) { return a.value(QLatin1String(name)).toDouble(); };
        if (xml.name() == QLatin1String("page")) {
            result.pages.append(QSizeF(number("width"), number("height")));
        } else if (xml.name() == QLatin1String("word")) {
            const QRectF box(QPointF(number("xMin"), number("yMin")), QPointF(number("xMax"), number("yMax")));
            result.words.append({xml.readElementText(), box, int(result.pages.size()) - 1});
        }
    }
    if (xml.hasError())
        result.error = QStringLiteral("pdftotext gave unreadable output for %1: %2").arg(path, xml.errorString());
    return result;
}

// What poppler's pdfinfo says of a PDF file (its title, creator, dates...), one field a line;
// empty when pdfinfo is not installed or cannot read it.
inline QString readPdfInfo(const QString &path)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (program.isEmpty())
        return {};
    QProcess process;
    process.start(program, {path});
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The "Title:" field of pdfinfo's report; empty when there is none.
inline QString pdfTitle(const QString &info)
{
    for (const QString &line : info.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Title:")))
            return line.mid(6).trimmed();
    return {};
}
