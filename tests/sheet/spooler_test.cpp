// End to end through a real print spooler: a private cupsd whose default printer writes each job
// as a PDF file (scripts/spooler.sh), and the Print command's own road to it. Where no spooler can
// start, the test skips and says why. Every wait is bounded.

#include "sheet/sheetwindow.h"

#include "support/fakedialogs.h"
#include "support/pdftext.h"
#include "support/startmain.h"

#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPrinterInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

class Spooler : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (started_)
            script(QStringLiteral("stop"));
        qunsetenv("CUPS_SERVER");
    }

    // Runs scripts/spooler.sh; its exit code, and what it printed.
    int script(const QString &action, QString *output = nullptr)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral("bash"), {QStringLiteral(TORVALE_SOURCE_DIR "/scripts/spooler.sh"), action, folder.path()});
        if (!process.waitForFinished(90000)) {
            process.kill();
            process.waitForFinished(5000);
            if (output)
                *output = QStringLiteral("scripts/spooler.sh %1 did not finish within 90 s").arg(action);
            return -1;
        }
        if (output)
            *output = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    // Starts the spooler; what it said, as KEY=VALUE lines, or nothing (with the reason in *why).
    std::optional<QHash<QString, QString>> start(QString *why)
    {
        QString output;
        const int code = script(QStringLiteral("start"), &output);
        started_ = true;   // stop whatever may have started, in any case
        if (code != 0) {
            *why = output;
            return std::nullopt;
        }
        QHash<QString, QString> said;
        for (const QString &line : output.split(QLatin1Char('\n')))
            if (const qsizetype eq = line.indexOf(QLatin1Char('=')); eq > 0)
                said.insert(line.left(eq), line.mid(eq + 1));
        return said;
    }

    // A temporary folder with a short path: the spooler's socket lives in it.
    QTemporaryDir folder{QStringLiteral("/tmp/torvale-spool-XXXXXX")};
    bool started_ = false;
};

QSet<QString> pdfFilesIn(const QString &folder)
{
    QSet<QString> files;
    for (const QFileInfo &info : QDir(folder).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files))
        files.insert(info.absoluteFilePath());
    return files;
}

}  // namespace

TEST_F(Spooler, PrintSendsTheSheetAsOneA4PageToTheDefaultPrinter)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "the private spooler is a CUPS server, started by a shell script: Linux's";
#endif
    if (pdftotextProgram().isEmpty())
        GTEST_SKIP() << "pdftotext is not installed (Debian package poppler-utils)";
    ASSERT_TRUE(folder.isValid());
    QString why;
    const std::optional<QHash<QString, QString>> spooler = start(&why);
    if (!spooler)
        GTEST_SKIP() << "no print spooler could start here: " << why.toStdString();
    const QString out = spooler->value(QStringLiteral("OUT"));
    qputenv("CUPS_SERVER", spooler->value(QStringLiteral("CUPS_SERVER")).toLocal8Bit());
    if (QPrinterInfo::defaultPrinterName() != QLatin1String("PDF"))
        GTEST_SKIP() << "the spooler started, but this test process had already asked another one for its "
                        "printers (run the test in a process of its own, as ctest does); default printer: "
                     << QPrinterInfo::defaultPrinterName().toStdString();
    const QSet<QString> before = pdfFilesIn(out);

    FakeDialogs dialogs;
    std::unique_ptr<frmMain> main = startMain();
    ASSERT_TRUE(main);
    main->findChild<QAction *>(QStringLiteral("mnuFiche"))->trigger();
    auto *sheet = qobject_cast<fdpForm1 *>(main->activeDocument());
    ASSERT_TRUE(sheet);
    sheet->setValue(u"Text3(0)", QStringLiteral("Gauvain"));
    main->findChild<QAction *>(QStringLiteral("mnuFilePrint"))->trigger();
    ASSERT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages[0].text.toStdString();

    // The spooler converts the job and writes it out: wait for a new, complete PDF file.
    // A file is taken once its size has stood still for one round and it reads as a PDF.
    QString printed;
    PdfText pdf;
    QHash<QString, qint64> sizes;
    const QDeadlineTimer deadline(120000);
    while (printed.isEmpty() && !deadline.hasExpired()) {
        QThread::msleep(250);
        QCoreApplication::processEvents();
        for (const QString &file : pdfFilesIn(out) - before) {
            const qint64 size = QFileInfo(file).size();
            if (size > 0 && sizes.value(file, -1) == size) {
                pdf = readPdfText(file);
                if (pdf.error.isEmpty() && !pdf.pages.isEmpty())
                    printed = file;
            }
            sizes.insert(file, size);
        }
    }
    ASSERT_FALSE(printed.isEmpty()) << "no PDF came out of the spooler into " << out.toStdString()
                                    << " within 120 s; its log is in " << folder.path().toStdString() << "/log";
    EXPECT_EQ(pdf.pages.size(), 1);
    EXPECT_NEAR(pdf.pages.value(0).width(), 595.28, 1);
    EXPECT_NEAR(pdf.pages.value(0).height(), 841.89, 1);
    EXPECT_EQ(pdf.find(QStringLiteral("PENDRAGON")).size(), 1);
    EXPECT_EQ(pdf.find(QStringLiteral("Gauvain")).size(), 1);
    QFile::remove(printed);
}
