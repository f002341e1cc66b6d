#include "display/layoutrule.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

namespace LayoutRule {

namespace {

QString size(const QRect &r)
{
    return QStringLiteral("%1 × %2").arg(r.width()).arg(r.height());
}

QString geometry(const QRect &r)
{
    return QStringLiteral("(%1, %2) %3").arg(r.x()).arg(r.y()).arg(size(r));
}

// The widget's name; an unnamed widget (Qt's own dialogs have a few) is named by its class and
// its nearest named parent.
QString nameOf(const QWidget *w)
{
    if (!w->objectName().isEmpty())
        return w->objectName();
    QString name = QStringLiteral("(unnamed %1)").arg(QString::fromLatin1(w->metaObject()->className()));
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (!p->objectName().isEmpty())
            return name + QStringLiteral(" in ") + p->objectName();
    return name;
}

// Scrolled content may lie beyond its viewport: a document larger than the workspace, the
// widget of a scroll area, an item view's editor.
bool scrolledContent(const QWidget *w)
{
    const QWidget *parent = w->parentWidget();
    const auto *area = parent ? qobject_cast<const QAbstractScrollArea *>(parent->parentWidget()) : nullptr;
    return area && area->viewport() == parent;
}

// Widgets that the program keeps out of sight on purpose: the options dialog's three sample
// pages, which have no page selector.
bool outOfSightByDesign(const QWidget *window, const QWidget *w)
{
    return window->objectName() == QLatin1String("frmOptions")
        && w->objectName().startsWith(QLatin1String("picOptions("));
}

// How far a text's ink reaches above and below its line boxes: the line box of a font is
// taller than most glyphs, and only ink that leaves the widget is clipped.
struct Ink {
    int top;      // from the top of the first line box
    int bottom;   // from the top of the last line box
};

Ink inkOf(const QFontMetrics &fm, const QString &text)
{
    QString oneLine = text;
    oneLine.replace(QLatin1Char('\n'), QLatin1Char(' ')).remove(QLatin1Char('&'));
    const QRect tight = fm.tightBoundingRect(oneLine);
    return {fm.ascent() + tight.top(), fm.ascent() + tight.bottom()};
}

class Checker {
public:
    explicit Checker(QWidget *window) : window_(window), windowName_(describeWindow(window)) {}

    void run()
    {
        for (QWidget *w : window_->findChildren<QWidget *>()) {
            if (w->isWindow() || !w->isVisible())
                continue;
            if (!checkPlace(w))
                continue;   // an empty widget shows nothing else to check
            if (auto *label = qobject_cast<QLabel *>(w))
                checkLabel(label);
            else if (auto *button = qobject_cast<QPushButton *>(w))
                checkPushButton(button);
            else if (auto *box = qobject_cast<QCheckBox *>(w))
                checkIndicatorButton(box, QStyle::SE_CheckBoxContents);
            else if (auto *option = qobject_cast<QRadioButton *>(w))
                checkIndicatorButton(option, QStyle::SE_RadioButtonContents);
            else if (auto *tool = qobject_cast<QToolButton *>(w))
                checkToolButton(tool);
            else if (auto *group = qobject_cast<QGroupBox *>(w))
                checkGroupBox(group);
            else if (auto *tabs = qobject_cast<QTabBar *>(w))
                checkTabBar(tabs);
            else if (auto *edit = qobject_cast<QLineEdit *>(w))
                checkLineEdit(edit);
            else if (auto *combo = qobject_cast<QComboBox *>(w))
                checkComboBox(combo);
            else if (auto *text = qobject_cast<QTextEdit *>(w))
                checkScrolledToStart(text, !text->document()->isEmpty());
            else if (auto *plain = qobject_cast<QPlainTextEdit *>(w))
                checkScrolledToStart(plain, !plain->document()->isEmpty());
        }
    }

    QList<Violation> violations;

private:
    void report(const QWidget *w, const QString &problem)
    {
        violations.append({windowName_, nameOf(w), QString::fromLatin1(w->metaObject()->className()), problem});
    }

    // False for an empty widget.
    bool checkPlace(QWidget *w)
    {
        if (w->width() <= 0 || w->height() <= 0) {
            report(w, QStringLiteral("empty: %1").arg(geometry(w->geometry())));
            return false;
        }
        const QWidget *parent = w->parentWidget();
        if (!parent || scrolledContent(w) || outOfSightByDesign(window_, w))
            return true;
        if (!parent->rect().contains(w->geometry()))
            report(w, QStringLiteral("not inside its parent %1: %2 in a parent of %3")
                          .arg(nameOf(parent), geometry(w->geometry()), size(parent->rect())));
        return true;
    }

