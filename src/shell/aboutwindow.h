#pragma once

#include <QDialog>
#include <QUrl>

#include <functional>

// "À propos de Torvale": the program's name and version, its authors, and a link to its web site
// (Label6) that opens in the system's web browser.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget *owner = nullptr);

    // Opens the about box, modal over `owner`, and returns when it closes.
    static int Afficher(QWidget *owner);

    static const QString WebSite;

    // The web browser: opens the address and says whether it could. By default the system's.
    std::function<bool(const QUrl &)> Explorer;

    // The click on the web-site label: a browser that cannot show the site is reported.
    void OuvrirSite();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
