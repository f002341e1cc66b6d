/*
 * Builds and runs the dice window. It has nine framed rows, one per entry of Des::Rangees, each
 * with a count box, "Lancer", a results label, "=", a sum label and "Effacer". Under them sit the
 * total, "Copier le total", "Effacer tout" and "Fermer". A roll or a clear writes the row's
 * results and sum labels through Des::Lancer or Des::LancerAutreDe, then CalculerTotal rebuilds
 * the total from the nine sum labels' texts. Those labels are therefore the only record of each
 * row's sum, and the rows_ pointers and Label28 must all exist before any total is computed.
 */
#include "tools/dice/dicewindow.h"

#include "platform/twips.h"
#include "tools/toolwindow.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using ToolWindow::button;
using ToolWindow::sansSerif;

namespace {

// The layout, in twips. Rows are frames stacked from the top; inside a row, from the left: the
// number of dice, "Lancer", the results, "=", the sum and "Effacer".
constexpr int RowLeft = 120;
// Row i's frame starts at RowTop + i × RowHeight, so the D100 row (index 7) starts at 60 + 7 × 600
// = 4260 twips.
constexpr int RowTop = 60;
constexpr int RowWidth = 6372;
constexpr int RowHeight = 600;
constexpr int LineTop = 210;
constexpr int LineHeight = 315;
constexpr int CountX = 120, CountWidth = 492;
constexpr int RollX = 690, RollWidth = 852;
constexpr int ResultsX = 1620, ResultsWidth = 2892;
constexpr int EqualsX = 4560, EqualsWidth = 300;
constexpr int SumX = 4860, SumWidth = 612;
constexpr int ClearX = 5550, ClearWidth = 732;
// The first twip under the ninth row, 60 + 9 × 600 = 5460; the total's line, buttons and the
// closing rule are all placed from it.
constexpr int BelowRows = RowTop + Des::NombreRangees * RowHeight;

// A white, bordered label that shows a value.
QLabel *valueLabel(const char *name, QWidget *parent, QRect place, Qt::Alignment alignment)
{
    // An auto-filled background with a white Window colour paints the label white rather than in
    // the dialog's colour; the caller's horizontal alignment is kept and vertical centring is
    // added to it.
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAutoFillBackground(true);
    QPalette white = label->palette();
    white.setColor(QPalette::Window, Qt::white);
    label->setPalette(white);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

QFrame *rule(const char *name, QWidget *parent, QRect place)
{
    auto *line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setFrameStyle(QFrame::HLine | QFrame::Plain);
    line->setGeometry(place);
    return line;
}

}  // namespace

// Rows come first, then the total area, then the first total: CalculerTotal reads every row's
// somme label and writes Label28, so calling it earlier would use null pointers. With every sum
// set to "0" by buildRow, the first total shown is 0.
FrmDe::FrmDe(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FrmDe"));
    setWindowTitle(QStringLiteral("Dés"));
    setFixedSize(Twips::size(6612, 6696));
    for (int i = 0; i < Des::NombreRangees; ++i)
        buildRow(i);
    buildTotal();
    CalculerTotal();
    ToolWindow::centreOnScreen(this);
}

// The dialog lives on the stack for the time of exec(), so all rolls are gone once it closes; the
// return value is exec()'s result code.
int FrmDe::Afficher(QWidget *owner)
{
    FrmDe window(owner);
    return window.exec();
}

void FrmDe::buildRow(int index)
{
    // The row index and the Des::Rangees index are the same, so index 8 (Des::AutreDe) builds the
    // typed-size row.
    const Des::Rangee &r = Des::Rangees[size_t(index)];
    Row &row = rows_[size_t(index)];

    auto *frame = new QGroupBox(QString::fromUtf8(r.titre), this);
    frame->setObjectName(QLatin1String(r.cadre));
    frame->setGeometry(Twips::rect(RowLeft, RowTop + index * RowHeight, RowWidth, RowHeight));

    // The count box is 492 twips wide, or what this style needs to show « 2,5 » beside its
    // arrow; what it takes more comes out of the results, so the row keeps its width.
    QComboBox probe;
    probe.setEditable(true);
    probe.setMinimumContentsLength(3);
    probe.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // For example, if the probe's hint is 60 pixels and 492 twips come to 33 pixels, extra is 27:
    // the count box grows by 27, "Lancer" shifts 27 right, and the results label's left edge moves
    // 27 right while its right edge stays.
    const int extra = std::max(0, probe.sizeHint().width() - Twips::toPixels(CountWidth));
    QRect countPlace = Twips::rect(CountX, LineTop, CountWidth, LineHeight);
    countPlace.setWidth(countPlace.width() + extra);
    // The "Autre Dé" row gets a plain text box of at most four characters for the size; its Row
    // keeps nombre null, and only lancerAutreDe reads Text1.
    if (index == Des::AutreDe) {
        Text1 = new QLineEdit(frame);
        Text1->setObjectName(QLatin1String(r.nombre));
        Text1->setGeometry(countPlace);
        Text1->setMaxLength(Des::LongueurAutreDe);
    } else {
        row.nombre = new QComboBox(frame);
        row.nombre->setObjectName(QLatin1String(r.nombre));
        row.nombre->setGeometry(countPlace);
        row.nombre->setEditable(true);
        // NoInsert keeps a typed count out of the 1-to-10 item list; the typed text is still what
        // lancer reads through currentText().
        row.nombre->setInsertPolicy(QComboBox::NoInsert);
        for (int n = 1; n <= 10; ++n)
            row.nombre->addItem(QString::number(n));
        row.nombre->setEditText(QStringLiteral("1"));
    }

    QPushButton *rollButton = button(r.lancer, QStringLiteral("Lancer"), frame,
                                 Twips::rect(RollX, LineTop, RollWidth, LineHeight).translated(extra, 0));
    QRect resultsPlace = Twips::rect(ResultsX, LineTop, ResultsWidth, LineHeight);
    resultsPlace.setLeft(resultsPlace.left() + extra);
    row.resultats = valueLabel(r.resultats, frame, resultsPlace, Qt::AlignLeft);
    auto *equals = new QLabel(QStringLiteral("="), frame);
    equals->setObjectName(QLatin1String(r.egal));
    equals->setFont(sansSerif(12));
    equals->setAlignment(Qt::AlignCenter);
    equals->setGeometry(Twips::rect(EqualsX, LineTop - 30, EqualsWidth, LineHeight + 60));
    row.somme = valueLabel(r.somme, frame, Twips::rect(SumX, LineTop, SumWidth, LineHeight), Qt::AlignRight);
    // Every sum starts at "0", so the total has a number to add from the first computation on.
    row.somme->setText(QStringLiteral("0"));
    QPushButton *clearButton = button(r.effacer, QStringLiteral("Effacer"), frame,
                                  Twips::rect(ClearX, LineTop, ClearWidth, LineHeight));

    // The lambdas capture the row index by value, so each button rolls or clears its own row; the
    // "Autre Dé" roll reads the typed size instead of a count.
    if (index == Des::AutreDe)
        connect(rollButton, &QPushButton::clicked, this, &FrmDe::lancerAutreDe);
    else
        connect(rollButton, &QPushButton::clicked, this, [this, index] { lancer(index); });
    connect(clearButton, &QPushButton::clicked, this, [this, index] { effacer(index); });
}

void FrmDe::buildTotal()
{
    // Lines Line1 and Label28 up under the rows' sum labels, which sit inside frames starting at
    // RowLeft: 120 + 4860 = 4980 twips from the window's left.
    const int sumLeft = RowLeft + SumX;
    QFrame *Line1 = rule("Line1", this, Twips::rect(sumLeft, BelowRows + 30, SumWidth, 45));
    Line1->setLineWidth(3);

    QPushButton *Command20 = button("Command20", QStringLiteral("Copier le total"), this,
                                    Twips::rect(RowLeft, BelowRows + 120, 1452, 372));
    auto *Label29 = new QLabel(QStringLiteral("TOTAL"), this);
    Label29->setObjectName(QStringLiteral("Label29"));
    Label29->setFont(sansSerif(12, true));
    Label29->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label29->setGeometry(Twips::rect(sumLeft - 1332, BelowRows + 120, 1212, 372));
    // The total, right-aligned like the sums above it and in bold.
    Label28 = valueLabel("Label28", this, Twips::rect(sumLeft, BelowRows + 120, SumWidth, 372), Qt::AlignRight);
    Label28->setFont(sansSerif(9.6, true));
    QPushButton *Command19 = button("Command19", QStringLiteral("Effacer tout"), this,
                                    Twips::rect(RowLeft + ClearX - 30, BelowRows + 120, ClearWidth + 150, 372));
    Command19->setFont(sansSerif(6.6));
    ToolWindow::fitCaption(Command19);

    rule("Line2", this, Twips::rect(0, BelowRows + 600, 6612, 15));
    QPushButton *fermer = button("fermer", QStringLiteral("&Fermer"), this,
                                 Twips::rect(RowLeft + ClearX - 480, BelowRows + 720, ClearWidth + 480, 372));

    // "Copier le total" copies, "Effacer tout" clears every row, and "Fermer" closes the dialog,
    // which ends exec() in Afficher.
    connect(Command20, &QPushButton::clicked, this, &FrmDe::copierTotal);
    connect(Command19, &QPushButton::clicked, this, &FrmDe::effacerTout);
    connect(fermer, &QPushButton::clicked, this, &QDialog::close);
}

void FrmDe::CalculerTotal()
{
    // The nine sum texts go in row order to Des::CalculerTotal, where a text that is not a number
    // counts as 0.
    QStringList sums;
    for (const Row &row : rows_)
        sums.append(row.somme->text());
    Label28->setText(QString::number(Des::CalculerTotal(sums)));
}

void FrmDe::lancer(int index)
{
    Row &row = rows_[size_t(index)];
    // When Des::Lancer gives nothing (a count below 1, above 32767 or not a number), the row keeps
    // its previous results and sum, and the total is recomputed unchanged.
    if (const std::optional<Des::Jet> jet = Des::Lancer(Des::Rangees[size_t(index)].faces, row.nombre->currentText())) {
        row.resultats->setText(jet->resultats);
        row.somme->setText(QString::number(jet->somme));
    }
    CalculerTotal();
}

void FrmDe::lancerAutreDe()
{
    // With an empty or blank size nothing changes, not even the total; otherwise the one value is
    // both the row's result and its sum.
    const std::optional<int> x = Des::LancerAutreDe(Text1->text());
    if (!x)
        return;
    Row &row = rows_[Des::AutreDe];
    row.resultats->setText(QString::number(*x));
    row.somme->setText(QString::number(*x));
    CalculerTotal();
}

// Clears only this row, then adds the nine sums again.
void FrmDe::effacer(int index)
{
    Row &row = rows_[size_t(index)];
    row.resultats->clear();
    row.somme->setText(QStringLiteral("0"));
    CalculerTotal();
}

// All nine sums become "0", so the total is set to "0" directly rather than through CalculerTotal.
void FrmDe::effacerTout()
{
    for (Row &row : rows_) {
        row.resultats->clear();
        row.somme->setText(QStringLiteral("0"));
    }
    Label28->setText(QStringLiteral("0"));
}

// Copies the total exactly as Label28 shows it.
void FrmDe::copierTotal()
{
    ToolWindow::copy(Label28->text());
}
