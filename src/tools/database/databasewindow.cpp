/*
 * Builds the database browser from two tables: PageTable gives each tab its frame and navigator,
 * and FieldTable places every control and names the column that fills it. The constructor opens
 * Database::Base, points each Page at one RecordSet, builds the tabs and pages, fills each page
 * from its current record and loads the portrait. Moving a navigator or closing the window first
 * runs writeBack, which writes only the editable text boxes whose text differs from what fill put
 * there, and then fill refreshes the page. Problems met on opening are reported once, after the
 * window shows; a lock or a read permission can be retried through reopen.
 */
#include "tools/database/databasewindow.h"

#include "platform/twips.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/printing.h"
#include "tools/toolwindow.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

using Database::RecordSet;
using ToolWindow::sansSerif;

namespace {

// Point size of the captions, values and navigator, in bold or plain as each control asks.
constexpr double SmallPoints = 6.6;
// Background of the name boxes made by nameBox.
const QColor PaleYellow(0xFF, 0xFF, 0xC0);

// The three tabs, in order: tab caption, frame, frame caption, navigator and its caption.
struct PageRow {
    const char *tab;
    const char *frame;
    const char *frameCaption;
    const char *navigator;
    const char *navigatorCaption;
    QRect navigatorPlace;   // twips, in the frame
    // The column whose value names the record in the message about edits that could not be
    // written.
    const char *nameColumn;
};

// Row i is tab i and pages_[i]: the constructor gives pages 0, 1 and 2 the characters, game
// animals and monsters in that order, and FieldRow.page refers to these rows.
const PageRow PageTable[] = {
    {"Personnages", "person", "PERSONNAGES", "personnag", "Les Personnages", {2280, 3480, 2820, 330}, "NOM a"},
    {"Gibier", "Frame1", "GIBIER", "gibier", "Le gibier", {3840, 3720, 3480, 330}, "Animal"},
    {"Monstres", "monstr", "MONSTRES", "monstres", "Les Monstres", {3840, 3720, 3480, 330}, "Nom"},
};

// How a value is shown: the pale yellow name box, a plain value, a text box, or nothing at all.
enum class Shown { Name, Value, Box, Hidden };

// Every control of the three frames, in twips inside its frame: the column it shows (none for
// Text2, which no column fills), the control, and the caption beside it.
struct FieldRow {
    // Index of the row in PageTable whose frame holds the control.
    int page;
    // Null only for Text2, whose binding then has an empty column: it always shows empty text and
    // stays read-only.
    const char *column;
    const char *name;
    Shown shown;
    QRect place;
    // Null for the hidden "nom" row, which has no caption beside it.
    const char *captionName;
    const char *caption;
    QRect captionPlace;
};

// Frame "PERSONNAGES": the name over the portrait, framed by four lines with the navigator.
// Frame "GIBIER": TAI to CON; Vitesse to Armure; the rest below; "Attaques" on the right.
// Frame "MONSTRES": TAI to APP; Vitesse to Esquive; the rest and two text boxes below; two text
// boxes on the right.
const FieldRow FieldTable[] = {
    {0, "NOM a", "Label71", Shown::Name, {2340, 300, 2700, 315}, "Label68", "Nom", {1560, 330, 660, 255}},
    {0, "nom", "Label69", Shown::Hidden, {2340, 300, 2700, 315}, nullptr, nullptr, {}},

    {1, "Animal", "Label21", Shown::Name, {780, 300, 2760, 315}, "Label1", "NOM", {120, 330, 600, 255}},
    {1, "TAI", "Label22", Shown::Value, {780, 780, 540, 255}, "Label2", "TAI", {120, 780, 600, 255}},
    {1, "DEX", "Label23", Shown::Value, {780, 1065, 540, 255}, "Label3", "DEX", {120, 1065, 600, 255}},
    {1, "FOR", "Label24", Shown::Value, {780, 1350, 540, 255}, "Label4", "FOR", {120, 1350, 600, 255}},
    {1, "CON", "Label25", Shown::Value, {780, 1635, 540, 255}, "Label5", "CON", {120, 1635, 600, 255}},
    {1, "VITESSE", "Label28", Shown::Value, {2760, 780, 780, 255}, "Label8", "Vitesse", {1440, 780, 1260, 255}},
    {1, "DEGATS", "Label29", Shown::Value, {2760, 1065, 780, 255}, "Label9", "Dégâts", {1440, 1065, 1260, 255}},
    {1, "GUERISON", "Label30", Shown::Value, {2760, 1350, 780, 255}, "Label10", "Guérison", {1440, 1350, 1260, 255}},
    {1, "POINTS DE VIE", "Label31", Shown::Value, {2760, 1635, 780, 255}, "Label11", "Points de Vie", {1440, 1635, 1260, 255}},
    {1, "INCONSCIENCE", "Label32", Shown::Value, {2760, 1920, 780, 255}, "Label12", "Inconscience", {1440, 1920, 1260, 255}},
    {1, "ARMURE", "Label33", Shown::Value, {2760, 2205, 780, 255}, "Label13", "Armure", {1440, 2205, 1260, 255}},
    {1, "BLESSURES GRAVES", "Label26", Shown::Value, {2220, 2640, 1320, 255}, "Label6", "Blessure Grave", {120, 2640, 2040, 255}},
    {1, "CHUTE", "Label27", Shown::Value, {2220, 2925, 1320, 255}, "Label7", "Chute", {120, 2925, 2040, 255}},
    {1, "ESQUIVE", "Label17", Shown::Value, {2220, 3210, 1320, 255}, "Label15", "Esquive", {120, 3210, 2040, 255}},
    {1, "MODIF VALEUREUX", "Label18", Shown::Value, {2220, 3495, 1320, 255}, "Label16", "Modificateur en valeureux", {120, 3495, 2040, 255}},
    {1, "GLOIRE POUR TUER", "Label20", Shown::Value, {2220, 3780, 1320, 255}, "Label19", "Gloire pour tuer", {120, 3780, 2040, 255}},
    {1, "ATTAQUES", "Text14", Shown::Box, {3840, 555, 3480, 2970}, "Label14", "Attaques", {3840, 300, 1500, 255}},

    {2, "Nom", "Label59", Shown::Name, {780, 300, 2760, 315}, "Label34", "Nom", {120, 330, 600, 255}},
    {2, "tai", "Label41", Shown::Value, {780, 720, 540, 255}, "Label35", "TAI", {120, 720, 600, 255}},
    {2, "dex", "Label42", Shown::Value, {780, 1005, 540, 255}, "Label36", "DEX", {120, 1005, 600, 255}},
    {2, "for", "Label43", Shown::Value, {780, 1290, 540, 255}, "Label37", "FOR", {120, 1290, 600, 255}},
    {2, "con", "Label44", Shown::Value, {780, 1575, 540, 255}, "Label38", "CON", {120, 1575, 600, 255}},
    {2, "app", "Label63", Shown::Value, {780, 1860, 540, 255}, "Label62", "APP", {120, 1860, 600, 255}},
    {2, "vitesse", "Label48", Shown::Value, {2760, 720, 900, 255}, "Label47", "Vitesse", {1440, 720, 1260, 255}},
    {2, "degats", "Label50", Shown::Value, {2760, 1005, 900, 255}, "Label49", "Dégâts", {1440, 1005, 1260, 255}},
    {2, "guerison", "Label52", Shown::Value, {2760, 1290, 900, 255}, "Label51", "Guérison", {1440, 1290, 1260, 255}},
    {2, "pdev", "Label54", Shown::Value, {2760, 1575, 900, 255}, "Label53", "Points de Vie", {1440, 1575, 1260, 255}},
    {2, "inconscience", "Label56", Shown::Value, {2760, 1860, 900, 255}, "Label55", "Inconscience", {1440, 1860, 1260, 255}},
    {2, "armure", "Label61", Shown::Value, {2760, 2145, 900, 255}, "Label60", "Armure", {1440, 2145, 1260, 255}},
    {2, "esquive", "Label58", Shown::Value, {2760, 2430, 900, 255}, "Label57", "Esquive", {1440, 2430, 1260, 255}},
    {2, "blessure grave", "Label45", Shown::Value, {1200, 2760, 480, 255}, "Label39", "Blessure Grave", {120, 2760, 1080, 255}},
    {2, "chute", "Label46", Shown::Value, {2340, 2760, 480, 255}, "Label40", "Chute", {1740, 2760, 600, 255}},
    {2, "modificateur en valeur", "Label73", Shown::Value, {2220, 3045, 780, 255}, "Label72", "Modificateur en valeureux", {120, 3045, 2040, 255}},
    {2, "traits significa", "Text1", Shown::Box, {120, 3585, 1800, 570}, "Label64", "Traits significatifs", {120, 3330, 1800, 255}},
    {2, nullptr, "Text2", Shown::Box, {1980, 3585, 1740, 570}, "Label65", "Passions Significatifs", {1980, 3330, 1740, 255}},
    {2, "competences", "Text3", Shown::Box, {3840, 555, 3480, 1260}, "Label66", "Compétences significatives", {3840, 300, 2400, 255}},
    {2, "attaque", "Text4", Shown::Box, {3840, 2145, 3480, 1440}, "Label67", "Attaques", {3840, 1890, 1500, 255}},
};

// The window, in twips: the tab strip and the panel under its tabs, the frames over the panel,
// the two buttons at the bottom right.
constexpr QRect TabsPlace{120, 120, 7620, 330};
// FramePlace lies inside PanelPlace, and all three frames share it; showPage keeps only one
// visible.
constexpr QRect PanelPlace{120, 420, 7620, 4380};
constexpr QRect FramePlace{200, 480, 7460, 4260};
// The portrait's place when no picture is shown; a loaded picture resizes the label from this top
// left corner.
constexpr QRect PicturePlace{2376, 720, 2628, 2640};

// Every place in the tables is in twips; this turns it into a pixel rectangle through Twips::rect.
QRect twips(const QRect &r)
{
    return Twips::rect(r.x(), r.y(), r.width(), r.height());
}

// Makes a named label at a twip place, in SmallPoints, bold when asked; the caller keeps it only
// when it needs it.
QLabel *label(const char *name, const QString &text, QWidget *parent, const QRect &place, bool bold)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromUtf8(name));
    l->setGeometry(twips(place));
    l->setFont(sansSerif(SmallPoints, bold));
    return l;
}

