#include "shell/splashwindow.h"

#include "platform/twips.h"
#include "shell/mainwindow.h"
#include "shell/module1.h"
#include "shell/pictures.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <cmath>

namespace {

QLabel *transparentLabel(const QString &text, const QFont &font, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    QPalette gold = label->palette();
    gold.setColor(QPalette::WindowText, QColor(0xe8, 0xc6, 0x5a));
    label->setPalette(gold);   // drawn over the picture: a label fills no background
    label->adjustSize();
    return label;
}

}  // namespace

frmSplash::frmSplash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setFixedSize(Twips::size(5304, 3480));

    auto *background = new QLabel(this);
    background->setObjectName(QStringLiteral("Background"));
    background->setGeometry(rect());
    background->setScaledContents(true);   // on a screen of another density
    background->setPixmap(picture(QStringLiteral("splash_background")));

    auto *image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setGeometry(Twips::rect(180, 720, 1440, 2100));
    image->setScaledContents(true);
    image->setPixmap(picture(QStringLiteral("splash_knight")));

    // "Wet Pet" is a display font; a decorative face stands in where it is not installed.
    // Only the families installed are named: a missing one sends the font matching looking for
    // fallbacks, a large share of the time before the splash's first frame.
    const QStringList faces{QStringLiteral("Wet Pet"), QStringLiteral("URW Chancery L"),
                            QStringLiteral("Liberation Serif")};
    // Looked for in the list of families rather than through hasFamily, which also runs each
    // name through fontconfig's substitution rules.
    const QStringList families = QFontDatabase::families();
    QStringList installed;
    for (const QString &face : faces)
        if (families.contains(face, Qt::CaseInsensitive))
            installed << face;
    QFont title;
    title.setFamilies(installed.isEmpty() ? faces : installed);
    title.setStyleHint(QFont::Decorative);
    title.setPointSizeF(36);
    title.setBold(true);
    // The stand-in may be wider than the display font: it shrinks in one step to fit the room.
    const int room = width() - Twips::toPixels(1800 + 240);
    const int wide = QFontMetrics(title).horizontalAdvance(QStringLiteral("LE TORVALE"));
    if (wide > room)
        title.setPointSizeF(std::floor(title.pointSizeF() * room / wide));
    QLabel *label1 = transparentLabel(QStringLiteral("LE TORVALE"), title, this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->move(Twips::point(1800, 900));

    QFont version(QStringLiteral("MS Sans Serif"));
    version.setPointSizeF(19.2);
    version.setBold(true);
    QLabel *label2 = transparentLabel(QStringLiteral("Version 0.2"), version, this);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->move(Twips::point(2400, 2280));

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmSplash::Load(frmMain &main)
{
    Module1::RemplirTailles(main.Combo1);
    Module1::RemplirPolices(main.Combo2);
}