    // A text laid in `area` with `flags` (alignment, word wrap, mnemonic). One line of text must
    // keep its ink (the pixels of its glyphs) inside the area across; word-wrapped text must
    // find room for its longest word. Its ink must keep to the widget's height (the painter's
    // clip): a font's line box is taller than most glyphs, and only ink that leaves is lost.
    void checkTextIn(const QWidget *w, const QString &what, const QString &text, const QRect &area, int flags,
                     const QFontMetrics &fm, int extraWidth = 0)
    {
        const bool wrap = flags & Qt::TextWordWrap;
        const QRect box = fm.boundingRect(wrap ? QRect(area.x(), area.y(), area.width(), 100000) : area, flags, text);
        const bool oneLine = !wrap && !text.contains(QLatin1Char('\n'));
        QString shown = text;
        if (flags & Qt::TextShowMnemonic)
            shown = QString(text).replace(QLatin1String("&&"), QLatin1String("\x01")).remove(QLatin1Char('&'))
                        .replace(QLatin1Char('\x01'), QLatin1Char('&'));
        if (oneLine) {
            // The box is the text's advance, placed by the alignment; the ink may reach a little
            // beyond it on either side.
            const QRect tight = fm.tightBoundingRect(shown);
            int left = box.left() + tight.left();
            int right = box.left() + tight.right();
            if (extraWidth > 0) {   // an icon before the text: the pair is centred or aligned as one
                if (flags & Qt::AlignHCenter) {
                    left += extraWidth / 2;
                    right += extraWidth / 2;
                } else if (!(flags & Qt::AlignRight)) {
                    left += extraWidth;
                    right += extraWidth;
                }
            }
            // A pixel of slack on either side: the ink's bounds are rounded outwards, and an
            // antialiased fringe is not a clipped letter.
            if (left < area.left() - 1 || right > area.right() + 1)
                report(w, QStringLiteral("%1 « %2 » is clipped: its ink reaches from x = %3 to %4, the widget gives it %5 to "
                                         "%6 (widget %7)")
                              .arg(what, text)
                              .arg(left)
                              .arg(right)
                              .arg(area.left())
                              .arg(area.right())
                              .arg(size(w->rect())));
        } else if (box.width() + extraWidth > area.width()) {
            report(w, QStringLiteral("%1 « %2 » is clipped: it needs %3 px across, the widget gives it %4 (widget %5)")
                          .arg(what, text)
                          .arg(box.width() + extraWidth)
                          .arg(area.width())
                          .arg(size(w->rect())));
        }
        const QRect placed = wrap ? fm.boundingRect(area, flags, text) : box;
        const int lines = std::max(1, (box.height() + fm.leading()) / std::max(1, fm.lineSpacing()));
        const Ink ink = inkOf(fm, text);
        // Word-wrapped text that is taller than its area starts at the area's top when aligned
        // there, or is centred around it.
        int top = placed.top();
        if (wrap && box.height() > area.height()) {
            if (flags & Qt::AlignBottom)
                top = area.bottom() + 1 - box.height();
            else if (flags & Qt::AlignVCenter)
                top = area.top() + (area.height() - box.height()) / 2;
            else
                top = area.top();
        }
        const int inkTop = top + ink.top;
        const int inkBottom = top + (lines - 1) * fm.lineSpacing() + ink.bottom;
        if (inkTop < -1 || inkBottom > w->height())
            report(w, QStringLiteral("%1 « %2 » is clipped at the %3: %4 line(s) reach from y = %5 to %6, the widget "
                                     "is %7 px high")
                          .arg(what, text, inkTop < 0 ? QStringLiteral("top") : QStringLiteral("bottom"))
                          .arg(lines)
                          .arg(inkTop)
                          .arg(inkBottom)
                          .arg(w->height()));
    }

