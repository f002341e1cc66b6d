/*
 * Shows the five winter event lists on tabs, each tab's model wrapping one list held in memory by
 * Winter, so "Ajouter", "Modifier" and "Supprimer" change those lists at once. "&O K" saves
 * through Winter::EnregistrerEvenements and closes only when that returns no reason. done() and
 * the destructor both detach every model before the lists are let go, so no view keeps pointing
 * into them and the next use reads the file again. frmHiverModif edits one row and runs a caller's
 * check before it accepts.
 */
#include "tools/winter/eventswindow.h"

#include "platform/textfile.h"
#include "platform/twips.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/singleline.h"
#include "tools/toolwindow.h"

#include <QAbstractListModel>
#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace Winter {

// One list of events as its list box shows it, one row per event, changed in place. The list
// belongs to the lists in memory; the model lets go of it before they do.
class EventListModel final : public QAbstractListModel {
public:
    // The model does not own the list: it keeps the address of one list inside the lists Winter
    // holds.
    EventListModel(QStringList *list, QObject *parent) : QAbstractListModel(parent), list_(list) {}

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // The list is flat, so a child index has no rows; a detached model shows none either.
        return parent.isValid() || !list_ ? 0 : int(list_->size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // Any role but display, or a row past the end, gives an empty value.
        if (!list_ || !index.isValid() || index.row() >= list_->size() || role != Qt::DisplayRole)
            return {};
        return list_->at(index.row());
    }

    void append(const QString &event)
    {
        // The new row is the current size, announced before the append and closed after it so
        // attached views insert exactly one row at the end.
        const int row = rowCount();
        beginInsertRows({}, row, row);
        list_->append(event);
        endInsertRows();
    }

    // The list keeps its length, so only that one row is reported as changed.
    void replace(int row, const QString &event)
    {
        (*list_)[row] = event;
        emit dataChanged(index(row), index(row), {Qt::DisplayRole});
    }

    void remove(int row)
    {
        beginRemoveRows({}, row, row);
        list_->removeAt(row);
        endRemoveRows();
    }

    // A reset, not a row removal: views drop every index before the pointer is cleared, and from
    // then on the model shows no rows.
    void detach()
    {
        beginResetModel();
        list_ = nullptr;
        endResetModel();
    }

private:
    QStringList *list_;
};

}  // namespace Winter

using Winter::Section;

namespace {

// Inside sizes in twips: the editor's outer size (6624 × 4056) less a single border and the
// caption. The change dialog keeps its outer size inside, since its label, text box and buttons
// do not fit in less.
constexpr int EditorWidth = 6504;
// The outer size less the border and caption: 6624 − 120 = 6504 wide, 4056 − 420 = 3636 high.
constexpr int EditorHeight = 3636;
constexpr int ChangeWidth = 5940;
constexpr int ChangeHeight = 1176;

// The texts and controls of one tab, in the order of the tabs.
struct Tab {
    Section section;
    const char *caption;
    const char *list;
    const char *add;
    const char *change;
    const char *remove;
    const char *prompt;   // of "Ajouter"
    const char *title;    // of "Ajouter"
    const char *label;    // of the change dialog
};

// Indexed by tab position, not by Section: the tabs run Femme, Homme, Enfants, Terres, Divers
// while the file runs Femme, Enfants, Terres, Homme, Divers. models_ and lists_ follow the tab
// index.
const Tab Tabs[Winter::SectionCount] = {
    {Section::Femme, "Compagne", "List6", "Command11", "Command12", "Command13",
     "Ajouter un événements pour la compagne", "Evénements pour la compagne", "La compagne ..."},
    {Section::Homme, "Compagnon", "List7", "Command8", "Command9", "Command10",
     "Ajouter un événements pour le compagnon", "Evénements pour le compagnon", "Le compagnon ..."},
    {Section::Enfants, "Enfants", "List8", "Command14", "Command15", "Command16",
     "Ajouter un événements pour les enfants", "Evénements pour les enfants", "L'enfant ..."},
    {Section::Terres, "Possessions", "List9", "Command5", "Command6", "Command7",
     "Ajouter un événements pour les possessions", "Evénements pour les possessions", "La terre ..."},
    {Section::Divers, "Divers", "List10", "Command2", "Command3", "Command4", "Ajouter un événements divers",
     "Evénements divers", "Evénement divers :"},
};

}  // namespace

