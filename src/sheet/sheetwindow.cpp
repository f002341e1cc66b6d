/*
 * The window of one character sheet: it builds its widgets from the constant tables below, in
 * twips, with frames on the pages of SSTab1 and then boxes, labels, rules and the picture box
 * inside those frames. Each value, by its number from 1 to FicheDePerso::Count, lives in one of
 * four places: a text box, the hidden Label5 (picture path), the text of Policefiche (font name)
 * or inkColour_ (colour). record() and setRecord() read and write all of them at once, and that
 * record is what saving through FdpFile, printing, PDF export and the crash copy work from. The
 * build steps depend on their order: the frames exist before the tabs take them, and the boxes
 * before the labels measure against them.
 */
#include "sheet/sheetwindow.h"

#include "platform/picturefile.h"
#include "platform/textfile.h"

#include "platform/twips.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/printing.h"
#include "platform/ui/singleline.h"
#include "shell/pictures.h"
#include "sheet/picturefit.h"
#include "sheet/sheetcopy.h"

#include <QComboBox>
#include <QFrame>
#include <QIcon>
#include <QGroupBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QValidator>

#include <algorithm>

namespace {

// What a box accepts when nothing else is said, as a box of the toolkit does.
constexpr int DefaultMaxLength = 32767;

// The layout of the sheet, in twips. Frames are placed on the tabs of SSTab1, everything else
// inside its frame, measured from the frame's top-left corner.

constexpr int ClientWidth = 8304;
constexpr int ClientHeight = 6948;
// Boxes are 288 high on a 360 step, which leaves 72 twips between two rows.
constexpr int RowHeight = 288;   // every box is one line high
constexpr int RowStep = 360;     // rows follow each other 360 apart
// Used by boxRect in place of RowHeight for Style::Large rows.
constexpr int LargeHeight = 492; // the glory and hit point boxes
// The band right of a vice box: with labelX 2640 it reaches 3732.
constexpr int ViceLabelWidth = 1092;
// Frame places count from the top of the tab control; its pages begin below the row of tabs.
constexpr int TabRow = 300;

// Set on the whole window, so boxes and frame captions inherit it; labels and Large boxes set
// their own size.
constexpr double FormPoints = 8;       // boxes and frame captions
constexpr double LabelPoints = 7.5;    // the longest labels ("De l'ecuyer(\"3)", "CON") fill their room
constexpr double SmallLabelPoints = 6.6;  // the two "Connaissance ..." labels
constexpr double LargePoints = 13.8;

// Each enumerator indexes Frames and the list built by buildFrames, so its order must match the
// rows of Frames; FrameCount sizes that array.
enum Frame {
    Player, Personal, Joust, Glory, Blason,
    Traits, Passions,
    Characteristics, Features, HitPoints, Wounds,
    GeneralSkills, CombatSkills, WeaponSkills,
    Equipment, Squire, Horses,
    FrameCount
};

// tab is an index into TabCaptions; caption is UTF-8 and name Latin-1, as buildFrames reads them;
// the place is in twips, with y measured from the top of the tab control.
struct FramePlace {
    int tab;
    const char *caption;
    const char *name;
    int x, y, width, height;
};

constexpr FramePlace Frames[FrameCount] = {
    {0, "Joueur", "playerFrame", 120, 360, 4692, 612},
    {0, "Données Personnelles", "personalFrame", 120, 1080, 4692, 3852},
    {0, "Score en joute", "joustFrame", 120, 5040, 4692, 732},
    {0, "Gloire", "gloryFrame", 4920, 360, 3012, 852},
    {0, "Blason", "blasonFrame", 4920, 1320, 3012, 3612},
    {1, "Traits de Personnanlité", "traitsFrame", 120, 360, 3852, 5652},
    {1, "Passions", "passionsFrame", 4080, 360, 3852, 3852},
    {2, "Caractéristiques", "characteristicsFrame", 120, 360, 2532, 4092},
    {2, "Signes Particuliers", "featuresFrame", 2880, 360, 3972, 1692},
    {2, "Points de vie actuels", "hitPointsFrame", 2880, 2160, 3972, 852},
    {2, "Blessures", "woundsFrame", 2880, 3120, 3972, 1332},
    {3, "Compétences générales", "generalSkillsFrame", 120, 360, 4932, 5652},
    {3, "Compétences de combat", "combatSkillsFrame", 5160, 360, 2772, 1212},
    {3, "Compétences d'armes", "weaponSkillsFrame", 5160, 1800, 2772, 4212},
    {4, "Equipement Transporté", "equipmentFrame", 120, 360, 4332, 3492},
    {4, "Ecuyer", "squireFrame", 120, 3960, 4332, 2052},
    {4, "Chevaux", "horsesFrame", 4560, 360, 3372, 5652},
};

// Five pages, indexed 0 to 4 by FramePlace::tab.
constexpr const char *TabCaptions[] = {"Données perso", "Caractère", "Physique", "Compétences",
                                       "Possessions/Ecuyer"};

enum class Style {
    Plain,       // label (if any) left of the box
    Large,       // 492 high, text centred in a large font
    LabelAfter,  // label right-aligned in a band right of the box (the vices)
};

constexpr int NoLabel = -1;

// `count` values from number `first`, one a row from y down; each row has the value's label
// at labelX (when the value has one) and its box at x.
struct BoxRows {
    Frame frame;
    int first;
    int count;
    int y;
    int labelX;
    int x;
    int width;
    Style style = Style::Plain;
};

// Each row of this table gives `count` consecutive value numbers stacked down one column. For
// example, {Personal, 2, 5, 240, ...} puts values 2 to 6 at y 240, 600, 960, 1320 and 1680.
// Columns follow the page and not the numbering: names of further skills are 89 to 91, and their
// values, 86 to 88, sit to their right.
constexpr BoxRows Boxes[] = {
    {Player, 1, 1, 240, NoLabel, 120, 4452},
    {Personal, 2, 5, 240, 120, 1320, 3252},      // Text3(0..4)
    {Personal, 7, 1, 2040, 120, 1320, 492},      // Rang d'aînesse
    {Personal, 8, 3, 2400, 120, 1320, 3252},
    {Personal, 11, 1, 3480, 120, 1320, 492},     // Age
    {Joust, 12, 1, 360, 120, 840, 612},
    {Joust, 13, 1, 360, 2160, 3000, 612},
    {Glory, 14, 1, 240, NoLabel, 720, 1332, Style::Large},

    {Traits, 15, 13, 240, 120, 1320, 372},       // virtues
    {Traits, 150, 13, 240, 2640, 2040, 372, Style::LabelAfter},  // vices
    {Traits, 28, 2, 4920, 120, 1320, 2412},      // directed traits
    {Passions, 30, 5, 360, 120, 1800, 372},
    {Passions, 35, 4, 2160, NoLabel, 120, 2892}, // names of further passions
    {Passions, 39, 4, 2160, NoLabel, 3240, 372}, // and their values

    {Characteristics, 43, 6, 240, 120, 1800, 492},
    {Characteristics, 49, 4, 2400, 120, 1800, 492},
    {Features, 53, 4, 240, NoLabel, 120, 3732},
    {HitPoints, 57, 1, 240, NoLabel, 1080, 1572, Style::Large},
    {Wounds, 58, 1, 360, NoLabel, 120, 3732},
    {Wounds, 59, 1, 840, NoLabel, 120, 3732},

    {GeneralSkills, 60, 15, 240, 120, 1680, 372},    // left column
    {GeneralSkills, 75, 11, 240, 2280, 4440, 372},   // right column
    {GeneralSkills, 89, 3, 4200, NoLabel, 2280, 2052},  // names of further skills
    {GeneralSkills, 86, 3, 4200, NoLabel, 4440, 372},   // and their values
    {GeneralSkills, 93, 1, 600, NoLabel, 2880, 1452},   // what is played, beside "Jouer"
    {GeneralSkills, 92, 1, 960, NoLabel, 2880, 1452},   // what is read, beside "Lecture"
    {GeneralSkills, 94, 1, 2400, NoLabel, 3000, 1332},  // which religion, beside "Religion"
    {CombatSkills, 95, 2, 360, 120, 1200, 372},
    {WeaponSkills, 97, 10, 240, 120, 2280, 372},
    {WeaponSkills, 107, 6, 1680, NoLabel, 120, 2052},   // names of further weapons

    {Equipment, 113, 1, 240, 120, 1320, 1692},
    {Equipment, 114, 1, 240, NoLabel, 3240, 372},
    {Equipment, 115, 8, 600, NoLabel, 120, 4092},
    {Squire, 123, 1, 240, 120, 720, 2412},
    {Squire, 124, 1, 240, 3360, 3840, 372},
    {Squire, 125, 1, 600, 120, 1440, 372},
    {Squire, 126, 1, 960, 120, 1440, 372},
    {Squire, 127, 1, 960, 3000, 3840, 372},
    {Squire, 128, 1, 1320, NoLabel, 120, 3612},
    {Squire, 129, 1, 1320, NoLabel, 3840, 372},
    {Squire, 130, 1, 1680, NoLabel, 120, 3612},
    {Squire, 131, 1, 1680, NoLabel, 3840, 372},
    {Horses, 132, 1, 480, 120, 840, 2412},
    {Horses, 133, 1, 840, 120, 840, 852},
    {Horses, 134, 1, 840, 1920, 2880, 372},
    {Horses, 135, 1, 1200, 120, 840, 852},
    {Horses, 136, 1, 1200, 1800, 2880, 372},
    {Horses, 137, 1, 1560, 120, 840, 372},
    {Horses, 138, 1, 1560, 1440, 1800, 372},
    {Horses, 139, 1, 1560, 2520, 2880, 372},
    {Horses, 140, 1, 3120, 120, 1200, 1092},
    {Horses, 141, 1, 3120, 2400, 2880, 372},
    {Horses, 142, 1, 3480, 120, 1200, 1092},
    {Horses, 143, 1, 3480, 2400, 2880, 372},
    {Horses, 144, 1, 3840, 120, 360, 1932},
    {Horses, 145, 1, 3840, 2400, 2880, 372},
    {Horses, 146, 1, 4200, 120, 360, 1932},
    {Horses, 147, 1, 4200, 2400, 2880, 372},
    {Horses, 148, 1, 4560, 120, 360, 1932},
    {Horses, 149, 1, 4560, 2400, 2880, 372},
};

// Labels that belong to no box. Their height is less than a row, so that a heading does not
// reach into the row below it.
struct FreeLabel {
    // Placed by makeLabel, so the width runs up to the next box on its right.
    Frame frame;
    const char *text;
    const char *name;
    int x, y;
};

// 48 twips less than RowHeight.
constexpr int FreeLabelHeight = 240;

// The "(" at 3120 is squeezed to the gap before box 114 at 3240; "points)" takes the room after
// that box.
constexpr FreeLabel FreeLabels[] = {
    {Equipment, "(", "armourOpenLabel", 3120, 240},
    {Equipment, "points)", "armourCloseLabel", 3720, 240},
    {Horses, "Meilleur cheval de guerre (#1)", "bestHorseLabel", 120, 240},
    {Horses, "Autres chevaux :", "otherHorsesLabel", 120, 2520},
};

// A line from (x1, y1) to (x2, y2) in twips; buildRules handles only lines that are vertical (x1
// == x2) or horizontal (y1 == y2), drawn as a filled rectangle.
struct Rule {
    Frame frame;
    const char *name;
    int x1, y1, x2, y2;
};

constexpr Rule Rules[] = {
    {Traits, "traitsRule", 1920, 240, 1920, 4920},
    {GeneralSkills, "skillsRule", 2160, 240, 2160, 5520},
    {Horses, "horseRule", 360, 2160, 3000, 2160},
};

// Left, top, width, height in twips; the size matches PictureFit::BoxWidth and BoxHeight, the box
// a picture is fitted into.
constexpr int BlasonBox[] = {120, 360, 2760, 3120};  // Image1 and Shape1 in "Blason"

// Where a box of the given value sits in the frame.
QRect boxRect(const BoxRows &rows, int row)
{
    // Row 3 of the virtues, for example: y = 240 + 3 × 360 = 1320, with height 288; a Large row
    // keeps its y but is 492 high.
    const int height = rows.style == Style::Large ? LargeHeight : RowHeight;
    return Twips::rect(rows.x, rows.y + row * RowStep, rows.width, height);
}

QString labelName(int number)
{
    // Personal data boxes (control Text3) have labels named Label1 with the box's index; every
    // other label is named after its box's object name.
    const FicheDePerso::Field &f = FicheDePerso::field(number);
    if (QLatin1String(f.control) == QLatin1String("Text3"))
        return QStringLiteral("Label1(%1)").arg(f.index);
    return QStringLiteral("Label_") + FicheDePerso::objectName(f);
}

QFont sheetFont(double points)
{
    QFont font;
    // A list of families, so that the form keeps a sans-serif look where Arial is not installed.
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Helvetica")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    return font;
}

// A frame drawn as on a paper form: a thin rectangle with the caption on its top line.
class FormFrame final : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The rectangle starts half a text line down, so that the caption sits on its top edge;
        // the caption's cell, 6 pixels in and 2 pixels wider on each side than the text, is filled
        // with the window colour to hide the line beneath the text.
        QPainter p(this);
        const QFontMetrics metrics(font());
        p.setPen(QColor(0xa0, 0xa0, 0xa0));
        p.drawRect(rect().adjusted(0, metrics.height() / 2, -1, -1));
        const QRect caption(6, 0, metrics.horizontalAdvance(title()) + 4, metrics.height());
        p.fillRect(caption, palette().window());
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(caption, Qt::AlignCenter, title());
    }
};

}  // namespace