QLabel *nameBox(const char *name, QWidget *parent, const QRect &place)
{
    QLabel *box = label(name, {}, parent, place, true);
    box->setFrameStyle(QFrame::Box | QFrame::Plain);
    // Without an automatically filled background the Window colour set below would not be painted.
    box->setAutoFillBackground(true);
    QPalette yellow = box->palette();
    yellow.setColor(QPalette::Window, PaleYellow);
    box->setPalette(yellow);
    // Keeps the name off the left edge of the box frame.
    box->setIndent(3);
    return box;
}

QPlainTextEdit *textBox(const char *name, QWidget *parent, const QRect &place)
{
    auto *box = new QPlainTextEdit(parent);
    box->setObjectName(QString::fromUtf8(name));
    box->setGeometry(twips(place));
    box->setFont(sansSerif(8));
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves to the next control rather than typing a tab character into the text.
    box->setTabChangesFocus(true);
    return box;
}

QFrame *line(const char *name, QWidget *parent, QPoint from, QPoint to)
{
    auto *l = new QFrame(parent);
    l->setObjectName(QString::fromUtf8(name));
    // Points on one row make a horizontal line; otherwise the line is vertical, so callers give
    // points that share x or y.
    const bool across = from.y() == to.y();
    l->setFrameStyle((across ? QFrame::HLine : QFrame::VLine) | QFrame::Plain);
    const QRect r = twips(QRect(from, to));
    // The line is one pixel thick along the length between the two points, e.g. Line1 runs from x
    // 2220 to 5160 twips at y 240.
    l->setGeometry(across ? QRect(r.left(), r.top(), r.width(), 1) : QRect(r.left(), r.top(), 1, r.height()));
    return l;
}

