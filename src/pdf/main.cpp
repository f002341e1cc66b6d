// torvale-pdf: prints character sheets (.fdp files) into PDF files, one A4 page each, with the
// same drawing code as the program's printout. Runs without a display.
//
//   torvale-pdf SHEET.fdp... [-o FOLDER]
//
// Each sheet gives a PDF file of the same name (Gauvain.fdp gives Gauvain.pdf), beside the sheet
// or in FOLDER. Exit code: 0 when every sheet was printed, 1 when one could not be, 2 for a
// command line that cannot be followed.

#include "platform/paintedsurface.h"
#include "sheet/fdpfile.h"
#include "sheet/impression.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSet>
#include <QStringList>

#include <cstdio>
#include <optional>

namespace {

constexpr int Success = 0;
constexpr int SheetFailed = 1;
constexpr int UsageError = 2;

const char *const Usage =
    "Utilisation : torvale-pdf FICHE.fdp... [-o DOSSIER]\n"
    "Imprime chaque fiche de personnage dans un fichier PDF d'une page A4 portant le nom de la\n"
    "fiche (Gauvain.fdp donne Gauvain.pdf), à côté de la fiche ou dans DOSSIER.\n"
    "\n"
    "  -o, --output DOSSIER  le dossier des fichiers PDF, créé au besoin\n"
    "  -h, --help            affiche cette aide\n";

void say(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
}

void complain(const QString &text)
{
    say(stderr, QStringLiteral("torvale-pdf : ") + text);
}

QString quoted(const QString &path)
{
    return QStringLiteral("« %1 »").arg(QDir::toNativeSeparators(path));
}

struct CommandLine {
    QStringList sheets;
    QString folder;   // empty: each PDF beside its sheet
    bool help = false;
};

std::optional<CommandLine> parse(const QStringList &arguments)
{
    CommandLine line;
    bool options = true;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (options && argument == QLatin1String("--")) {
            options = false;
        } else if (options && (argument == QLatin1String("-h") || argument == QLatin1String("--help"))) {
            line.help = true;
        } else if (options && (argument == QLatin1String("-o") || argument == QLatin1String("--output"))) {
            if (i + 1 >= arguments.size()) {
                complain(QStringLiteral("l'option %1 attend un dossier.").arg(argument));
                return std::nullopt;
            }
            line.folder = arguments.at(++i);
        } else if (options && argument.startsWith(QLatin1String("--output="))) {
            line.folder = argument.mid(9);
        } else if (options && argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            complain(QStringLiteral("option inconnue : %1").arg(argument));
            return std::nullopt;
        } else {
            line.sheets.append(argument);
        }
    }
    if (!line.help && line.sheets.isEmpty()) {
        complain(QStringLiteral("aucune fiche à imprimer."));
        return std::nullopt;
    }
    return line;
}

// The sheet's picture, where the window finds it too: its path as written in the sheet, or else a
// file of the same name beside the sheet.
impression::SheetPicture pictureOf(const FicheDePerso::Record &sheet, const QFileInfo &sheetFile, bool *missing)
{
    const QStringList candidates =
        FicheDePerso::pictureCandidates(sheet[FicheDePerso::PicturePathNumber], sheetFile.absoluteFilePath());
    *missing = false;
    if (candidates.isEmpty())
        return {};   // no picture was ever chosen
    for (const QString &path : candidates) {
        impression::SheetPicture picture = impression::loadPicture(path);
        if (!picture.image.isNull())
            return picture;
    }
    *missing = true;
    return {};
}

// Reads one sheet and prints it into pdfPath. False, having said why, when it could not be done.
bool printSheet(const QString &sheetPath, const QString &pdfPath)
{
    const QFileInfo info(sheetPath);
    if (!info.exists()) {
        complain(QStringLiteral("%1 : fichier introuvable.").arg(quoted(sheetPath)));
        return false;
    }
    if (info.isDir()) {
        complain(QStringLiteral("%1 est un dossier, pas une fiche.").arg(quoted(sheetPath)));
        return false;
    }
    const FdpFile::ReadResult read = FdpFile::read(sheetPath);
    if (!read.error.isEmpty()) {
        complain(QStringLiteral("%1 ne peut pas être lu : %2").arg(quoted(sheetPath), read.error));
        return false;
    }
    if (!read.complete()) {
        complain(QStringLiteral("%1 n'est pas une fiche de personnage complète : %2 valeurs lues sur %3.")
                     .arg(quoted(sheetPath))
                     .arg(read.lines.size())
                     .arg(FicheDePerso::Count));
        return false;
    }
    FicheDePerso::Record sheet;
    for (int n = 1; n <= FicheDePerso::Count; ++n)
        sheet[n] = read.lines.at(n - 1);

    bool pictureMissing = false;
    const impression::SheetPicture picture = pictureOf(sheet, info, &pictureMissing);
    if (pictureMissing)
        complain(QStringLiteral("attention : l'image %1 de %2 est introuvable ou illisible ; la fiche est "
                                "imprimée sans image.")
                     .arg(quoted(sheet[FicheDePerso::PicturePathNumber]), quoted(sheetPath)));

    PdfSurface page(pdfPath);
    if (impression::ImprimerFiche(page, sheet, picture) != impression::Outcome::Printed) {
        complain(page.error());
        return false;
    }
    say(stdout, QStringLiteral("%1 -> %2").arg(QDir::toNativeSeparators(sheetPath), QDir::toNativeSeparators(pdfPath)));
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    // No window is ever shown: fonts and pictures need a GUI application, not a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const std::optional<CommandLine> line = parse(QCoreApplication::arguments());
    if (!line) {
        std::fputs(Usage, stderr);
        return UsageError;
    }
    if (line->help) {
        std::fputs(Usage, stdout);
        return Success;
    }
    if (!line->folder.isEmpty() && !QDir().mkpath(line->folder)) {
        complain(QStringLiteral("le dossier %1 ne peut pas être créé.").arg(quoted(line->folder)));
        return UsageError;
    }

    int result = Success;
    QSet<QString> written;   // two sheets of the same name would write the same file
    for (const QString &sheetPath : line->sheets) {
        const QFileInfo info(sheetPath);
        const QDir folder(line->folder.isEmpty() ? info.absolutePath() : line->folder);
        const QString pdfPath = QFileInfo(folder.filePath(info.completeBaseName() + QStringLiteral(".pdf")))
                                    .absoluteFilePath();
        if (written.contains(pdfPath)) {
            complain(QStringLiteral("%1 ne sera pas imprimée : une autre fiche vient d'être imprimée dans %2.")
                         .arg(quoted(sheetPath), quoted(pdfPath)));
            result = SheetFailed;
            continue;
        }
        if (printSheet(sheetPath, pdfPath))
            written.insert(pdfPath);
        else
            result = SheetFailed;
    }
    return result;
}