// Builds in a fixed order: frames without a parent, then the tabs that take them, then the boxes,
// which the labels measure against for their width. fillFonts comes after buildTopStrip, which
// made Policefiche.
fdpForm1::fdpForm1(const QStringList &fontNames, QWidget *parent)
    : DocumentWindow(parent)
{
    setObjectName(QStringLiteral("fdpForm1"));
    setWindowTitle(QStringLiteral("Fiche1"));
    setWindowIcon(pictureIcon(QStringLiteral("sheet")));
    // The layout is absolute, in twips, so the window cannot be resized.
    setFixedSize(Twips::size(ClientWidth, ClientHeight));
    setFont(sheetFont(FormPoints));

    // A white window background, which the tab pages also fill in (setAutoFillBackground in
    // buildTabs).
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    buildTopStrip();
    const QList<QWidget *> frames = buildFrames();
    buildTabs(frames);
    buildBoxes(frames);
    buildLabels(frames);
    buildRules(frames);
    buildPicture(frames);
    fillFonts(fontNames);

    // Hidden; its text is the sheet's file path, read by filePath() and written by setFilePath().
    Label6 = new QLabel(QStringLiteral("Label6"), this);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->hide();
}

// Text1 (the character's name), the font box and the two buttons, above the tabs.
void fdpForm1::buildTopStrip()
{
    auto *Frame18 = new QFrame(this);
    Frame18->setObjectName(QStringLiteral("Frame18"));
    Frame18->setGeometry(Twips::rect(120, 65, 8052, 540));

    Text1 = new QLineEdit(Frame18);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(Twips::rect(240, 240, 4932, RowHeight));
    // Display only: it can be neither edited nor focused, and the tooltip colours set it apart
    // from the boxes.
    Text1->setReadOnly(true);
    Text1->setFocusPolicy(Qt::NoFocus);
    QPalette tip = Text1->palette();
    tip.setColor(QPalette::Base, tip.color(QPalette::ToolTipBase));
    tip.setColor(QPalette::Text, tip.color(QPalette::ToolTipText));
    Text1->setPalette(tip);

    // Editable with NoInsert: a typed name is not added to the list but stays the current text,
    // which value() reads back as the font name.
    Policefiche = new QComboBox(Frame18);
    Policefiche->setObjectName(QStringLiteral("Policefiche"));
    Policefiche->setGeometry(Twips::rect(5280, 240, 1812, RowHeight));
    Policefiche->setEditable(true);
    Policefiche->setInsertPolicy(QComboBox::NoInsert);
    Policefiche->setToolTip(QStringLiteral("Police de caractère"));

    couleur = new QPushButton(Frame18);
    couleur->setObjectName(QStringLiteral("couleur"));
    couleur->setGeometry(Twips::rect(7200, 240, 372, 252));
    couleur->setToolTip(QStringLiteral("Couleur du texte"));
    // couleur exists from the line above, which setInkColour needs; its empty style sheet means
    // this first call always styles it.
    setInkColour(Qt::black);
    connect(couleur, &QPushButton::clicked, this, &fdpForm1::couleurClicked);

    Command1 = new QPushButton(Frame18);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(Twips::rect(7680, 240, 372, 252));
    Command1->setToolTip(QStringLiteral("Insérer une image"));
    Command1->setIcon(pictureIcon(QStringLiteral("insertimage")));
    connect(Command1, &QPushButton::clicked, this, &fdpForm1::Command1Clicked);
}