// What the database holds, as a text box shows it, and back.
QString toBox(QString value)
{
    // The file keeps CRLF line ends and the text box works with LF; fromBox turns each LF back
    // into CRLF, so "a\r\nb" goes in as "a\nb" and comes back as "a\r\nb".
    return value.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

QString fromBox(QString text)
{
    return text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

}  // namespace

// --- RecordNavigator ---

RecordNavigator::RecordNavigator(const QString &name, const QString &caption, QWidget *parent) : QWidget(parent)
{
    setObjectName(name);
    auto *row = new QHBoxLayout(this);
    // With no margins or spacing the four arrows sit flush against the caption.
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const auto arrow = [&](const char *buttonName, const QString &text, RecordSet::Move move) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(buttonName));
        b->setText(text);
        b->setAutoRaise(false);
        b->setFont(sansSerif(SmallPoints, true));
        // Fixed width, but each arrow grows to the height the navigator is given.
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        // Each button captures its own Move by value and passes it out through moveAsked; the
        // navigator itself never touches a record.
        connect(b, &QToolButton::clicked, this, [this, move] { emit moveAsked(move); });
        row->addWidget(b);
    };
    arrow("First", QStringLiteral("|◀"), RecordSet::Move::First);
    arrow("Previous", QStringLiteral("◀"), RecordSet::Move::Previous);
    auto *text = new QLabel(caption, this);
    text->setObjectName(QStringLiteral("Caption"));
    text->setFont(sansSerif(SmallPoints));
    text->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    text->setIndent(3);
    // Stretch 1 gives the caption all the width left between the arrows.
    row->addWidget(text, 1);
    arrow("Next", QStringLiteral("▶"), RecordSet::Move::Next);
    arrow("Last", QStringLiteral("▶|"), RecordSet::Move::Last);
}

