/*
 * Runs the encounter generator's two dialogs. rencontre shows the known encounters from the list
 * file through an EncounterList model, with commands that add, change or delete entries; each of
 * these takes a snapshot, changes the model, then saves the whole list and puts the snapshot back
 * if the save fails. Checked entries can be copied by hand into a second list of chosen
 * encounters, or that list can be refilled by a random draw of the typed count, whose arrows are
 * an UpDown bounded by the number of known entries. tableRencontres shows the table composed from
 * the chosen list, which can be edited, copied or printed.
 */
#include "tools/encounters/encounterswindow.h"

#include "platform/numbers.h"
#include "platform/textfile.h"
#include "platform/twips.h"
#include "platform/ui/dialogs.h"
#include "tools/encounters/encounters.h"
#include "tools/winter/winterwindow.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The windows' inside sizes in twips: their outer sizes (6852 × 4764 and 4848 × 4740) less a
// single border and the caption.
constexpr int EncounterWidth = 6732;
constexpr int EncounterHeight = 4344;
constexpr int TableWidth = 4728;
constexpr int TableHeight = 4320;

// Every button and label takes the 6.6-point font; only the table's text takes 10.8 points.
constexpr double SmallPoints = 6.6;
constexpr double TablePoints = 10.8;
const QString SmallFont = QStringLiteral("MS Sans Serif");

// A title bar and close button only; each constructor's setFixedSize keeps the size fixed.
constexpr Qt::WindowFlags FixedDialog = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint |
                                        Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                        Qt::WindowCloseButtonHint;

// The title of both confirmation questions: deleting known entries and removing a chosen one.
const QString DeleteTitle = QStringLiteral("Suppression d'une rencontre");
// The title of the input boxes of "Ajouter" and "Modifier".
const QString EntryTitle = QStringLiteral("Rencontre");

// Names the widget and places it in twips, returning it with its own type so calls can chain on
// it.
template <typename W>
W *place(W *w, const char *name, int x, int y, int width, int height)
{
    w->setObjectName(QString::fromUtf8(name));
    w->setGeometry(Twips::rect(x, y, width, height));
    return w;
}

QFont smallFont(bool underline = false)
{
    QFont f(SmallFont);
    f.setPointSizeF(SmallPoints);
    f.setUnderline(underline);
    return f;
}

QPushButton *button(QWidget *parent, const char *name, const char *caption, int x, int y,
                    int width, int height)
{
    auto *b = place(new QPushButton(QString::fromUtf8(caption), parent), name, x, y, width, height);
    b->setFont(smallFont());
    // Not auto-default, so no button becomes the default one that Enter presses when it has focus.
    b->setAutoDefault(false);
    return b;
}

QLabel *label(QWidget *parent, const char *name, const char *text, int x, int y, int width,
              int height, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *l = place(new QLabel(QString::fromUtf8(text), parent), name, x, y, width, height);
    l->setFont(smallFont());
    l->setAlignment(alignment);
    return l;
}

