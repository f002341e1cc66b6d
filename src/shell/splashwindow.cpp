#include "shell/splashwindow.h"

#include "platform/twips.h"
#include "shell/mainwindow.h"
#include "shell/module1.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSvgRenderer>
#include <QPainter>

namespace {

QPixmap picture(const QString &name, QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(QStringLiteral(":/shell/icons/%1.svg").arg(name));
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}

QLabel *transparentLabel(const QString &text, const QFont &font, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setStyleSheet(QStringLiteral("color: #e8c65a; background: transparent;"));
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
    background->setPixmap(picture(QStringLiteral("splash_background"), size()));

    auto *image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setGeometry(Twips::rect(180, 720, 1440, 2100));
    image->setPixmap(picture(QStringLiteral("splash_knight"), image->size()));

    // "Wet Pet" is a display font; a decorative face stands in where it is not installed.
    QFont title;
    title.setFamilies({QStringLiteral("Wet Pet"), QStringLiteral("URW Chancery L"),
                       QStringLiteral("Liberation Serif")});
    title.setStyleHint(QFont::Decorative);
    title.setPointSizeF(36);
    title.setBold(true);
    // The stand-in may be wider than the display font: it shrinks until the title fits.
    const int room = width() - Twips::toPixels(1800 + 240);
    while (title.pointSizeF() > 12 && QFontMetrics(title).horizontalAdvance(QStringLiteral("LE TORVALE")) > room)
        title.setPointSizeF(title.pointSizeF() - 1);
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