// --- frmBasedonnee ---

frmBasedonnee::frmBasedonnee(QWidget *owner, const QString &databasePath)
    : QDialog(owner, ToolWindow::FixedDialog), databasePath_(databasePath),
      base_(std::make_unique<Database::Base>(databasePath))
{
    setObjectName(QStringLiteral("frmBasedonnee"));
    setWindowTitle(QStringLiteral("Base de donnée"));
    setFixedSize(Twips::size(7872, 5448));

    // Records must be set before buildPage, which enables each navigator only when its table is
    // open.
    pages_[0].records = &base_->personnages();
    pages_[1].records = &base_->gibier();
    pages_[2].records = &base_->monstres();
    buildTabs();
    for (int i = 0; i < int(pages_.size()); ++i)
        buildPage(i);

    auto *print = ToolWindow::button("Command1", QStringLiteral("Imprimer"), this, twips({5160, 4920, 1200, 375}));
    auto *close = ToolWindow::button("fermer", QStringLiteral("&Fermer"), this, twips({6480, 4920, 1200, 375}));
    connect(print, &QPushButton::clicked, this, &frmBasedonnee::imprimer);
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    // Filled only after every page is built, since fill of page 0 uses Label69 and Picture1 made
    // by buildPage(0).
    for (Page &page : pages_)
        fill(page);
    // Called here as well because fill reloads the portrait only when Label69's text changes, and
    // an empty first name would leave Picture1 without the blank picture.
    ChargerPortrait();
    // Hides frames 1 and 2, which would otherwise lie over frame 0.
    showPage(0);

    ToolWindow::centreOnOwner(this, owner);
}

frmBasedonnee::~frmBasedonnee() = default;