// Made without a parent: buildTabs gives each one its page. The list follows Frames, so frames[i]
// is Frame i.
QList<QWidget *> fdpForm1::buildFrames()
{
    QList<QWidget *> frames;
    for (const FramePlace &place : Frames) {
        auto *frame = new FormFrame(QString::fromUtf8(place.caption));
        frame->setObjectName(QString::fromLatin1(place.name));
        frames.append(frame);
    }
    return frames;
}

void fdpForm1::buildTabs(const QList<QWidget *> &frames)
{
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->setGeometry(Twips::rect(120, 720, 8052, 6132));
    for (const char *caption : TabCaptions) {
        auto *page = new QWidget;
        page->setAutoFillBackground(true);
        SSTab1->addTab(page, QString::fromUtf8(caption));
    }
    for (int i = 0; i < FrameCount; ++i) {
        const FramePlace &place = Frames[i];
        // Moving the frame onto its page; the page's top lies TabRow below the top of the tab
        // control, hence the shift in y.
        frames[i]->setParent(SSTab1->widget(place.tab));
        frames[i]->setGeometry(Twips::rect(place.x, place.y - TabRow, place.width, place.height));
    }
    SSTab1->setCurrentIndex(0);
}

void fdpForm1::buildBoxes(const QList<QWidget *> &frames)
{
    for (const BoxRows &rows : Boxes) {
        for (int row = 0; row < rows.count; ++row) {
            // Field numbers run from rows.first; the box is created with the field's initial text
            // already in it.
            const FicheDePerso::Field &f = FicheDePerso::field(rows.first + row);
            auto *edit = new QLineEdit(FicheDePerso::initialText(f), frames[rows.frame]);
            edit->setObjectName(FicheDePerso::objectName(f));
            edit->setGeometry(boxRect(rows, row));
            // A longer value read from a file is kept whole, but what the user adds stops at
            // the limit, and a paste cut short says so.
            const int limit = f.maxLength > 0 ? f.maxLength : DefaultMaxLength;
            // Typing stops at the limit; when a paste is cut, the callback receives how many
            // characters were left out, and tellPasteCut reports it.
            keepOnOneLine(edit, limit, [this, number = f.number, limit](qsizetype left) {
                tellPasteCut(number, limit, left);
            });
            if (rows.style == Style::Large) {
                edit->setFont(sheetFont(LargePoints));
                edit->setAlignment(Qt::AlignCenter);
            }
            // Stored at number − 1, which is where box(number) looks it up.
            boxes_.at(f.number - 1) = edit;
        }
    }
    // A text-box value absent from Boxes leaves a null slot; debug builds stop here before the
    // connections below are made on it.
    Q_ASSERT(std::none_of(boxes_.begin(), boxes_.end(), [](QLineEdit *b) { return b == nullptr; }));

    // Values that a program sets (setValue while loading) also emit textChanged; chargerFichier
    // clears FicheChange after it has finished.
    for (QLineEdit *edit : boxes_)
        connect(edit, &QLineEdit::textChanged, this, &fdpForm1::markChanged);
    // Text1 shows the name (Text3(0)); any change in the personal data refreshes it.
    for (int number = 2; number <= 11; ++number)
        connect(box(number), &QLineEdit::textChanged, this, [this] {
            Text1->setText(box(2)->text());
            Text1->setCursorPosition(0);   // a long name shows its beginning
        });
}

