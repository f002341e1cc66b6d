// torvale-pdf: prints character sheets (.fdp files) into PDF files, one A4 page each, with the
// same drawing code as the program's printout. Runs without a display.
//
//   torvale-pdf SHEET.fdp... [-o FOLDER] [--force]
//   torvale-pdf SHEET.fdp... --one-file FILE.pdf [--force]
//
// Without --one-file, each sheet gives a PDF file of the same name (Gauvain.fdp gives
// Gauvain.pdf), beside the sheet or in FOLDER; the sheets are printed side by side, one thread a
// processor core (one thread on Windows: Headless::drawsInThreads), and what is said of them
// comes in the order given. With --one-file, every sheet is one page of FILE.pdf, in the order
// given, and the file is written only when every sheet could be printed. A PDF never goes over
// one of the sheets (links followed), nor over a file that is not a PDF unless --force is given.
// Exit code: 0 when every sheet was printed, 1 when one could not be, 2 for a
// command line that cannot be followed.

#include "platform/console.h"
#include "platform/headless.h"
#include "platform/paintedsurface.h"
#include "platform/textfile.h"
#include "sheet/fdpfile.h"
#include "sheet/impression.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QMutex>
#include <QSet>
#include <QStringList>
#include <QThread>
#include <QTranslator>
#include <QWaitCondition>

#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int Success = 0;
constexpr int SheetFailed = 1;
constexpr int UsageError = 2;

// The help's description, wrapped for a terminal of 80 columns.
const char *const Description =
    "Imprime des fiches de personnage (.fdp) dans des fichiers PDF, chacune sur une\n"
    "page A4, comme Torvale les imprime.\n"
    "\n"
    "Sans --one-file, chaque fiche donne un fichier PDF de son nom (Gauvain.fdp\n"
    "donne Gauvain.pdf), à côté de la fiche ou dans le dossier de -o. Les fiches\n"
    "sont imprimées en parallèle, sur tous les cœurs du processeur ; une fiche qui\n"
    "ne peut pas l'être n'empêche pas les autres.\n"
    "\n"
    "Avec --one-file, toutes les fiches vont dans ce seul fichier, une page par\n"
    "fiche, dans l'ordre donné : tout le groupe en un fichier à imprimer. Le fichier\n"
    "n'est écrit que si chaque fiche a pu être imprimée ; sinon il reste tel qu'il\n"
    "était.\n"
    "\n"
    "Un PDF ne remplace jamais une des fiches à imprimer, même par un lien, ni un\n"
    "fichier qui n'est pas un PDF, sauf avec --force.\n"
    "\n"
    "Code de sortie : 0 quand chaque fiche a été imprimée, 1 quand une ne l'a pas\n"
    "été, 2 pour une ligne de commande qui ne peut pas être suivie.";

// One line on the output or the error output; flushed, so that the two stay in order when they
// go to the same place.
void say(std::FILE *stream, const QString &text)
{
    Console::writeLine(stream, text);
}

void complain(const QString &text)
{
    say(stderr, QStringLiteral("torvale-pdf : ") + text);
}

QString quoted(const QString &path)
{
    return QStringLiteral("« %1 »").arg(QDir::toNativeSeparators(path));
}

// What is said of one sheet, kept until its turn comes: the sheets printed side by side are
// spoken of in the order given.
struct Report {
    QStringList out;
    QStringList err;

    void complain(const QString &text) { err.append(QStringLiteral("torvale-pdf : ") + text); }
    void tell() const
    {
        for (const QString &line : err)
            say(stderr, line);
        for (const QString &line : out)
            say(stdout, line);
    }
};

// Qt's own texts in French: the words of the help ("Usage", "Options", "Arguments") and the
// parser's complaints.
void installFrenchTranslation(QCoreApplication &app)
{
    auto *translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || translator->load(QStringLiteral("qtbase_fr"),
                            QCoreApplication::applicationDirPath() + QStringLiteral("/translations")))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