void frmBasedonnee::reopen()
{
    // Cleared first so no page points into the RecordSets that the reset below destroys.
    for (Page &page : pages_)
        page.records = nullptr;
    base_.reset();   // its connection goes before the next one opens the file
    base_ = std::make_unique<Database::Base>(databasePath_);
    pages_[0].records = &base_->personnages();
    pages_[1].records = &base_->gibier();
    pages_[2].records = &base_->monstres();
    for (Page &page : pages_) {
        // The new file may open a table that was closed before, or close one that was open.
        page.navigator->setEnabled(page.records->isOpen());
        fill(page);
    }
    ChargerPortrait();
}

int frmBasedonnee::Afficher(QWidget *owner)
{
    // The window lives on the stack for the length of the modal run, whose result is returned.
    frmBasedonnee window(owner);
    return dialogs().runModal(&window);
}

void frmBasedonnee::buildTabs()
{
    TabStrip1 = new QTabBar(this);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    TabStrip1->setGeometry(twips(TabsPlace));
    // The tab strip draws no base line; the raised panel made below sits under the tabs.
    TabStrip1->setDrawBase(false);
    TabStrip1->setExpanding(false);
    for (const PageRow &row : PageTable)
        TabStrip1->addTab(QString::fromUtf8(row.tab));
    // Tab index equals page index, so the tab's index goes straight to showPage.
    connect(TabStrip1, &QTabBar::currentChanged, this, &frmBasedonnee::showPage);

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("TabStrip1Panel"));
    panel->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    panel->setGeometry(twips(PanelPlace));
}

void frmBasedonnee::buildPage(int index)
{
    const PageRow &row = PageTable[index];
    // Bindings are appended in FieldTable order, and each one holds either a label or a text box,
    // never both.
    Page &page = pages_[size_t(index)];
    page.nameColumn = QString::fromUtf8(row.nameColumn);
    page.frame = new QGroupBox(QString::fromUtf8(row.frameCaption), this);
    page.frame->setObjectName(QString::fromUtf8(row.frame));
    page.frame->setGeometry(twips(FramePlace));
    page.frame->setFont(sansSerif(SmallPoints, true));

    for (const FieldRow &field : FieldTable) {
        if (field.page != index)
            continue;
        Binding binding;
        // An empty column makes fill show empty text and keeps a box read-only.
        binding.column = field.column ? QString::fromUtf8(field.column) : QString();
        switch (field.shown) {
        case Shown::Name:
            binding.label = nameBox(field.name, page.frame, field.place);
            break;
        case Shown::Value:
            binding.label = label(field.name, {}, page.frame, field.place, true);
            break;
        case Shown::Hidden:
            // Label69 holds the "nom" column out of sight; its text is the portrait name read by
            // ChargerPortrait.
            binding.label = label(field.name, {}, page.frame, field.place, false);
            binding.label->hide();
            break;
        case Shown::Box:
            binding.box = textBox(field.name, page.frame, field.place);
            break;
        }
        // Captions are static text and are not kept in the bindings.
        if (field.captionName)
            label(field.captionName, QString::fromUtf8(field.caption), page.frame, field.captionPlace, false);
        page.bindings.append(binding);
    }

    page.navigator = new RecordNavigator(QString::fromUtf8(row.navigator), QString::fromUtf8(row.navigatorCaption),
                                         page.frame);
    page.navigator->setGeometry(twips(row.navigatorPlace));
    page.navigator->setEnabled(page.records->isOpen());
    // The lambda captures the index and looks the page up when clicked; pages_ is a member array,
    // so the page stays where it is.
    connect(page.navigator, &RecordNavigator::moveAsked, this,
            [this, index](RecordSet::Move move) { navigate(pages_[size_t(index)], move); });

    if (index == 0) {
        // Found by object name among the frame's children, after its binding was made above.
        Label69 = page.frame->findChild<QLabel *>(QStringLiteral("Label69"));
        Picture1 = new QLabel(page.frame);
        Picture1->setObjectName(QStringLiteral("Picture1"));
        Picture1->setGeometry(twips(PicturePlace));
        Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // The name box, the portrait and the navigator, framed.
        line("Line1", page.frame, {2220, 240}, {5160, 240});
        // The four lines frame the area from x 2220 to 5160 and y 240 to 3900 twips, which holds
        // the name box, the portrait and the navigator.
        line("Line2", page.frame, {2220, 3900}, {5160, 3900});
        line("Line3", page.frame, {2220, 240}, {2220, 3900});
        line("Line4", page.frame, {5160, 240}, {5160, 3900});
    }
}