namespace {

// A label at `rect` takes the room up to the next box to its right on the same row, or up to
// the frame's edge.
int roomRightOf(const QWidget *frame, const QRect &rect)
{
    // Starts at 60 twips short of the frame's right edge and narrows to the left edge of any box
    // that begins right of the label and overlaps its row; 2 pixels are kept as a gap. Only direct
    // QLineEdit children count, so labels made earlier never narrow one another.
    int right = frame->width() - Twips::toPixels(60);
    for (const QLineEdit *edit : frame->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly)) {
        const QRect g = edit->geometry();
        if (g.left() > rect.left() && g.top() < rect.bottom() && g.bottom() > rect.top())
            right = std::min(right, g.left());
    }
    return right - rect.left() - 2;
}

QLabel *makeLabel(const QString &text, const QString &name, QWidget *frame, const QRect &at)
{
    auto *label = new QLabel(text, frame);
    label->setObjectName(name);
    label->setFont(sheetFont(LabelPoints));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The width of `at` is ignored; callers pass 0 and the room decides.
    label->setGeometry(at.left(), at.top(), roomRightOf(frame, at), at.height());
    return label;
}

}  // namespace

// Called after buildBoxes, as makeLabel measures each label against the frame's boxes.
void fdpForm1::buildLabels(const QList<QWidget *> &frames)
{
    for (const BoxRows &rows : Boxes) {
        if (rows.labelX == NoLabel)
            continue;
        for (int row = 0; row < rows.count; ++row) {
            const int number = rows.first + row;
            const QString text = FicheDePerso::label(FicheDePerso::field(number));
            // A value with no label text gets no label widget, even in a labelled column.
            if (text.isEmpty())
                continue;
            const int y = rows.y + row * RowStep;
            QWidget *frame = frames[rows.frame];
            // Vice labels get a fixed band, right-aligned towards its end, and are not measured
            // like the others.
            if (rows.style == Style::LabelAfter) {
                auto *label = new QLabel(text, frame);
                label->setObjectName(labelName(number));
                label->setFont(sheetFont(LabelPoints));
                label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                label->setGeometry(Twips::rect(rows.labelX, y, ViceLabelWidth, RowHeight));
                continue;
            }
            QLabel *label = makeLabel(text, labelName(number), frame,
                                      Twips::rect(rows.labelX, y, 0, RowHeight));
            // The font shrinks after the width is set, so these two labels keep the full room next
            // to them.
            if (number == 65 || number == 66)   // Connaissance des fées, des gens
                label->setFont(sheetFont(SmallLabelPoints));
        }
    }
    for (const FreeLabel &free : FreeLabels)
        makeLabel(QString::fromUtf8(free.text), QString::fromLatin1(free.name), frames[free.frame],
                  Twips::rect(free.x, free.y, 0, FreeLabelHeight));
}