// A rectangle that only frames a group of controls; made before them, so it lies beneath.
void shape(QWidget *parent, const char *name, int x, int y, int width, int height)
{
    auto *f = place(new QFrame(parent), name, x, y, width, height);
    f->setFrameShape(QFrame::Box);
    // Mouse events pass through the frame to whatever lies under it.
    f->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void centreOnScreen(QWidget *window)
{
    // Aligns the centre of the window's inner rectangle with the centre of the screen's available
    // area; without a screen the window stays where it is.
    if (const QScreen *screen = window->screen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

}  // namespace

namespace Encounters {

UpDown::UpDown(QLineEdit *buddy, QWidget *parent) : QWidget(parent), buddy_(buddy)
{
    // Two arrow buttons, stacked in a vertical layout without margins or spacing, each take half
    // the widget's height.
    up_ = new QToolButton(this);
    up_->setObjectName(QStringLiteral("up"));
    up_->setArrowType(Qt::UpArrow);
    down_ = new QToolButton(this);
    down_->setObjectName(QStringLiteral("down"));
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton *b : {up_, down_}) {
        // Auto-repeat steps again while an arrow is held down; NoFocus leaves the keyboard focus
        // in the buddy text box.
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(up_);
    layout->addWidget(down_);
    connect(up_, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(down_, &QToolButton::clicked, this, [this] { stepBy(-1); });
}

void UpDown::setRange(int minimum, int maximum)
{
    minimum_ = minimum;
    // A maximum below the minimum is raised to it, so the range is never empty: setRange(1, 0)
    // gives 1 to 1.
    maximum_ = std::max(minimum, maximum);
}

void UpDown::stepBy(int steps)
{
    // The number typed, made whole, stepped, then brought within bounds: an arrow takes a
    // number typed out of bounds back to the nearest bound.
    const double typed = Numbers::roundHalfEven(Numbers::leadingNumber(buddy_->text()));
    // For example, with a range of 1 to 12, "40" and the up arrow give 41, clamped to 12; the down
    // arrow gives 39, also clamped to 12.
    const double stepped = std::clamp(typed + steps, double(minimum_), double(maximum_));
    buddy_->setText(QString::number(int(stepped)));
}

}  // namespace Encounters

// ---------------------------------------------------------------------------------------------

rencontre::rencontre(QWidget *parent) : QDialog(parent, FixedDialog), known_(new EncounterList(this))
{
    // The model is parented to the dialog. The controls are built before the list is loaded,
    // because ChargerRencontres calls boundCount, which uses upDown_.
    setObjectName(QStringLiteral("rencontre"));
    setWindowTitle(QStringLiteral("Générateur de Rencontres"));
    setFixedSize(Twips::size(EncounterWidth, EncounterHeight));
    buildControls();
    centreOnScreen(this);
    ChargerRencontres();
}

// The dialog lives on the stack for the time of exec(); "Fermer" rejects it, so that is the usual
// result.
int rencontre::Afficher(QWidget *owner)
{
    rencontre window(owner);
    return window.exec();
}

void rencontre::buildControls()
{
    // Frame1 fills the window above "Fermer"; everything else is placed inside it.
    auto *frame = place(new QGroupBox(this), "Frame1", 60, 0, 6612, 3840);

    // Known encounters, with the three commands that change the file.
    label(frame, "Label2", "Base de données", 120, 180, 2340, 240);
    // The view shows the model directly; NoEditTriggers keeps the texts from being edited in
    // place, while the check boxes still work through the model's checkable flag and setData.
    donnees_ = place(new QListView(frame), "données", 120, 420, 2340, 2700);
    donnees_->setModel(known_);
    donnees_->setUniformItemSizes(true);
    donnees_->setSelectionMode(QAbstractItemView::SingleSelection);
    donnees_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    shape(frame, "Shape3", 120, 3180, 2340, 540);
    // "Ajouter", "Modifier" and "Supprimer" each save the list file right after changing it.
    connect(button(frame, "Command6", "Ajouter", 150, 3240, 750, 420), &QPushButton::clicked,
            this, &rencontre::Command6Clicked);
    connect(button(frame, "Command7", "Modifier", 915, 3240, 750, 420), &QPushButton::clicked,
            this, &rencontre::Command7Clicked);
    connect(button(frame, "Command8", "Supprimer", 1680, 3240, 750, 420), &QPushButton::clicked,
            this, &rencontre::Command8Clicked);

    // Moving entries by hand between the lists.
    shape(frame, "Shape1", 2580, 420, 1440, 1020);
    connect(button(frame, "Command3", "Ajouter >>", 2700, 540, 1200, 360), &QPushButton::clicked,
            this, &rencontre::Command3Clicked);
    connect(button(frame, "Command5", "Supprimer", 2700, 960, 1200, 360), &QPushButton::clicked,
            this, &rencontre::Command5Clicked);

    // The random table: how many encounters, and the button that draws them.
    shape(frame, "Shape4", 2580, 1560, 1440, 2160);
    label(frame, "Label4", "Table aléatoire", 2640, 1620, 1320, 240, Qt::AlignCenter)
        ->setFont(smallFont(true));
    label(frame, "Label5", "nombre de ", 2640, 1920, 1320, 200, Qt::AlignCenter);
    label(frame, "Label6", "rencontres", 2640, 2120, 1320, 200, Qt::AlignCenter);
    // The wanted count starts at 1, in bold on the palette's Light colour.
    count_ = place(new QLineEdit(QStringLiteral("1"), frame), "Text1", 2940, 2400, 600, 360);
    count_->setAlignment(Qt::AlignCenter);
    QFont bold = count_->font();
    bold.setBold(true);
    count_->setFont(bold);
    QPalette highlight = count_->palette();
    highlight.setColor(QPalette::Base, highlight.color(QPalette::Light));
    count_->setPalette(highlight);
    // The arrows write into count_, within the range that boundCount sets.
    upDown_ = place(new Encounters::UpDown(count_, frame), "UpDown1", 3540, 2400, 240, 360);
    connect(button(frame, "Command4", "Générer", 2700, 3120, 1200, 420), &QPushButton::clicked,
            this, &rencontre::Command4Clicked);

    // The chosen encounters and the table made of them.
    label(frame, "Label3", "Table de rencontres", 4140, 180, 2340, 240);
    // The chosen encounters are plain items rather than a model, and they are never saved.
    rencontres_ = place(new QListWidget(frame), "rencontres", 4140, 420, 2340, 2700);
    rencontres_->setUniformItemSizes(true);
    rencontres_->setSelectionMode(QAbstractItemView::SingleSelection);
    shape(frame, "Shape2", 4140, 3180, 2340, 540);
    connect(button(frame, "Command1", "Voir Table", 5340, 3240, 1080, 420),
            &QPushButton::clicked, this, &rencontre::Command1Clicked);

    // "Fermer" rejects the dialog, so Afficher returns QDialog::Rejected.
    connect(button(this, "quit", "Fermer", 5520, 3900, 1140, 360), &QPushButton::clicked, this,
            &QDialog::reject);
}

void rencontre::boundCount()
{
    // The arrows reach the number of known entries, duplicates included, and at least 1 even when
    // the list is empty; checkCount is what limits a draw to the number of different texts.
    upDown_->setRange(1, std::max(1, known_->count()));
}

void rencontre::ChargerRencontres()
{
    const Encounters::LoadResult loaded = Encounters::loadList(Encounters::listPath());
    // The model shows whatever was read, which is nothing when the read failed.
    known_->setEntries(loaded.entries);
    boundCount();
    // A missing file is made by the first save; one that is there but was not read is kept.
    unread_ = loaded.error.isNull() || !QFileInfo::exists(Encounters::listPath()) ? QString() : loaded.error;
    // Every read error is reported, a missing file included; a truncation is reported only when
    // the read succeeded.
    if (!loaded.error.isNull()) {
        dialogs().message(this,
                          QStringLiteral("La liste des rencontres « %1 » n'a pas pu être lue : %2")
                              .arg(QDir::toNativeSeparators(Encounters::listPath()), loaded.error),
                          QStringLiteral("Erreur lors de l'ouverture"), Dialogs::Icon::Warning, Dialogs::Buttons::Ok,
                          Dialogs::Answer::Ok);
    } else if (loaded.truncated) {
        dialogs().inform(this,
                         QStringLiteral("Le fichier des rencontres compte plus de 32 767 lignes : "
                                        "seules les 32 767 premières sont chargées, et seules "
                                        "elles seront enregistrées."),
                         {}, Dialogs::Icon::Warning);
    }
}

QString rencontre::EnregistrerRencontres()
{
    // A file that exists but was not read at opening is never overwritten: every save during this
    // window's life returns this message with the original reason, and saveOrUndo then undoes the
    // change.
    if (!unread_.isEmpty())
        return QStringLiteral("Le fichier des rencontres n'a pas pu être lu à l'ouverture de la fenêtre ; "
                              "il n'est pas remplacé.\n")
            + unread_;
    const QString reason = Encounters::saveList(Encounters::listPath(), known_->entries());
    // After a successful save, the arrows are bounded again by the new entry count.
    if (reason.isEmpty())
        boundCount();
    return reason;
}

void rencontre::saveOrUndo(const EncounterList::Snapshot &before)
{
    const QString reason = EnregistrerRencontres();
    if (reason.isEmpty())
        return;
    // The model goes back to the snapshot, checks included, and the arrows to its count.
    known_->restore(before);
    boundCount();
    dialogs().inform(this,
                     QStringLiteral("Impossible d'enregistrer la liste des rencontres ; elle reste "
                                    "telle qu'elle était.\n%1")
                         .arg(reason),
                     {}, Dialogs::Icon::Critical);
}

bool rencontre::fitsListFile(const QString &text)
{
    // The list file is written in Windows-1252; characters it cannot hold are listed in the
    // warning and the text is refused.
    const QString outside = TextFile::charactersOutsideCodePage(text);
    if (outside.isEmpty())
        return true;
    dialogs().inform(this,
                     QStringLiteral("Ces caractères ne peuvent pas être enregistrés dans la liste "
                                    "des rencontres : %1")
                         .arg(outside),
                     {}, Dialogs::Icon::Warning);
    return false;
}

void rencontre::Command6Clicked()
{
    // The box opens empty; a cancel gives no answer.
    std::optional<QString> answer =
        dialogs().inputBox(this, QStringLiteral("Ajouter une rencontre"), EntryTitle, {});
    // An encounter is one line of the list file: a pasted line break becomes a space.
    if (answer)
        answer = TextFile::oneLine(*answer);
    // A cancel, an empty line or an unwritable character ends the command before anything changes.
    if (!answer || answer->isEmpty() || !fitsListFile(*answer))
        return;
    // Checked before the snapshot is taken, so add never returns -1 here.
    if (known_->count() >= Encounters::MaxEntries) {
        dialogs().inform(this, QStringLiteral("La liste des rencontres est pleine : elle ne peut "
                                              "pas dépasser 32 767 entrées."),
                         {}, Dialogs::Icon::Warning);
        return;
    }
    // Snapshot, change, then save or restore: the same order as "Modifier" and "Supprimer".
    const EncounterList::Snapshot before = known_->snapshot();
    known_->add(*answer);
    saveOrUndo(before);
}

void rencontre::Command7Clicked()
{
    // Each checked entry in turn; an empty answer ends the command and leaves the entries
    // changed so far in the window, unsaved, until the next command saves the list.
    const EncounterList::Snapshot before = known_->snapshot();
    // Rows stay in place while their texts change, because setEntry does not sort; with no checked
    // entry the loop asks nothing and the unchanged list is saved.
    for (int row = 0; row < known_->count(); ++row) {
        if (!known_->isChecked(row))
            continue;
        std::optional<QString> answer = dialogs().inputBox(
            this, QStringLiteral("Modifier une rencontre"), EntryTitle, known_->entry(row));
        if (answer)
            answer = TextFile::oneLine(*answer);
        if (!answer || answer->isEmpty() || !fitsListFile(*answer))
            return;
        known_->setEntry(row, *answer);
    }
    saveOrUndo(before);
}

void rencontre::Command8Clicked()
{
    // Refuses before asking anything when no entry is checked.
    if (known_->checkedRows().isEmpty()) {
        dialogs().inform(this, QStringLiteral("Aucune case n'est cochée"));
        return;
    }
    // "No" is the default answer, so only an explicit "Yes" deletes.
    const Dialogs::Answer answer = dialogs().message(
        this, QStringLiteral("Souhaitez-vous supprimer définitivement cettes rencontres ?"),
        DeleteTitle, Dialogs::Icon::Question, Dialogs::Buttons::YesNo, Dialogs::Answer::No);
    if (answer != Dialogs::Answer::Yes)
        return;
    const EncounterList::Snapshot before = known_->snapshot();
    known_->removeChecked();
    saveOrUndo(before);
}

// The chosen list's texts in their shown order, which becomes the order of the table's rows.
QStringList rencontre::chosenEntries() const
{
    QStringList entries;
    entries.reserve(rencontres_->count());
    for (int row = 0; row < rencontres_->count(); ++row)
        entries.append(rencontres_->item(row)->text());
    return entries;
}

void rencontre::Command3Clicked()
{
    QStringList checked = known_->checkedEntries();
    // For example, with 32 760 entries chosen and 10 checked, room is 7: the first 7 checked
    // entries, in the known list's order, are added and the warning shows. Entries that are
    // already chosen are added again.
    const qsizetype room = Encounters::MaxEntries - rencontres_->count();
    const bool full = checked.size() > room;
    if (full)
        checked.resize(room);
    rencontres_->addItems(checked);
    if (full)
        dialogs().inform(this, QStringLiteral("La table des rencontres est pleine : elle ne peut "
                                              "pas dépasser 32 767 entrées."),
                         {}, Dialogs::Icon::Warning);
}

void rencontre::Command5Clicked()
{
    // The question comes before the selection is looked at, so with nothing selected a "Yes" does
    // nothing; single selection makes the first selected item the only one.
    const Dialogs::Answer answer = dialogs().message(
        this, QStringLiteral("Souhaitez-vous retirer ce choix de la table des rencontre ?"),
        DeleteTitle, Dialogs::Icon::Question, Dialogs::Buttons::YesNo, Dialogs::Answer::No);
    if (answer != Dialogs::Answer::Yes)
        return;
    const QList<QListWidgetItem *> selected = rencontres_->selectedItems();
    if (!selected.isEmpty())
        delete rencontres_->takeItem(rencontres_->row(selected.first()));
}

void rencontre::Command4Clicked()
{
    // checkCount refuses an empty list and any count that is not a whole number from 1 to the
    // number of different known texts.
    const Encounters::CountCheck check = Encounters::checkCount(count_->text(), known_->entries());
    if (!check.refusal.isEmpty()) {
        dialogs().inform(this, check.refusal, {}, Dialogs::Icon::Warning);
        return;
    }
    // A draw replaces the whole chosen list, hand-added entries included.
    rencontres_->clear();
    rencontres_->addItems(Encounters::TirerRencontres(known_->entries(), check.count));
}

void rencontre::Command1Clicked()
{
    // Modal over this window without a nested event loop; it goes when closed.
    auto *table = new tableRencontres(this);
    table->setAttribute(Qt::WA_DeleteOnClose);
    // With no chosen entry, the table holds only its title lines, for a die of 0 faces, and no
    // rows.
    table->setTable(Encounters::ComposerTable(chosenEntries()));
    table->open();
}

// ---------------------------------------------------------------------------------------------

tableRencontres::tableRencontres(QWidget *parent) : QDialog(parent, FixedDialog)
{
    setObjectName(QStringLiteral("tableRencontres"));
    setWindowTitle(QStringLiteral("Table des rencontres"));
    setFixedSize(Twips::size(TableWidth, TableHeight));

    // The text spans the full width and runs down to 3780 twips, above the button row at 3870;
    // lines wrap at the widget's width, so no horizontal scroll bar is needed.
    text_ = place(new QPlainTextEdit(this), "Text1", 0, 0, TableWidth, 3780);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QFont f(SmallFont);
    f.setPointSizeF(TablePoints);
    text_->setFont(f);

    connect(button(this, "copie", "Copier", 120, 3870, 1320, 360), &QPushButton::clicked, this,
            &tableRencontres::copieClicked);
    // Printed as the history and the winter's events are: the question, then the font of the
    // settings and the same line wrapping.
    connect(button(this, "Imprimer", "Imprimer", 1704, 3870, 1320, 360), &QPushButton::clicked, this,
            [this] { ImprimerTexte(this, QStringLiteral("Impression de la table des rencontres"), table()); });
    // Closing the window deletes it, because Command1Clicked set WA_DeleteOnClose.
    connect(button(this, "fermer", "Fermer", 3288, 3870, 1320, 360), &QPushButton::clicked,
            this, &QDialog::close);
    centreOnScreen(this);
}

QString tableRencontres::table() const
{
    // The editor holds lines joined by '\n'; they go back to CR LF for copying and printing, and
    // any edits made in the box are kept.
    QString text = text_->toPlainText();
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

void tableRencontres::setTable(const QString &text)
{
    QString lines = text;
    // The table's CR LF line ends become '\n', the editor's line separator; table() turns them
    // back.
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text_->setPlainText(lines);
}

void tableRencontres::copieClicked()
{
    // Copies the table as table() gives it, with CR LF line ends and any edits made in the box.
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(table());
}