struct CommandLine {
    QStringList sheets;
    QString folder;    // empty: each PDF beside its sheet
    QString oneFile;   // empty: one PDF a sheet
    bool force = false;   // a file that is not a PDF may be replaced
};

// The command line, or the exit code when there is nothing to print (help, or a line that cannot
// be followed, said on the error output).
std::optional<CommandLine> parse(const QStringList &arguments, int *exitCode)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(Description));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Affiche cette aide."));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("Le dossier des fichiers PDF, créé au besoin (une fiche par "
                                                   "fichier). Sans lui, chaque PDF va à côté de sa fiche."),
                                    QStringLiteral("DOSSIER"));
    const QCommandLineOption oneFile(QStringLiteral("one-file"),
                                     QStringLiteral("Imprime toutes les fiches dans ce seul fichier PDF, une page "
                                                    "par fiche, dans l'ordre donné."),
                                     QStringLiteral("FICHIER.pdf"));
    const QCommandLineOption force(QStringLiteral("force"),
                                   QStringLiteral("Remplace aussi un fichier existant qui n'est pas un PDF (jamais une "
                                                  "des fiches à imprimer)."));
    parser.addOptions({help, output, oneFile, force});
    parser.addPositionalArgument(QStringLiteral("FICHE.fdp"), QStringLiteral("Les fiches de personnage à imprimer."),
                                 QStringLiteral("FICHE.fdp..."));

    const auto refuse = [&](const QString &why) {
        complain(why);
        std::fputs(parser.helpText().toLocal8Bit().constData(), stderr);
        *exitCode = UsageError;
        return std::nullopt;
    };
    if (!parser.parse(arguments))
        return refuse(parser.errorText());
    if (parser.isSet(help)) {
        std::fputs(parser.helpText().toLocal8Bit().constData(), stdout);
        *exitCode = Success;
        return std::nullopt;
    }
    CommandLine line;
    line.sheets = parser.positionalArguments();
    line.folder = parser.value(output);
    line.oneFile = parser.value(oneFile);
    line.force = parser.isSet(force);
    if (parser.isSet(output) && line.folder.isEmpty())
        return refuse(QStringLiteral("l'option -o attend un dossier."));
    if (parser.isSet(oneFile) && line.oneFile.isEmpty())
        return refuse(QStringLiteral("l'option --one-file attend un fichier."));
    if (parser.isSet(output) && parser.isSet(oneFile))
        return refuse(QStringLiteral("-o et --one-file ne vont pas ensemble : le fichier de --one-file dit "
                                     "déjà où écrire."));
    if (line.sheets.isEmpty())
        return refuse(QStringLiteral("aucune fiche à imprimer."));
    return line;
}

// The files that are read: a PDF never goes over one of them, by whatever path or link it is named.
class Inputs {
public:
    explicit Inputs(const QStringList &sheets)
    {
        for (const QString &sheet : sheets) {
            const QString canonical = QFileInfo(sheet).canonicalFilePath();
            if (!canonical.isEmpty())
                canonical_.insert(canonical);
        }
    }

    // Why no PDF may be written at `pdfPath`, or nothing. A file already there is replaced only
    // when it is a PDF, or when `force` says so; one of the sheets never is.
    QString refusal(const QString &pdfPath, bool force) const
    {
        const QFileInfo target(pdfPath);
        const QString canonical = target.canonicalFilePath();   // links followed; empty when absent
        if (!canonical.isEmpty() && canonical_.contains(canonical))
            return QStringLiteral("%1 est une des fiches à imprimer : elle ne sera pas remplacée par le PDF.")
                .arg(quoted(pdfPath));
        if (force || (!target.exists() && !target.isSymLink()) || startsAsPdf(target))
            return {};
        return QStringLiteral("%1 existe et n'est pas un fichier PDF : il n'est pas remplacé (--force le remplacerait).")
            .arg(quoted(pdfPath));
    }

private:
    // Whether the file is a regular file that begins as every PDF file does. Anything else (a
    // folder, a pipe, a device) is not opened at all.
    static bool startsAsPdf(const QFileInfo &target)
    {
        QFile file;
        return TextFile::openPlainFile(file, target.absoluteFilePath()).isEmpty() && file.read(5) == "%PDF-";
    }

