#include "shell/application.h"

#include "shell/mainwindow.h"
#include "shell/module1.h"
#include "shell/recovery.h"

#include <QApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace Application {

namespace {

// Texts of Qt's file and print dialogs that its French translation lacks.
class MissingFrenchTexts final : public QTranslator {
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char *context, const char *source, const char *, int) const override
    {
        static const QHash<QByteArray, QString> texts = {
            {"QAbstractFileIconProvider|Drive", QStringLiteral("Lecteur")},
            {"QAbstractFileIconProvider|File Folder", QStringLiteral("Dossier")},
            {"QAbstractFileIconProvider|Folder", QStringLiteral("Dossier")},
            {"QAbstractFileIconProvider|Alias", QStringLiteral("Alias")},
            {"QAbstractFileIconProvider|Shortcut", QStringLiteral("Raccourci")},
            {"QAbstractFileIconProvider|Unknown", QStringLiteral("Inconnu")},
            {"QPrintPropertiesDialog|Printer Properties", QStringLiteral("Propriétés de l'imprimante")},
            {"QPrintPropertiesWidget|Advanced", QStringLiteral("Avancé")},
        };
        return texts.value(QByteArray(context) + '|' + QByteArray(source));
    }
};

}  // namespace

bool installFrenchTranslation(QApplication &app)
{
    // One translator for the life of the application; loading again replaces nothing.
    static QTranslator *translator = nullptr;
    if (translator)
        return true;
    auto *loaded = new QTranslator(&app);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // qtbase_fr holds the texts of Qt's widgets, dialogs and print support.
    if (!loaded->load(QStringLiteral("qtbase_fr"), folder)
        && !loaded->load(QStringLiteral("qtbase_fr"), QCoreApplication::applicationDirPath()
                                                         + QStringLiteral("/translations"))) {
        delete loaded;
        return false;
    }
    QApplication::installTranslator(loaded);
    // Installed last, asked first: it answers only for the texts Qt's translation lacks.
    QApplication::installTranslator(new MissingFrenchTexts(&app));
    translator = loaded;
    return true;
}

frmMain *start(QApplication &app)
{
    QApplication::setApplicationName(QStringLiteral("Torvale"));
    // The desktop entry the windows belong to (torvale.desktop).
    QGuiApplication::setDesktopFileName(QStringLiteral("torvale"));
    // The interface is French whatever the system's language: Qt's own texts and its number and
    // date formats follow.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    installFrenchTranslation(app);

    frmMain *main = Module1::Demarrer();
    if (!main)
        return nullptr;   // another copy runs: it was said, and the files given are left to the user
    // Documents left changed by a crash are offered first.
    Recovery::offerAtStart(main);
    // Files given on the command line (the desktop's "Open with"): sheets and scenarios.
    main->ouvrirFichiers(app.arguments().mid(1));
    return main;
}

}  // namespace Application
