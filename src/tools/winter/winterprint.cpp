#include "tools/winter/winterprint.h"

#include "platform/numbers.h"
#include "platform/printersurface.h"
#include "platform/settings.h"

#include <optional>

namespace Winter {

namespace {

const QString Section = QStringLiteral("Settings");
constexpr double LeftMargin = 1;       // inches from the left of the printable area
constexpr double BottomMargin = 1.25;  // inches kept free at the foot of a page

bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

std::optional<double> readNumber(const QString &stored)
{
    bool ok = false;
    double value = stored.toDouble(&ok);
    if (!ok)
        value = QString(stored).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

std::optional<bool> readBool(const QString &stored)
{
    if (stored.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (stored.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    if (const std::optional<double> n = readNumber(stored))
        return *n != 0;
    return std::nullopt;
}

// The stored text of a key, blanks trimmed; empty when it is not stored.
QString stored(const char *key)
{
    return Settings::value(Section, QLatin1String(key)).trimmed();
}

PrintError mismatch(const char *key, const QString &value)
{
    return {TypeMismatch, QStringLiteral("Type incompatible : le réglage « %1 » vaut « %2 ».")
                              .arg(QLatin1String(key), value)};
}

void applyFont(PrinterSurface &device, const PrintFont &font)
{
    device.setFontName(font.name);
    device.setFontSize(font.size);
    device.setFontBold(font.bold);
    device.setFontItalic(font.italic);
}

// Whether a line under construction has reached the limit; a line break waiting at its end
// takes no room, and a line with nothing else never reaches it.
bool isFull(const PrinterSurface &device, const QString &line, double limit)
{
    qsizetype length = line.size();
    if (length > 0 && isLineBreak(line.at(length - 1)))
        --length;
    return length > 0 && device.textWidth(line.left(length)) >= limit;
}

// How much of a line without a space fits before the limit: the longest beginning narrower than
// it, one character at least, a surrogate pair kept whole.
qsizetype fittingLength(const PrinterSurface &device, const QString &line, double limit)
{
    qsizetype length = line.size() - 1;
    while (length > 1 && device.textWidth(line.left(length)) >= limit)
        --length;
    if (length < 1)
        length = 1;
    if (length < line.size() && line.at(length).isLowSurrogate() && line.at(length - 1).isHighSurrogate())
        length = length > 1 ? length - 1 : length + 1;
    return std::min(length, line.size());
}

void beginPage(PrinterSurface &device)
{
    device.printText(QStringLiteral(" "), false);
}

}  // namespace

FontSettings readPrintFont()
{
    FontSettings result;
    if (const QString name = stored("FontName"); !name.isEmpty())
        result.font.name = name;
    if (const QString size = stored("FontSize"); !size.isEmpty()) {
        if (const std::optional<double> points = readNumber(size))
            result.font.size = *points;
        else
            result.error = mismatch("FontSize", size);
    }
    const auto flag = [&](const char *key, bool &into) {
        const QString value = stored(key);
        if (value.isEmpty() || result.error.failed())
            return;
        if (const std::optional<bool> yes = readBool(value))
            into = *yes;
        else
            result.error = mismatch(key, value);
    };
    flag("FontBold", result.font.bold);
    flag("Italic", result.font.italic);
    return result;
}

double lineLimit(double printableWidth)
{
    return Numbers::roundHalfEven(printableWidth) - 2;
}

PrintError printText(PrinterSurface &device, const QString &text, const PrintFont &font)
{
    device.setPortrait();
    device.setUnitInches();
    const double limit = lineLimit(device.printableWidth());
    const double pageEnd = Numbers::roundHalfEven(device.printableHeight()) - BottomMargin;

    beginPage(device);
    device.setFontName(QStringLiteral("Arial"));
    device.setFontSize(10);
    device.setCurrentX(LeftMargin);
    applyFont(device, font);

    // One character at a time into the line under construction, p counted from 1.
    const qsizetype n = text.size();
    QString line;
    for (qsizetype p = 1;; ++p) {
        if (p <= n)
            line += text.at(p - 1);
        if (device.currentY() > pageEnd) {
            device.newPage();
            beginPage(device);
            device.setCurrentX(LeftMargin);
            applyFont(device, font);
        }
        if (p >= n) {
            // The last piece goes as it is.
            device.setCurrentX(LeftMargin);
            device.printText(line, false);
            break;
        }
        if (isFull(device, line, limit)) {
            // Broken after its last space, which stays with the first piece.
            qsizetype cut = line.lastIndexOf(QLatin1Char(' ')) + 1;
            if (cut == 0)
                cut = fittingLength(device, line, limit);
            device.setCurrentX(LeftMargin);
            device.printText(line.left(cut), true);
            line.remove(0, cut);
        }
        const QChar c = text.at(p - 1);
        if (isLineBreak(c)) {
            line.chop(1);
            device.setCurrentX(LeftMargin);
            device.printText(line, true);
            line.clear();
            if (c == QLatin1Char('\r') && p < n && text.at(p) == QLatin1Char('\n'))
                ++p;
        }
    }
    if (!device.endDocument())
        return {PrinterFault, device.error()};
    return {};
}

QString printErrorMessage(const PrintError &error)
{
    return QStringLiteral("Erreur d'imprimante. %1  %2").arg(error.number).arg(error.description);
}

}  // namespace Winter