    QSet<QString> canonical_;
};

// Pictures read once for all the sheets that name them (a whole table often shares one coat of
// arms); the sheets printed side by side share this.
class PictureCache {
public:
    struct Loaded {
        impression::SheetPicture picture;
        QString why;   // why the picture could not be read, in French
    };

    Loaded load(const QString &path)
    {
        {
            QMutexLocker lock(&mutex_);
            const auto found = pictures_.constFind(path);
            if (found != pictures_.constEnd())
                return *found;
        }
        Loaded loaded;
        loaded.picture = impression::loadPicture(path, &loaded.why);
        QMutexLocker lock(&mutex_);
        pictures_.insert(path, loaded);
        return loaded;
    }

private:
    QMutex mutex_;
    QHash<QString, Loaded> pictures_;
};

// The sheet's picture, where the window finds it too: its path as written in the sheet, or else a
// file of the same name beside the sheet.
// When there is none, `missing` is set, and `why` says why the first of those files that is there
// could not be read (empty when none is there).
impression::SheetPicture pictureOf(const FicheDePerso::Record &sheet, const QFileInfo &sheetFile,
                                   PictureCache &pictures, bool *missing, QString *why)
{
    const QStringList candidates =
        FicheDePerso::pictureCandidates(sheet[FicheDePerso::PicturePathNumber], sheetFile.absoluteFilePath());
    *missing = false;
    if (candidates.isEmpty())
        return {};   // no picture was ever chosen
    for (const QString &path : candidates) {
        PictureCache::Loaded loaded = pictures.load(path);
        if (!loaded.picture.image.isNull())
            return loaded.picture;
        const QFileInfo there(path);
        if (why->isEmpty() && (there.exists() || there.isSymLink()))
            *why = loaded.why;
    }
    *missing = true;
    return {};
}

struct Sheet {
    FicheDePerso::Record record;
    impression::SheetPicture picture;
};

// Reads one sheet and its picture. Nothing, having said why, when it cannot be printed.
std::optional<Sheet> readSheet(const QString &sheetPath, PictureCache &pictures, Report &report)
{
    const QFileInfo info(sheetPath);
    if (!info.exists()) {
        report.complain(QStringLiteral("%1 : fichier introuvable.").arg(quoted(sheetPath)));
        return std::nullopt;
    }
    if (info.isDir()) {
        report.complain(QStringLiteral("%1 est un dossier, pas une fiche.").arg(quoted(sheetPath)));
        return std::nullopt;
    }
    const FdpFile::ReadResult read = FdpFile::read(sheetPath);
    if (!read.error.isEmpty()) {
        report.complain(QStringLiteral("%1 ne peut pas être lu : %2").arg(quoted(sheetPath), read.error));
        return std::nullopt;
    }
    // Printing needs the 165 values; what follows them changes nothing on the page.
    if (!read.colour) {
        report.complain(QStringLiteral("%1 n'est pas une fiche de personnage complète : %2 valeurs lues sur %3.")
                            .arg(quoted(sheetPath))
                            .arg(read.valuesRead())
                            .arg(FicheDePerso::Count));
        return std::nullopt;
    }
    if (read.extraLines)
        report.complain(QStringLiteral("attention : %1 a plus de 165 lignes ; la fiche est imprimée avec ses "
                                       "165 premières, le reste est ignoré.")
                            .arg(quoted(sheetPath)));
    Sheet sheet;
    for (int n = 1; n <= FicheDePerso::Count; ++n)
        sheet.record[n] = read.lines.at(n - 1);

    bool pictureMissing = false;
    QString why;
    sheet.picture = pictureOf(sheet.record, info, pictures, &pictureMissing, &why);
    if (why.endsWith(QLatin1Char('.')))
        why.chop(1);   // it ends inside the brackets
    if (pictureMissing && !why.isEmpty())
        report.complain(QStringLiteral("attention : l'image %1 de %2 ne peut pas être lue (%3) ; la fiche est "
                                       "imprimée sans image.")
                            .arg(quoted(sheet.record[FicheDePerso::PicturePathNumber]), quoted(sheetPath), why));
    else if (pictureMissing)
        report.complain(QStringLiteral("attention : l'image %1 de %2 est introuvable ou illisible ; la fiche est "
                                       "imprimée sans image.")
                            .arg(quoted(sheet.record[FicheDePerso::PicturePathNumber]), quoted(sheetPath)));
    return sheet;
}