void frmBasedonnee::showPage(int index)
{
    // Frames share one place, so exactly the frame of the chosen tab is visible.
    for (int i = 0; i < int(pages_.size()); ++i)
        pages_[size_t(i)].frame->setVisible(i == index);
}

void frmBasedonnee::navigate(Page &page, RecordSet::Move move)
{
    // Edits belong to the record being left, so they are written first; when they fail and the
    // user keeps them, the record does not change.
    if (!writeBack(page))
        return;
    page.records->move(move);
    // A move that failed leaves its reason in error(); the page is filled anyway, showing the
    // record the set is on.
    if (!page.records->error().isEmpty())
        dialogs().message(this, QStringLiteral("La fiche demandée n'a pas pu être lue.\r\n") + page.records->error(),
                          {}, Dialogs::Icon::Warning, Dialogs::Buttons::Ok, Dialogs::Answer::Ok);
    fill(page);
}

void frmBasedonnee::fill(Page &page)
{
    // Remembered so the portrait is reloaded only when the name actually changes.
    const QString portraitBefore = Label69 ? Label69->text() : QString();
    for (Binding &binding : page.bindings) {
        const QString value = binding.column.isEmpty() ? QString() : page.records->value(binding.column);
        if (binding.label) {
            binding.label->setText(value);
            continue;
        }
        binding.box->setPlainText(toBox(value));
        // Kept as the box gives it back, so that only the user's own changes count as edits.
        binding.shown = binding.box->toPlainText();
        // Read-only when the box has no column, the table has no record, or the file lacks the
        // column, which RecordSet never writes.
        binding.box->setReadOnly(binding.column.isEmpty() || !page.records->hasRecord()
                                 || !page.records->hasColumn(binding.column));
    }
    // Only page 0 carries a portrait.
    if (&page == &pages_[0] && Label69 && Label69->text() != portraitBefore)
        ChargerPortrait();
}

void frmBasedonnee::ChargerPortrait()
{
    const QImage portrait = Database::loadPortrait(Label69->text());
    // loadPortrait already falls back to the blank picture, so a null image means neither could be
    // loaded; the label is emptied and returned to its default place after a picture may have
    // resized it.
    if (portrait.isNull()) {
        Picture1->clear();
        Picture1->setGeometry(twips(PicturePlace));
        return;
    }
    // The box takes the size of its picture.
    Picture1->setPixmap(QPixmap::fromImage(portrait));
    Picture1->resize(portrait.size());
}

bool frmBasedonnee::writeBack(Page &page)
{
    // Keyed by column: each editable box whose text differs from shown gives one value, with its
    // line ends turned back to CRLF.
    QHash<QString, QString> edits;
    for (const Binding &binding : std::as_const(page.bindings))
        if (binding.box && !binding.box->isReadOnly() && binding.box->toPlainText() != binding.shown)
            edits.insert(binding.column, fromBox(binding.box->toPlainText()));
    // Nothing edited: the file is not touched and the caller may go on.
    if (edits.isEmpty())
        return true;

    // On success every box's shown text is updated, so the same text is not counted as an edit
    // again.
    if (page.records->write(edits)) {
        for (Binding &binding : page.bindings)
            if (binding.box)
                binding.shown = binding.box->toPlainText();
        return true;
    }
    // The record is named from nameColumn of the current record; the default answer is No, which
    // keeps the edits.
    const Dialogs::Answer answer = dialogs().message(
        this,
        QStringLiteral("Les modifications de « %1 » n'ont pas pu être enregistrées dans la base de données.\r\n%2"
                       "\r\n\r\nAbandonner ces modifications ?")
            .arg(page.records->value(page.nameColumn), page.records->error()),
        {}, Dialogs::Icon::Warning, Dialogs::Buttons::YesNo, Dialogs::Answer::No);
    // Keeping the edits returns false, so the caller neither moves nor closes.
    if (answer != Dialogs::Answer::Yes)
        return false;
    // Giving them up puts back the text last filled in, and the caller goes on.
    for (Binding &binding : page.bindings)
        if (binding.box)
            binding.box->setPlainText(binding.shown);
    return true;
}

