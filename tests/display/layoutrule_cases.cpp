// The layout rule itself, on the real display's fonts: it finds each kind of fault in a small
// window made to show it, and finds nothing in the same window given room.

#include "display/driver.h"
#include "display/layoutrule.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// One row of the table: the window's size, a maker that puts one widget in it, and the text
// expected in the reported problem.
struct Case {
    const char *what;
    QSize window;
    // Makes the widget under test in the window, at its place and size.
    std::function<void(QWidget *)> make;
    // Matched as a substring of the problem text, so a row names only the stable start of the
    // message, not its measured numbers.
    const char *found;   // a part of the violation expected, or nullptr for none
};

// Names the label "under_test", the name each faulty case expects the single violation to carry.
QLabel *label(QWidget *parent, const QString &text, QRect place, bool wrap = false)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QStringLiteral("under_test"));
    l->setGeometry(place);
    l->setWordWrap(wrap);
    return l;
}

// Names and places a widget of any kind, returning it typed so a maker can go on adjusting it, as
// the access-key and line-edit rows do.
template <typename W>
W *placed(W *w, QRect place)
{
    w->setObjectName(QStringLiteral("under_test"));
    w->setGeometry(place);
    return w;
}

// Much wider than the 200 px boxes below, so moving to its end scrolls the box and the left edge
// shows a later character.
const QString LongValue = QStringLiteral("Le roi Arthur, haut roi de Logres et suzerain de toute la Bretagne");
// Wraps to several lines at 120 px, far more than a 16 px label can hold.
const QString Question = QStringLiteral("Le fichier a été modifié ! Voulez-vous enregistrer les changements ?");

TEST(LayoutRule, FindsEachKindOfFaultAndNothingWhereThereIsRoom)
{
    const Case cases[] = {
        {"a button's caption wider than the button", {200, 40},
         [](QWidget *w) { placed(new QPushButton(QStringLiteral("Enregistrer sous"), w), {4, 4, 40, 26}); },
         "caption « Enregistrer sous » is clipped"},
        {"a button with room", {200, 40},
         [](QWidget *w) { placed(new QPushButton(QStringLiteral("Enregistrer sous"), w), {4, 4, 180, 26}); }, nullptr},
        {"a button's access key takes no room", {200, 40},
         [](QWidget *w) {
             // Placed at 10 px first, then widened to exactly the caption's advance without the
             // "&" plus 16 px of room, so only a rule that drops the access key before measuring
             // finds it fits.
             auto *b = placed(new QPushButton(QStringLiteral("&Annuler"), w), {4, 4, 10, 26});
             b->resize(b->fontMetrics().horizontalAdvance(QStringLiteral("Annuler")) + 16, 26);
         },
         nullptr},
        {"a label narrower than its caption", {200, 40},
         [](QWidget *w) { label(w, QStringLiteral("Pragmatique"), {4, 4, 30, 20}); }, "caption « Pragmatique » is clipped"},
        {"a label with room", {200, 40}, [](QWidget *w) { label(w, QStringLiteral("Pragmatique"), {4, 4, 150, 20}); },
         nullptr},
        {"a word-wrapped message taller than its label", {320, 40},
         [](QWidget *w) { label(w, Question, {4, 4, 120, 16}, true); }, "is clipped at the"},
        {"a word-wrapped message with room", {320, 120}, [](QWidget *w) { label(w, Question, {4, 4, 300, 100}, true); },
         nullptr},
        {"a check box's caption beyond its box", {200, 40},
         [](QWidget *w) { placed(new QCheckBox(QStringLiteral("Compagnon"), w), {4, 4, 40, 20}); },
         "caption « Compagnon » is clipped"},
        {"a frame's title longer than the frame", {200, 80},
         [](QWidget *w) {
             // The title alone is wider than the 60 px frame it heads.
             placed(new QGroupBox(QStringLiteral("Evénements pendant la phase hivernale"), w), {4, 4, 60, 60});
         },
         "title « Evénements pendant la phase hivernale » is clipped"},
        {"a box that shows the end of its value", {300, 40},
         [](QWidget *w) {
             auto *e = placed(new QLineEdit(LongValue, w), {4, 4, 200, 24});
             // Moves the cursor to the end without selecting, which scrolls the long value left.
             e->end(false);
         },
         "does not show its beginning"},
        {"a box that shows the beginning of its value", {300, 40},
         [](QWidget *w) {
             auto *e = placed(new QLineEdit(LongValue, w), {4, 4, 200, 24});
             e->end(false);
             // Back home after the end, so the box has scrolled and then returned to its first
             // character.
             e->home(false);
         },
         nullptr},
        {"a box too low for its text", {300, 40},
         [](QWidget *w) { placed(new QLineEdit(QStringLiteral("Gauvain"), w), {4, 4, 200, 8}); },
         "clipped at the top or bottom"},
        {"a widget that runs out of its parent", {120, 40},
         [](QWidget *w) { label(w, QStringLiteral("x"), {50, 4, 100, 20}); }, "not inside its parent"},
        {"an empty widget", {120, 40}, [](QWidget *w) { label(w, QStringLiteral("x"), {4, 4, 100, 0}); }, "empty"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh window for each case; deleting it also deletes the widget its maker parented to
        // it.
        auto window = std::make_unique<QWidget>();
        window->setObjectName(QStringLiteral("fixture"));
        window->resize(c.window);
        c.make(window.get());
        window->show();
        // The check reads laid-out geometry and style metrics, so the window must be shown and
        // settled first.
        Drive::settle(window.get());
        const QList<LayoutRule::Violation> found = LayoutRule::check(window.get());
        QStringList described;
        for (const LayoutRule::Violation &v : found)
            described << LayoutRule::describe(v);
        if (!c.found) {
            // A case given room fails on any violation, and the message lists them all.
            EXPECT_TRUE(found.isEmpty()) << described.join(QLatin1Char('\n')).toStdString();
            continue;
        }
        // A fault must be the only violation; ASSERT stops the whole test here, so later rows are
        // not run after this fails.
        ASSERT_EQ(found.size(), 1) << described.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(found.first().widget.toStdString(), "under_test");
        // The problem must hold the expected fragment; the message shows the full description.
        EXPECT_TRUE(found.first().problem.contains(QString::fromUtf8(c.found))) << described.first().toStdString();
    }
}

}  // namespace