    void checkLabel(QLabel *label)
    {
        const QString text = label->text();
        if (text.isEmpty() || !label->pixmap().isNull() || label->movie())
            return;
        // The area QLabel lays its text in: inside its frame and margin, less its indent.
        QRect area = label->contentsRect();
        const int margin = label->margin();
        area.adjust(margin, margin, -margin, -margin);
        const Qt::Alignment align = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
        int indent = label->indent();
        if (indent < 0 && label->frameWidth())
            indent = label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin;
        if (indent > 0) {
            if (align & Qt::AlignLeft)
                area.setLeft(area.left() + indent);
            if (align & Qt::AlignRight)
                area.setRight(area.right() - indent);
            if (align & Qt::AlignTop)
                area.setTop(area.top() + indent);
            if (align & Qt::AlignBottom)
                area.setBottom(area.bottom() - indent);
        }
        const bool rich = label->textFormat() == Qt::RichText
            || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
        if (rich) {
            QTextDocument document;
            document.setDocumentMargin(0);
            document.setDefaultFont(label->font());
            document.setHtml(text);
            document.setTextWidth(label->wordWrap() ? area.width() : -1);
            const QSizeF needed(document.idealWidth(), document.size().height());
            if (needed.width() > area.width() + 0.5 || needed.height() > area.height() + 0.5)
                report(label, QStringLiteral("caption « %1 » is clipped: it needs %2 × %3 px, the label gives it %4")
                                  .arg(document.toPlainText())
                                  .arg(qCeil(needed.width()))
                                  .arg(qCeil(needed.height()))
                                  .arg(size(area)));
            return;
        }
        // Without a buddy, QLabel shows an "&" as it stands.
        int flags = int(align) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        if (label->buddy())
            flags |= Qt::TextShowMnemonic;
        checkTextIn(label, QStringLiteral("caption"), text, area, flags, label->fontMetrics());
    }

    static int iconRoom(const QAbstractButton *b)
    {
        return b->icon().isNull() ? 0 : b->iconSize().width() + 4;
    }

    void checkPushButton(QPushButton *b)
    {
        if (b->text().isEmpty())
            return;
        QStyleOptionButton option;
        option.initFrom(b);
        option.text = b->text();
        option.icon = b->icon();
        option.iconSize = b->iconSize();
        if (b->isDefault())
            option.features |= QStyleOptionButton::DefaultButton;
        if (b->autoDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        if (b->isFlat())
            option.features |= QStyleOptionButton::Flat;
        if (b->menu())
            option.features |= QStyleOptionButton::HasMenu;
        const QRect area = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
        const int menu = b->menu() ? b->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, b) : 0;
        checkTextIn(b, QStringLiteral("caption"), b->text(), area, Qt::AlignCenter | Qt::TextShowMnemonic,
                    b->fontMetrics(), iconRoom(b) + menu);
    }

    void checkIndicatorButton(QAbstractButton *b, QStyle::SubElement contents)
    {
        if (b->text().isEmpty())
            return;
        QStyleOptionButton option;
        option.initFrom(b);
        option.text = b->text();
        option.icon = b->icon();
        option.iconSize = b->iconSize();
        const QRect area = b->style()->subElementRect(contents, &option, b);
        checkTextIn(b, QStringLiteral("caption"), b->text(), area,
                    Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, b->fontMetrics(), iconRoom(b));
    }

    void checkToolButton(QToolButton *b)
    {
        const bool textShown = !b->text().isEmpty()
            && (b->toolButtonStyle() != Qt::ToolButtonIconOnly || b->icon().isNull());
        if (!textShown)
            return;
        QStyleOptionToolButton option;
        option.initFrom(b);
        option.text = b->text();
        option.icon = b->icon();
        option.iconSize = b->iconSize();
        option.toolButtonStyle = b->toolButtonStyle();
        option.subControls = QStyle::SC_ToolButton;
        const int frame = b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, b);
        const QRect area = b->style()
                               ->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButton, b)
                               .adjusted(frame, frame, -frame, -frame);
        const int icon = b->toolButtonStyle() == Qt::ToolButtonTextOnly || b->icon().isNull()
            ? 0
            : b->iconSize().width() + 4;
        checkTextIn(b, QStringLiteral("caption"), b->text(), area, Qt::AlignCenter | Qt::TextShowMnemonic,
                    b->fontMetrics(), b->toolButtonStyle() == Qt::ToolButtonTextBesideIcon ? icon : 0);
    }