bool frmBasedonnee::saveEdits()
{
    // Stops at the first page whose failed edits the user keeps; later pages are not written.
    for (Page &page : pages_)
        if (!writeBack(page))
            return false;
    return true;
}

void frmBasedonnee::done(int result)
{
    // Closing writes back what was edited; an edit that could not be written keeps the window
    // open unless the user gives it up.
    if (!saveEdits())
        return;
    QDialog::done(result);
}

QStringList frmBasedonnee::problems() const
{
    return base_->problems();
}

void frmBasedonnee::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // reported_ makes the report happen at most once for this window.
    if (!reported_ && !base_->problems().isEmpty()) {
        reported_ = true;
        // Once the window stands, so that the message shows over it.
        QTimer::singleShot(0, this, &frmBasedonnee::reportProblems);
    }
}

void frmBasedonnee::reportProblems()
{
    // A file locked by another program, or that this user may not read: said, and tried again
    // as often as the user asks. Given up, the browser closes: it has nothing to show.
    while (base_->worthRetrying()) {
        const Dialogs::Answer answer = dialogs().message(
            this,
            QStringLiteral("La base de données ne peut pas être lue pour l'instant.\r\n")
                + base_->problems().join(QStringLiteral("\r\n"))
                + QStringLiteral("\r\n\r\nRéessayez une fois le fichier libéré par l'autre programme, ou lisible."),
            {}, Dialogs::Icon::Warning, Dialogs::Buttons::RetryCancel, Dialogs::Answer::Retry);
        if (answer != Dialogs::Answer::Retry) {
            // Rejecting goes through done, which runs saveEdits before the window closes.
            reject();
            return;
        }
        reopen();
    }
    // Problems left after the loop cannot be retried; they are told once, and the tables that did
    // open stay browsable.
    if (base_->problems().isEmpty())
        return;
    dialogs().message(this,
                      QStringLiteral("Une partie de la base de données ne peut pas être affichée.\r\n")
                          + base_->problems().join(QStringLiteral("\r\n")),
                      {}, Dialogs::Icon::Warning, Dialogs::Buttons::Ok, Dialogs::Answer::Ok);
}

void frmBasedonnee::imprimer()
{
    std::unique_ptr<PrinterSurface> printer = choosePrinter(this);
    // Nothing is printed when no printer is given.
    if (!printer)
        return;
    // The window's pixel size goes to twips by perPixel and to inches at 1440 twips per inch, e.g.
    // 525 pixels at 15 twips each is 7875 twips, about 5.47 inches.
    const QSizeF inches(width() * Twips::perPixel() / 1440.0, height() * Twips::perPixel() / 1440.0);
    // grab renders the dialog as it stands into an image.
    Database::printWindowImage(*printer, grab().toImage(), inches);
    // printWindowImage leaves the document open, so it is ended here and a failure shown with the
    // printer's reason.
    if (!printer->endDocument())
        dialogs().message(this, QStringLiteral("Erreur d'imprimante.\r\n") + printer->error(), {},
                          Dialogs::Icon::Critical, Dialogs::Buttons::Ok, Dialogs::Answer::Ok);
}