frmHiverEvenmt::frmHiverEvenmt(QWidget *owner) : QDialog(owner, ToolWindow::FixedDialog)
{
    setObjectName(QStringLiteral("frmHiverEvenmt"));
    setWindowTitle(QStringLiteral("Liste des événements"));
    setFixedSize(Twips::size(EditorWidth, EditorHeight));

    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("SSTab1"));
    tabs->setGeometry(Twips::rect(120, 120, 6264, 2940));
    // buildTab finds the tab widget by the name "SSTab1", so that name has to be set before this
    // loop.
    for (int i = 0; i < Winter::SectionCount; ++i)
        buildTab(i);
    tabs->setCurrentIndex(0);

    auto *ok = ToolWindow::button("Command1", QStringLiteral("&O K"), this, Twips::rect(4140, 3165, 1080, 375));
    auto *cancel = ToolWindow::button("ferm", QStringLiteral("&Annuler"), this, Twips::rect(5304, 3165, 1080, 375));
    // Both buttons end in done(), through accept() or reject().
    connect(ok, &QPushButton::clicked, this, &frmHiverEvenmt::enregistrer);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    ToolWindow::centreOnScreen(this);
}

void frmHiverEvenmt::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Lists left empty by a file that could not be read: said once the window stands over them.
    if (!unreadTold_ && !Winter::evenementsIllisibles().isEmpty()) {
        unreadTold_ = true;
        // Posted to the event loop with no delay, so the message box comes after the window has
        // appeared.
        QTimer::singleShot(0, this, [this] {
            dialogs().message(this,
                              Winter::unreadMessage(Winter::evenementsIllisibles())
                                  + QStringLiteral("\r\nLe fichier ne sera pas remplacé."),
                              {}, Dialogs::Icon::Warning, Dialogs::Buttons::Ok, Dialogs::Answer::Ok);
        });
    }
}

frmHiverEvenmt::~frmHiverEvenmt()
{
    // Closed or not, the window's lists do not outlive it.
    letListsGo();
}