// Reads one sheet and prints it into a PDF file of its own. False, having said why, when it could
// not be done.
bool printSheet(const QString &sheetPath, const QString &pdfPath, PictureCache &pictures, Report &report)
{
    const std::optional<Sheet> sheet = readSheet(sheetPath, pictures, report);
    if (!sheet)
        return false;
    PdfSurface page(pdfPath);
    if (impression::ImprimerFiche(page, sheet->record, sheet->picture) != impression::Outcome::Printed) {
        report.complain(page.error());
        return false;
    }
    report.out.append(
        QStringLiteral("%1 -> %2").arg(QDir::toNativeSeparators(sheetPath), QDir::toNativeSeparators(pdfPath)));
    return true;
}

// One sheet of the command line printed into a file of its own.
struct Job {
    QString sheet;
    QString pdf;
    // An earlier sheet of the command line goes to the same file: this one waits for its turn and
    // is printed only if that one was not.
    bool heldBack = false;
    QString refusal;   // why its PDF may not be written, said in its turn
    Report report;
    bool printed = false;
    bool done = false;   // guarded by the mutex of printEach
};

// Every sheet into a PDF file of its own, side by side on the processor's cores. Each thread
// draws with its own painter on its own PDF writer (Qt paints in any thread on its PDF engine, the
// one behind QPrinter's PDF output) and measures with its own fonts: Qt keeps a font cache for
// each thread. Pictures are read once and shared: a QImage is only read from then on.
int printEach(const QStringList &sheets, const QString &folderPath, bool force)
{
    const Inputs inputs(sheets);
    std::vector<Job> jobs;
    QSet<QString> targets;
    for (const QString &sheetPath : sheets) {
        const QFileInfo info(sheetPath);
        const QDir folder(folderPath.isEmpty() ? info.absolutePath() : folderPath);
        Job job;
        job.sheet = sheetPath;
        job.pdf = QFileInfo(folder.filePath(info.completeBaseName() + QStringLiteral(".pdf"))).absoluteFilePath();
        job.heldBack = targets.contains(job.pdf);
        targets.insert(job.pdf);
        job.refusal = inputs.refusal(job.pdf, force);
        jobs.push_back(job);
    }
    std::vector<Job *> queue;
    for (Job &job : jobs)
        if (!job.heldBack)
            queue.push_back(&job);

    PictureCache pictures;
    QMutex mutex;
    QWaitCondition finished;
    std::atomic<std::size_t> next{0};
    // Takes the next sheet of the queue and prints it; false when none is left.
    const auto printNext = [&] {
        const std::size_t k = next++;
        if (k >= queue.size())
            return false;
        Job &job = *queue[k];
        Report report;
        if (!job.refusal.isEmpty())
            report.complain(job.refusal);
        const bool printed = job.refusal.isEmpty() && printSheet(job.sheet, job.pdf, pictures, report);
        QMutexLocker lock(&mutex);
        job.report = std::move(report);
        job.printed = printed;
        job.done = true;
        finished.wakeAll();
        return true;
    };

    // This thread is one of the workers. The font database is filled on its first use: it is
    // filled here, before other threads ask it.
    const int cores = Headless::drawsInThreads() ? std::max(1, QThread::idealThreadCount()) : 1;
    const int helpers = int(std::min<std::size_t>(cores, queue.size())) - 1;
    if (helpers > 0)
        QFontDatabase::families();
    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = 0; i < helpers; ++i) {
        threads.emplace_back(QThread::create([&] {
            while (printNext()) {
            }
        }));
        threads.back()->start();
    }

    // Says what became of each sheet in the order given, as soon as it is known; between two
    // sheets of its own, this thread says what is ready.
    int result = Success;
    QSet<QString> written;   // two sheets of the same name would write the same file
    std::size_t told = 0;
    const auto tell = [&](bool wait) {
        while (told < jobs.size()) {
            Job &job = jobs[told];
            if (job.heldBack) {
                if (written.contains(job.pdf)) {
                    complain(QStringLiteral("%1 ne sera pas imprimée : une autre fiche vient d'être imprimée dans %2.")
                                 .arg(quoted(job.sheet), quoted(job.pdf)));
                    result = SheetFailed;
                    ++told;
                    continue;
                }
                if (!job.refusal.isEmpty())
                    job.report.complain(job.refusal);
                job.printed = job.refusal.isEmpty() && printSheet(job.sheet, job.pdf, pictures, job.report);
            } else {
                QMutexLocker lock(&mutex);
                while (!job.done) {
                    if (!wait)
                        return;
                    finished.wait(&mutex);
                }
            }
            job.report.tell();
            if (job.printed)
                written.insert(job.pdf);
            else
                result = SheetFailed;
            ++told;
        }
    };
    while (printNext())
        tell(false);
    tell(true);
    for (const std::unique_ptr<QThread> &thread : threads)
        thread->wait();
    return result;
}