    void checkGroupBox(QGroupBox *g)
    {
        if (g->title().isEmpty())
            return;
        QStyleOptionGroupBox option;
        option.initFrom(g);
        option.text = g->title();
        option.lineWidth = 1;
        option.midLineWidth = 0;
        option.textAlignment = g->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (g->isCheckable())
            option.subControls |= QStyle::SC_GroupBoxCheckBox;
        option.features = g->isFlat() ? QStyleOptionFrame::Flat : QStyleOptionFrame::None;
        const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, g);
        const int needed = g->fontMetrics().size(Qt::TextShowMnemonic, g->title()).width();
        if (!g->rect().contains(label) || label.width() < needed)
            report(g, QStringLiteral("title « %1 » is clipped: it needs %2 px, laid at %3 in a frame of %4")
                          .arg(g->title())
                          .arg(needed)
                          .arg(geometry(label), size(g->rect())));
    }

    // A tab's text where the style lays it, inside the bar; a tab may run into the panel under
    // it (its lower edge joins the panel), but not past the bar's ends.
    void checkTabBar(QTabBar *bar)
    {
        for (int i = 0; i < bar->count(); ++i) {
            if (!bar->isTabVisible(i))
                continue;
            const QRect tab = bar->tabRect(i);
            QStyleOptionTab option;
            option.initFrom(bar);
            option.rect = tab;
            option.text = bar->tabText(i);
            option.shape = bar->shape();
            option.icon = bar->tabIcon(i);
            option.iconSize = bar->iconSize();
            option.documentMode = bar->documentMode();
            if (i == bar->currentIndex())
                option.state |= QStyle::State_Selected;
            const QRect text = bar->style()->subElementRect(QStyle::SE_TabBarTabText, &option, bar);
            if (tab.left() < 0 || tab.right() > bar->width() - 1)
                report(bar, QStringLiteral("tab « %1 » runs out of its bar: the tab is %2 in a bar of %3")
                                .arg(option.text, geometry(tab), size(bar->rect())));
            // Measured against the bar itself, where the painter clips.
            checkTextIn(bar, QStringLiteral("tab"), option.text, text, Qt::AlignCenter | Qt::TextShowMnemonic,
                        bar->fontMetrics());
        }
    }

    void checkLineEdit(QLineEdit *edit)
    {
        const QString shown = edit->displayText();
        if (shown.isEmpty())
            return;
        // The character under the box's left edge: the first one, unless the text was scrolled.
        const int first = edit->cursorPositionAt(QPoint(0, edit->height() / 2));
        if (first > 0)
            report(edit, QStringLiteral("value « %1 » does not show its beginning: its left edge shows "
                                        "character %2 on; box %3")
                             .arg(shown)
                             .arg(first + 1)
                             .arg(size(edit->rect())));
        // The text's ink must stay inside the box's text area, where the box clips it.
        QStyleOptionFrame panel;
        panel.initFrom(edit);
        panel.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, edit) : 0;
        panel.midLineWidth = 0;
        panel.state |= QStyle::State_Sunken;
        const QRect area = edit->style()->subElementRect(QStyle::SE_LineEditContents, &panel, edit)
                               .marginsRemoved(edit->textMargins());
        const QFontMetrics fm = edit->fontMetrics();
        int lineTop = area.y();
        const Qt::Alignment vertical = edit->alignment() & Qt::AlignVertical_Mask;
        if (vertical == Qt::AlignBottom)
            lineTop = area.bottom() - fm.height() + 1;
        else if (vertical != Qt::AlignTop)
            lineTop = area.y() + (area.height() - fm.height() + 1) / 2;
        const Ink ink = inkOf(fm, shown);
        if (lineTop + ink.top < area.top() - 1 || lineTop + ink.bottom > area.bottom() + 1)
            report(edit, QStringLiteral("value « %1 » is clipped at the top or bottom: its ink reaches from y = %2 to %3, "
                                        "the text area from %4 to %5")
                             .arg(shown)
                             .arg(lineTop + ink.top)
                             .arg(lineTop + ink.bottom)
                             .arg(area.top())
                             .arg(area.bottom()));
    }

    void checkComboBox(QComboBox *combo)
    {
        if (combo->isEditable() || combo->currentText().isEmpty())
            return;   // an editable box is a line edit, checked as such
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = false;
        option.frame = combo->hasFrame();
        option.currentText = combo->currentText();
        option.subControls = QStyle::SC_All;
        const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                           QStyle::SC_ComboBoxEditField, combo);
        checkTextIn(combo, QStringLiteral("value"), combo->currentText(), field, Qt::AlignLeft | Qt::AlignVCenter,
                    combo->fontMetrics(), combo->itemIcon(combo->currentIndex()).isNull() ? 0 : combo->iconSize().width() + 4);
    }

    void checkScrolledToStart(QAbstractScrollArea *box, bool filled)
    {
        if (!filled)
            return;
        const QScrollBar *down = box->verticalScrollBar();
        const QScrollBar *across = box->horizontalScrollBar();
        if (down->value() != down->minimum() || across->value() != across->minimum())
            report(box, QStringLiteral("text does not show its beginning: scrolled to %1 of %2 down, %3 of %4 across")
                            .arg(down->value())
                            .arg(down->maximum())
                            .arg(across->value())
                            .arg(across->maximum()));
    }

    QWidget *window_;
    QString windowName_;
};

}  // namespace

QString describeWindow(const QWidget *window)
{
    return QStringLiteral("%1 « %2 »").arg(nameOf(window), window->windowTitle());
}

QList<Violation> check(QWidget *window)
{
    Checker checker(window);
    checker.run();
    return checker.violations;
}

QString describe(const Violation &v)
{
    return QStringLiteral("%1: %2 (%3): %4").arg(v.window, v.widget, v.className, v.problem);
}

}  // namespace LayoutRule