void fdpForm1::buildRules(const QList<QWidget *> &frames)
{
    // A black, filled QFrame with no border stands in for the line; the side that spans no
    // distance is kept at 1 pixel, so a vertical rule is 1 pixel wide.
    for (const Rule &rule : Rules) {
        auto *line = new QFrame(frames[rule.frame]);
        line->setObjectName(QString::fromLatin1(rule.name));
        line->setFrameShape(QFrame::NoFrame);
        line->setAutoFillBackground(true);
        QPalette ink = line->palette();
        ink.setColor(QPalette::Window, Qt::black);
        line->setPalette(ink);
        const QPoint from = Twips::point(rule.x1, rule.y1);
        const QPoint to = Twips::point(rule.x2, rule.y2);
        line->setGeometry(QRect(from, QSize(std::max(1, to.x() - from.x()), std::max(1, to.y() - from.y()))));
    }
}

void fdpForm1::buildPicture(const QList<QWidget *> &frames)
{
    // Image1 and Shape1 start on the whole box; AjusterImage later resizes both to the fitted
    // size.
    QWidget *blason = frames[Blason];
    const QRect box = Twips::rect(BlasonBox[0], BlasonBox[1], BlasonBox[2], BlasonBox[3]);

    // The picture at its natural size, its top-left part cut to the box.
    Image1 = new QLabel(blason);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setScaledContents(false);
    Image1->setGeometry(box);

    Shape1 = new QFrame(blason);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Shape1->setLineWidth(2);
    // The outline lies over Image1; mouse events pass through it.
    Shape1->setAttribute(Qt::WA_TransparentForMouseEvents);
    Shape1->setGeometry(box);

    QWidget *tab = SSTab1->widget(0);
    // Holds the last picture read; AjusterImage takes its pixmap to fill Image1.
    Picture1 = new QLabel(tab);   // the picture as loaded, never shown
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->hide();

    // Hidden; its text is the picture path value, starting at that field's initial text.
    Label5 = new QLabel(FicheDePerso::initialText(FicheDePerso::field(FicheDePerso::PicturePathNumber)), tab);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->hide();
}

// Sorted without regard to case, so "arial" and "Arial" sit together; the initial font name then
// goes through setValue, which selects it if listed or leaves it as edit text.
void fdpForm1::fillFonts(const QStringList &fontNames)
{
    QStringList sorted = fontNames;
    std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    Policefiche->addItems(sorted);
    setValue(FicheDePerso::FontNameNumber,
             FicheDePerso::initialText(FicheDePerso::field(FicheDePerso::FontNameNumber)));
}

// A number outside 1 to Count gives an empty string, as does any kind not handled in the switch.
QString fdpForm1::value(int number) const
{
    if (number < 1 || number > FicheDePerso::Count)
        return {};
    switch (FicheDePerso::field(number).kind) {
    case FicheDePerso::Kind::TextBox: return box(number)->text();
    case FicheDePerso::Kind::PicturePath: return Label5->text();
    case FicheDePerso::Kind::FontName: return Policefiche->currentText();
    // The ink colour is stored as its decimal number from FicheDePerso::colourNumber.
    case FicheDePerso::Kind::Colour: return QString::number(FicheDePerso::colourNumber(inkColour_));
    }
    return {};
}