// Every sheet as one page of the same PDF file, in the order given. The file is written only when
// every sheet could be read and drawn; otherwise it stays as it was.
int printIntoOneFile(const QStringList &sheets, const QString &pdfPath, bool force)
{
    const QString target = QFileInfo(pdfPath).absoluteFilePath();
    const QString refusal = Inputs(sheets).refusal(pdfPath, force);
    if (!refusal.isEmpty()) {
        complain(refusal);
        return UsageError;
    }

    PictureCache pictures;
    std::vector<Sheet> read;
    bool allRead = true;
    for (const QString &sheetPath : sheets) {
        Report report;
        std::optional<Sheet> sheet = readSheet(sheetPath, pictures, report);
        report.tell();
        if (sheet)
            read.push_back(std::move(*sheet));
        else
            allRead = false;
    }
    if (!allRead) {
        complain(QStringLiteral("%1 n'est pas écrit : toutes les fiches n'ont pas pu être lues.").arg(quoted(target)));
        return SheetFailed;
    }

    if (!QDir().mkpath(QFileInfo(target).absolutePath())) {
        complain(QStringLiteral("le dossier %1 ne peut pas être créé.").arg(quoted(QFileInfo(target).absolutePath())));
        return SheetFailed;
    }
    PdfSurface book(target, PdfSurface::Documents::Many);
    for (const Sheet &sheet : read) {
        if (impression::ImprimerFiche(book, sheet.record, sheet.picture) != impression::Outcome::Printed) {
            complain(book.error());
            return SheetFailed;
        }
    }
    if (!book.close()) {
        complain(book.error());
        return SheetFailed;
    }
    for (qsizetype i = 0; i < sheets.size(); ++i)
        say(stdout, QStringLiteral("%1 -> %2, page %3")
                        .arg(QDir::toNativeSeparators(sheets.at(i)), QDir::toNativeSeparators(target))
                        .arg(i + 1));
    return Success;
}

}  // namespace

int main(int argc, char **argv)
{
    // No window is ever shown: fonts and pictures need a GUI application, not a display.
    Headless::usePlatform();
    QGuiApplication app(argc, argv);
    installFrenchTranslation(app);

    int exitCode = Success;
    const std::optional<CommandLine> line = parse(QCoreApplication::arguments(), &exitCode);
    if (!line)
        return exitCode;
    if (!line->oneFile.isEmpty())
        return printIntoOneFile(line->sheets, line->oneFile, line->force);
    if (!line->folder.isEmpty() && !QDir().mkpath(line->folder)) {
        complain(QStringLiteral("le dossier %1 ne peut pas être créé.").arg(quoted(line->folder)));
        return UsageError;
    }
    return printEach(line->sheets, line->folder, line->force);
}