void frmHiverEvenmt::buildTab(int index)
{
    const Tab &tab = Tabs[index];
    auto *tabs = findChild<QTabWidget *>(QStringLiteral("SSTab1"));
    auto *page = new QWidget;
    tabs->addTab(page, QString::fromUtf8(tab.caption));
    auto *frame = new QFrame(page);
    frame->setFrameShape(QFrame::StyledPanel);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(Twips::toPixels(60), Twips::toPixels(60), Twips::toPixels(60), Twips::toPixels(60));
    pageLayout->addWidget(frame);

    // May read the file now; the model keeps this list's address for as long as the window lives.
    QStringList &events = Winter::listesEvenements()[tab.section];
    models_[index] = new Winter::EventListModel(&events, this);
    auto *list = new QListView(frame);
    list->setObjectName(QLatin1String(tab.list));
    list->setUniformItemSizes(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setModel(models_[index]);
    lists_[index] = list;

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    const QSize size = Twips::size(1080, 375);
    const auto button = [&](const char *name, const char *caption) {
        // The layout places the button, so no rectangle is given; its size is fixed at 1080 × 375
        // twips.
        auto *b = ToolWindow::button(name, QString::fromUtf8(caption), frame, {});
        b->setFixedSize(size);
        buttons->addWidget(b);
        return b;
    };
    connect(button(tab.add, "Ajouter"), &QPushButton::clicked, this, [this, index] { ajouter(index); });
    connect(button(tab.change, "Modifier"), &QPushButton::clicked, this, [this, index] { modifier(index); });
    connect(button(tab.remove, "Supprimer"), &QPushButton::clicked, this, [this, index] { supprimer(index); });

    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(Twips::toPixels(120), Twips::toPixels(120), Twips::toPixels(120),
                                    Twips::toPixels(90));
    frameLayout->addWidget(list);
    frameLayout->addLayout(buttons);
}

int frmHiverEvenmt::selectedRow(int tab) const
{
    // Single selection gives at most one row; −1 means none.
    const QModelIndexList selected = lists_[tab]->selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}

bool frmHiverEvenmt::acceptable(Section section, const QString &text)
{
    // Text holding characters the file's code page cannot hold is refused, and those characters
    // are named to the user.
    const QString outside = TextFile::charactersOutsideCodePage(text);
    if (!outside.isEmpty()) {
        dialogs().inform(this,
                         QStringLiteral("Ces caractères ne peuvent pas être enregistrés dans la liste des "
                                        "événements : %1")
                             .arg(outside),
                         {}, Dialogs::Icon::Warning);
        return false;
    }
    // Only headers of later sections are refused: in Femme, "[enfants]" would start the children's
    // list when the file is read back, while in Divers no text is refused this way.
    if (Winter::readsAsHeader(section, text)) {
        dialogs().inform(this,
                         QStringLiteral("« %1 » ne peut pas être un événement de cette liste : dans le fichier "
                                        "des événements, cette ligne ouvre une autre liste.")
                             .arg(text),
                         {}, Dialogs::Icon::Warning);
        return false;
    }
    return true;
}

void frmHiverEvenmt::ajouter(int tab)
{
    const Tab &t = Tabs[tab];
    const std::optional<QString> answer =
        dialogs().inputBox(this, QString::fromUtf8(t.prompt), QString::fromUtf8(t.title), {});
    // An event is one line of the file: a pasted line break becomes a space before any check.
    const QString event = answer ? TextFile::oneLine(*answer) : QString();
    // A cancelled box or empty text adds nothing, although the file can hold empty events.
    if (event.isEmpty() || !acceptable(t.section, event))
        return;
    models_[tab]->append(event);
    lists_[tab]->scrollToBottom();
}

void frmHiverEvenmt::modifier(int tab)
{
    const int row = selectedRow(tab);
    if (row < 0) {
        dialogs().message(this, QStringLiteral("Aucun événement n'est sélectionné"),
                          QStringLiteral("Modification d'un événement"), Dialogs::Icon::Warning,
                          Dialogs::Buttons::Ok, Dialogs::Answer::Ok);
        return;
    }
    const Tab &t = Tabs[tab];
    const QModelIndex selected = models_[tab]->index(row);
    // t refers to the static table, so the check can still use it while the dialog runs; the
    // dialog runs it on its own "&O K".
    frmHiverModif change(this, QString::fromUtf8(t.label), selected.data().toString(),
                         [this, &t](const QString &text) { return acceptable(t.section, text); });
    // The row changes only on acceptance; the text has already passed the check by then.
    if (dialogs().runModal(&change) == QDialog::Accepted)
        models_[tab]->replace(row, change.texte());
}

void frmHiverEvenmt::supprimer(int tab)
{
    const Dialogs::Answer answer = dialogs().message(
        this, QStringLiteral("Souhaitez-vous effacer cet événements?"), QStringLiteral("Suppression d'un événement"),
        Dialogs::Icon::Question, Dialogs::Buttons::YesNo, Dialogs::Answer::No);
    // The question is asked even when nothing is selected; the answer then removes nothing.
    if (answer != Dialogs::Answer::Yes)
        return;
    // The row that follows is not selected in its place: a second "Supprimer" removes nothing
    // until the user chooses again.
    const int row = selectedRow(tab);
    if (row >= 0) {
        models_[tab]->remove(row);
        lists_[tab]->selectionModel()->clearSelection();
    }
}

void frmHiverEvenmt::enregistrer()
{
    // Writes the lists held in memory, which this window has been editing directly.
    const QString reason = Winter::EnregistrerEvenements();
    if (!reason.isEmpty()) {
        // The changes stay here: the user may try again, or drop them with "Annuler".
        dialogs().inform(this,
                         QStringLiteral("Impossible d'enregistrer la liste des événements ; vos modifications "
                                        "restent dans cette fenêtre.\n%1")
                             .arg(reason),
                         {}, Dialogs::Icon::Critical);
        return;
    }
    accept();
}

void frmHiverEvenmt::done(int result)
{
    // Runs before QDialog::done, so the lists are let go whether the window was accepted or
    // rejected.
    letListsGo();
    QDialog::done(result);
}

void frmHiverEvenmt::letListsGo()
{
    // All models are cleared together, so a null first one means this already ran; the destructor
    // after done() then does nothing.
    if (!models_[0])
        return;
    for (Winter::EventListModel *&model : models_) {
        model->detach();
        model = nullptr;
    }
    // The models are already detached, so none of them points into the lists being dropped.
    Winter::oublierEvenements();
}

// ---------------------------------------------------------------------------------------------

frmHiverModif::frmHiverModif(QWidget *parent, const QString &label, const QString &text,
                             std::function<bool(const QString &)> acceptable)
    : QDialog(parent, ToolWindow::FixedDialog)
{
    setObjectName(QStringLiteral("frmHiverModif"));
    setWindowTitle(QStringLiteral("Modifier un événement"));
    setFixedSize(Twips::size(ChangeWidth, ChangeHeight));

    Label1_ = new QLabel(label, this);
    Label1_->setObjectName(QStringLiteral("Label1"));
    Label1_->setGeometry(Twips::rect(120, 60, 5700, 255));
    Text1_ = new QLineEdit(text, this);
    Text1_->setObjectName(QStringLiteral("Text1"));
    Text1_->setGeometry(Twips::rect(120, 345, 5700, 315));
    // The box holds a single line of text.
    keepOnOneLine(Text1_);

    auto *ok = ToolWindow::button("Command2", QStringLiteral("&O K"), this, Twips::rect(3540, 735, 1080, 375));
    auto *cancel = ToolWindow::button("Command1", QStringLiteral("&Annuler"), this, Twips::rect(4740, 735, 1080, 375));
    // acceptable is copied into the lambda; an empty function accepts any text.
    connect(ok, &QPushButton::clicked, this, [this, acceptable] {
        if (!acceptable || acceptable(texte()))
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    ToolWindow::centreOnScreen(this);
}

QString frmHiverModif::texte() const
{
    // Line breaks become spaces here as in "Ajouter", so the check and the stored event see the
    // same text.
    return TextFile::oneLine(Text1_->text());
}