QString fdpForm1::value(QStringView objectName) const
{
    return value(FicheDePerso::numberOf(objectName));
}

bool fdpForm1::setValue(int number, const QString &text)
{
    if (number < 1 || number > FicheDePerso::Count)
        return false;
    // Line breaks are taken out for every kind of value, not only for boxes.
    const QString line = FicheDePerso::withoutLineBreaks(text);
    switch (FicheDePerso::field(number).kind) {
    case FicheDePerso::Kind::TextBox: {
        // A box's limit holds back typing only: a longer value set by the program (read from a
        // sheet file) is kept whole.
        QLineEdit *edit = box(number);
        setWholeText(edit, line);
        // A value wider than its box shows its beginning, as one typed and read back would.
        edit->setCursorPosition(0);
        return true;
    }
    case FicheDePerso::Kind::PicturePath:
        setPicturePath(line);
        return true;
    case FicheDePerso::Kind::FontName: {
        // findText matches exactly and with case by default; a name not in the list is kept as the
        // edit text rather than refused.
        const int i = Policefiche->findText(line);
        if (i >= 0)
            Policefiche->setCurrentIndex(i);
        else
            Policefiche->setEditText(line);
        if (QLineEdit *edit = Policefiche->lineEdit())
            edit->setCursorPosition(0);
        return true;
    }
    case FicheDePerso::Kind::Colour: {
        bool ok = false;
        const qlonglong n = line.toLongLong(&ok);
        // Only 0 to 0xFFFFFF is accepted: "-1", "16777216" or text returns false and leaves the
        // colour as it was.
        if (!ok || n < 0 || n > 0xFFFFFF)
            return false;
        setInkColour(FicheDePerso::colourFromNumber(int(n)));
        return true;
    }
    }
    return false;
}

bool fdpForm1::setValue(QStringView objectName, const QString &text)
{
    return setValue(FicheDePerso::numberOf(objectName), text);
}

FicheDePerso::Record fdpForm1::record() const
{
    FicheDePerso::Record r;
    for (int n = 1; n <= FicheDePerso::Count; ++n)
        r[n] = value(n);
    return r;
}

// Every value is tried even after one fails; with setValue first in the expression, a false `all`
// cannot short-circuit the remaining calls.
bool fdpForm1::setRecord(const FicheDePerso::Record &record)
{
    bool all = true;
    for (int n = 1; n <= FicheDePerso::Count; ++n)
        all = setValue(n, record[n]) && all;
    return all;
}

void fdpForm1::setInkColour(const QColor &colour)
{
    // The colour goes through its number and back, so that inkColour_ compares equal to the colour
    // that value() and a file give back.
    const QColor ink = FicheDePerso::colourFromNumber(FicheDePerso::colourNumber(colour));
    if (ink == inkColour_ && !couleur->styleSheet().isEmpty())
        return;   // restyling the button costs more than everything else a file sets
    inkColour_ = ink;
    couleur->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid #808080; }")
                               .arg(inkColour_.name()));
}

// The text of the hidden Label6, set by setFilePath.
QString fdpForm1::filePath() const
{
    return Label6->text();
}

void fdpForm1::setFilePath(const QString &path)
{
    Label6->setText(path);
    hasFile_ = true;
}

void fdpForm1::tellPasteCut(int number, int limit, qsizetype left)
{
    // For example, with limit 20 and left 5 the user reads that the last 5 characters of the paste
    // were not kept in a box holding at most 20.
    const QString label = FicheDePerso::label(FicheDePerso::field(number)).trimmed();
    const QString where = label.isEmpty() ? QStringLiteral("cette case")
                                          : QStringLiteral("la case «\u00a0%1\u00a0»").arg(label);
    dialogs().inform(this,
                     QStringLiteral("Le texte collé ne tient pas dans %1, qui garde %2 caractères au plus : "
                                    "ses %3 derniers caractères n'ont pas été repris.")
                         .arg(where)
                         .arg(limit)
                         .arg(left),
                     QStringLiteral("Texte coupé"), Dialogs::Icon::Warning);
}

// Stands in for the file path while the sheet is untitled: ChargerImageFiche resolves picture
// paths against it and EnregistrerSous offers it as the file name.
void fdpForm1::setSuggestedFile(const QString &path)
{
    suggestedFile_ = path;
}

// The dialog opens on the button's colour; a cancel leaves the button as it is.
void fdpForm1::couleurClicked()
{
    if (const std::optional<QColor> chosen = dialogs().chooseColor(this, inkColour_))
        setInkColour(*chosen);
}

// Inserts a picture: the chosen file's path becomes value 163 even when the picture is too
// large to be shown.
void fdpForm1::Command1Clicked()
{
    Dialogs::FileRequest request;
    // Description and pattern separated by "|".
    request.filter = QStringLiteral("Image BMP(*.bmp)|*.bmp");
    request.mustExist = true;
    const std::optional<QString> path = dialogs().openFile(this, request);
    if (!path)
        return;
    // An unreadable file returns before the path or Picture1 is touched.
    const QPixmap picture = QPixmap::fromImage(PictureFile::read(*path).image);
    if (picture.isNull())
        return;
    Picture1->setPixmap(picture);
    Picture1->resize(picture.size());
    // The path is recorded before the size test, which is why a refused picture still changes
    // value 163.
    setPicturePath(*path);
    // The pixel size is turned into twips and compared with 10000: at 15 twips a pixel, 700 pixels
    // (10500 twips) is refused and 666 (9990) accepted.
    if (PictureFit::tooLarge(QSizeF(picture.size()) * Twips::perPixel())) {
        // Only Image1 is cleared; Picture1 keeps the new pixmap.
        hidePicture();   // a picture shown before no longer is the sheet's picture
        dialogs().inform(this, QStringLiteral("L'image est trop lourde à charger"));
        return;
    }
    AjusterImage();
}

void fdpForm1::ChargerImageFiche()
{
    // An untitled sheet uses the suggested file; the sheet file serves as a base for the
    // candidates only when its path is absolute.
    const QString sheetFile = isUntitled() ? suggestedFile_ : filePath();
    // The first candidate that reads as a picture wins; the others are not tried.
    for (const QString &path : FicheDePerso::pictureCandidates(value(FicheDePerso::PicturePathNumber),
                                                               QFileInfo(sheetFile).isAbsolute() ? sheetFile : QString())) {
        const QPixmap picture = QPixmap::fromImage(PictureFile::read(path).image);
        if (!picture.isNull()) {
            Picture1->setPixmap(picture);
            Picture1->resize(picture.size());
            AjusterImage();
            return;
        }
    }
    // No candidate could be read: any picture shown before is removed.
    hidePicture();
}

void fdpForm1::setPicturePath(const QString &path)
{
    // Setting the same path again does not mark the sheet changed.
    if (Label5->text() == path)
        return;
    Label5->setText(path);
    markChanged();
}

void fdpForm1::hidePicture()
{
    Image1->clear();
}

// Shows Picture1 in Image1 at its natural size, the box shrunk by tenths until it fits.
void fdpForm1::AjusterImage()
{
    const QPixmap picture = Picture1->pixmap();
    const double perPixel = Twips::perPixel();
    // Pixels become twips and the grid is one pixel, so the fitted size is whole pixels. A 250 ×
    // 300 picture at 15 twips a pixel (3750 × 4500) loses a tenth four times: 225 × 270, 202 ×
    // 243, 182 × 219, 164 × 197; 197 × 15 = 2955 is below 3120 and 164 × 15 = 2460 below 2760, so
    // the box is 164 × 197 pixels.
    const QSizeF fitted = PictureFit::AjusterImage(QSizeF(picture.size()) * perPixel, perPixel);
    const QSize size = Twips::size(fitted.width(), fitted.height());
    // The pixmap is not scaled; the smaller label shows its top-left part.
    Image1->setPixmap(picture);
    Image1->resize(size);
    Shape1->resize(size);
}

impression::SheetPicture fdpForm1::printedPicture() const
{
    const QPixmap picture = Image1->pixmap();
    // No picture in Image1 gives an empty SheetPicture, whose null image tells printing there is
    // none.
    if (picture.isNull())
        return {};
    // The box size is turned back into twips, the unit pictureRectangle expects.
    return {picture.toImage(), QSizeF(Image1->size()) * Twips::perPixel()};
}

bool fdpForm1::Imprimer()
{
    // A null surface means no printer was chosen: false, with no message.
    const std::unique_ptr<PrinterSurface> page = choosePrinter(this);
    if (!page)
        return false;
    QString what;
    switch (impression::ImprimerFiche(*page, record(), printedPicture())) {
    case impression::Outcome::Printed:
        return true;
    case impression::Outcome::NotStarted:
        what = QStringLiteral("La fiche n'a pas été imprimée : aucune page n'est partie.");
        break;
    case impression::Outcome::NotFinished:
        what = QStringLiteral("L'impression de la fiche a échoué : sa page n'est pas sortie, ou pas en entier.");
        break;
    }
    // The device's own error is added on a new line after the outcome text.
    dialogs().inform(this, what + QStringLiteral("\r\n") + page->error(), QStringLiteral("Erreur d'impression"),
                     Dialogs::Icon::Critical);
    return false;
}

void fdpForm1::imprimerSur(QPrinter &printer)
{
    // The outcome is not checked or reported here.
    const std::unique_ptr<PrinterSurface> page = printing().onPrinter(printer);
    impression::ImprimerFiche(*page, record(), printedPicture());
}

QString fdpForm1::exporterPdf(const QString &path)
{
    const std::unique_ptr<PrinterSurface> page = printing().pdfFile(path);
    // Empty on success; otherwise the device's error, or a fixed text when the device gives none.
    if (impression::ImprimerFiche(*page, record(), printedPicture()) == impression::Outcome::Printed)
        return {};
    return page->error().isEmpty() ? QStringLiteral("La page de la fiche n'a pas pu être écrite.") : page->error();
}

void fdpForm1::chargerFichier(const FdpFile::ReadResult &read)
{
    // The boxes are repainted once, after all of them are filled.
    setUpdatesEnabled(false);
    // Only values before ColourNumber are taken from the lines; the colour comes from read.colour.
    for (int i = 0; i < read.lines.size() && i < FicheDePerso::ColourNumber - 1; ++i)
        setValue(i + 1, read.lines.at(i));
    setUpdatesEnabled(true);
    // The picture is looked for only when the file gave a colour.
    if (read.colour) {
        setInkColour(FicheDePerso::colourFromNumber(*read.colour));
        ChargerImageFiche();
    }
    // The setValue calls above marked the sheet as changed through textChanged and setPicturePath.
    FicheChange = false;   // read, not changed
}

bool fdpForm1::Enregistrer()
{
    // An untitled sheet has no path to write to, so the user is asked for one.
    if (isUntitled())
        return EnregistrerSous();
    return EcrireFiche(filePath());
}

bool fdpForm1::EnregistrerSous()
{
    Dialogs::FileRequest request;
    request.filter = FdpFile::DialogFilter;
    request.defaultSuffix = FdpFile::Extension;
    request.fileName = suggestedFile_;
    const std::optional<QString> path = dialogs().saveFile(this, request);
    // On cancel or a failed write, the title and the file path stay as they were.
    if (!path || !EcrireFiche(*path))
        return false;
    setWindowTitle(QFileInfo(*path).fileName());
    setFilePath(*path);
    return true;
}

namespace {

// How a value is named to the user: its label on the sheet, when it has one, and the value.
QString describeValue(int number, const QString &value)
{
    const QString label = FicheDePerso::label(FicheDePerso::field(number)).trimmed();
    // Values over 40 characters are cut to their first 40 plus an ellipsis.
    const QString shown = value.size() > 40 ? value.left(40) + QStringLiteral("…") : value;
    const QString quoted = QStringLiteral("« ") + shown + QStringLiteral(" »");
    return label.isEmpty() ? quoted : label + QLatin1Char(' ') + quoted;
}

}  // namespace

bool fdpForm1::EcrireFiche(const QString &path)
{
    const FicheDePerso::Record r = record();
    const QList<FdpFile::LossyValue> lossy = FdpFile::lossyValues(r);
    if (!lossy.isEmpty()) {
        // The file holds Windows-1252 text only: say what would be lost before writing it.
        QString text = QStringLiteral("Ces valeurs contiennent des caractères que le fichier de la fiche "
                                      "ne peut pas garder ; ils y seront écrits « ? » :");
        // At most 8 values are listed: with 11 lossy values, 8 lines are followed by "et 3
        // autre(s) valeur(s)".
        constexpr int Shown = 8;
        for (int i = 0; i < lossy.size() && i < Shown; ++i)
            text += QStringLiteral("\r\n- ") + describeValue(lossy.at(i).number, r[lossy.at(i).number]) + QStringLiteral(" : ")
                + lossy.at(i).characters;
        if (lossy.size() > Shown)
            text += QStringLiteral("\r\n- et %1 autre(s) valeur(s)").arg(lossy.size() - Shown);
        text += QStringLiteral("\r\n\r\nEnregistrer quand même ?");
        // No is the default answer, and anything but Yes writes nothing.
        if (dialogs().message(this, text, {}, Dialogs::Icon::Question, Dialogs::Buttons::YesNo,
                              Dialogs::Answer::No)
            != Dialogs::Answer::Yes)
            return false;
    }
    // An empty reason means the file was written.
    const QString reason = FdpFile::write(path, r);
    if (reason.isEmpty())
        return true;
    dialogs().message(this,
                      QStringLiteral("La fiche n'a pas pu être enregistrée dans le fichier « ") + path
                          + QStringLiteral(" ».\r\n") + reason,
                      QStringLiteral("Erreur lors de l'enregistrement"), Dialogs::Icon::Critical,
                      Dialogs::Buttons::Ok, Dialogs::Answer::Ok);
    return false;
}

namespace {

// 165 short values: made at once.
class SheetRecoveryCopy final : public DocumentWindow::RecoveryCopy {
public:
    // The bytes are made when the copy starts, so step() has nothing left to do and take() hands
    // them over.
    explicit SheetRecoveryCopy(QByteArray bytes) : bytes_(std::move(bytes)) {}
    bool step(qint64) override { return true; }
    QByteArray take() override { return bytes_; }

private:
    QByteArray bytes_;
};

}  // namespace

std::unique_ptr<DocumentWindow::RecoveryCopy> fdpForm1::startRecoveryCopy() const
{
    return std::make_unique<SheetRecoveryCopy>(SheetCopy::bytes(record()));
}

QString fdpForm1::restoreRecovery(const QString &copyPath, const QString &filePath)
{
    // The read is capped at FdpFile::MaxBytes.
    const TextFile::BytesResult read = TextFile::readAll(copyPath, FdpFile::MaxBytes);
    if (!read.ok())
        return read.error;
    const std::optional<FicheDePerso::Record> copy = SheetCopy::parse(read.bytes);
    if (!copy)
        return QStringLiteral("la copie ne contient pas les 165 valeurs d'une fiche");
    // With no file path, the window keeps its title and current path.
    if (!filePath.isEmpty()) {
        setWindowTitle(QFileInfo(filePath).fileName());
        setFilePath(filePath);
    }
    setUpdatesEnabled(false);
    // Every value is set even if one is refused; the result of setRecord is not checked.
    setRecord(*copy);
    setUpdatesEnabled(true);
    // After setRecord, so that the picture path is the restored one.
    ChargerImageFiche();
    // A restored copy is not saved yet, so the sheet counts as changed.
    FicheChange = true;
    return {};
}
