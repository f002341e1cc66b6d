/*
 * Drives real widgets for the display tests. Buttons and menu items are found by caption, compared
 * through plain() so accelerators don't matter. Clicks and keys go through QTest to the native
 * windows, and windows are settled, screenshotted and checked against the layout rules, with
 * results appended to layout-report.txt in the screenshot folder. Modal windows are handled by
 * Watch, an application-wide filter on Show events that runs each step from a zero timer, inside
 * the modal window's own loop. whileModals puts the windows it handles in claimed(), and Guard,
 * checking every 500 ms, closes by force any other modal window that stays open, counting it as a
 * failure. installGuard must run once a QApplication exists.
 */
#include "display/driver.h"

#include "display/layoutrule.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QToolBar>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

namespace Drive {

namespace {

QString &folder()
{
    // This stays empty until setScreenshotFolder is called. While it is empty, screenshot saves
    // nothing and returns an empty name.
    static QString f;
    return f;
}

int &shotNumber()
{
    // One counter serves the whole run, so files sort in the order they were taken: 01, 02, and so
    // on, widening past 99.
    static int n = 0;
    return n;
}

void appendToReport(const QString &line)
{
    // The report is opened and closed for each line, and a line is dropped without notice if the
    // file cannot be opened.
    QFile report(QDir(folder()).filePath(QStringLiteral("layout-report.txt")));
    if (!report.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    QTextStream(&report) << line << '\n';
}

QPoint inWindow(QWidget *widget, const QPoint &at)
{
    // QTest events here go to the top-level QWindow, so positions are mapped into that window's
    // coordinates.
    return widget->mapTo(widget->window(), at);
}

QAction *findAction(const QList<QAction *> &actions, const QString &caption)
{
    // The first visible, non-separator action whose plain caption matches wins. For example,
    // "&Fichier" matches "Fichier".
    for (QAction *a : actions)
        if (!a->isSeparator() && a->isVisible() && plain(a->text()) == plain(caption))
            return a;
    return nullptr;
}

// Watches for the windows that show and answer `wanted`, and runs the steps on them in turn,
// each from the event loop that is running then (the window's own, for a modal one). A window
// that shows while a step runs is that step's business (a nested dialog), not the next step's.
class Watch : public QObject {
public:
    using Step = std::function<void(QWidget *)>;

    Watch(std::function<bool(QWidget *)> wanted, QList<Step> steps)
        : wanted_(std::move(wanted)), steps_(std::move(steps))
    {
        // The filter is on the application, so it sees the Show of every widget, including dialogs
        // that are opened later.
        qApp->installEventFilter(this);
    }
    ~Watch() override { qApp->removeEventFilter(this); }

    bool fired() const { return next_ > 0; }
    bool finished() const { return done_ == steps_.size(); }
    int stepsStarted() const { return next_; }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        // busy_ makes a window shown while a step runs belong to that step, not to the next one.
        // seen_ keeps a window that is hidden and shown again from taking a second step. Returning
        // false lets every event through unchanged.
        if (busy_ || next_ >= steps_.size() || event->type() != QEvent::Show || !object->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(object);
        if (!w->isWindow() || seen_.contains(w) || !wanted_(w))
            return false;
        seen_.append(w);
        const qsizetype step = next_++;
        busy_ = true;
        QPointer<QWidget> shown(w);
        // The step runs on the next turn of the event loop. For a modal dialog this is the loop
        // its exec starts, so the step can click inside it. If the window is destroyed first, the
        // step is skipped but still counted as done.
        QTimer::singleShot(0, this, [this, shown, step] {
            if (shown)
                steps_[step](shown);
            ++done_;
            busy_ = false;
        });
        return false;
    }

private:
    std::function<bool(QWidget *)> wanted_;
    QList<Step> steps_;
    QList<QPointer<QWidget>> seen_;
    qsizetype next_ = 0;
    qsizetype done_ = 0;
    bool busy_ = false;
};

void closeByForce(QWidget *w)
{
    // reject makes a running exec return. close then covers windows that are not dialogs, or that
    // are still visible.
    if (auto *dialog = qobject_cast<QDialog *>(w))
        dialog->reject();
    if (w->isVisible())
        w->close();
}

// The windows a test is handling.
QList<QPointer<QWidget>> &claimed()
{
    // Entries become null once their windows are destroyed. They are never removed.
    static QList<QPointer<QWidget>> windows;
    return windows;
}

// A modal window that no step of a test handles would wait for a click forever: after twice
// the patience it counts as a failure and is closed by force, so that the suite goes on.
class Guard : public QObject {
public:
    Guard()
    {
        qApp->installEventFilter(this);
        connect(&timer_, &QTimer::timeout, this, &Guard::closeForgotten);
        timer_.start(500);
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Show && object->isWidgetType()) {
            auto *w = static_cast<QWidget *>(object);
            // Only modal windows are recorded, each with the time it showed, in milliseconds.
            if (w->isWindow() && w->isModal())
                shown_.append({w, QDateTime::currentMSecsSinceEpoch()});
        }
        return false;
    }

private:
    void closeForgotten()
    {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        for (auto it = shown_.begin(); it != shown_.end();) {
            QWidget *w = it->first;
            if (!w || !w->isVisible()) {
                it = shown_.erase(it);
                continue;
            }
            // A window counts as forgotten only when it is unclaimed and still visible more than 2
            // × Patience ms after it showed.
            if (!claimed().contains(w) && now - it->second > 2 * Patience) {
                ADD_FAILURE() << "a window that no step of the test handles stayed open: "
                              << LayoutRule::describeWindow(w).toStdString() << ", showing: "
                              << visibleTexts(w).join(QStringLiteral(" | ")).toStdString() << " (closed by force)";
                it = shown_.erase(it);
                closeByForce(w);
                // At most one window is closed per tick. The rest are checked 500 ms later, after
                // the forced close's effects have run.
                return;   // closing may have run other steps: look again at the next tick
            }
            ++it;
        }
    }

    QTimer timer_;
    QList<QPair<QPointer<QWidget>, qint64>> shown_;
};

}  // namespace

void installGuard()
{
    // Being static, repeated calls create a single guard. It is never deleted and filters until
    // the program ends.
    static Guard *guard = new Guard;
    Q_UNUSED(guard);
}

bool waitFor(const std::function<bool()> &done, int ms)
{
    return QTest::qWaitFor(done, ms);
}

void settle(QWidget *window)
{
    if (!window)
        return;
    // The wait is bounded by Patience, and a timeout is ignored: the settling goes on regardless.
    if (QWindow *handle = window->windowHandle())
        (void)QTest::qWaitForWindowExposed(handle, Patience);
    // Layouts are settled by posted events; the backing store is painted and flushed to the
    // X server by repaint().
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    QTest::qWait(50);
    window->repaint();
    QCoreApplication::processEvents();
}

void setScreenshotFolder(const QString &f)
{
    folder() = f;
    QDir().mkpath(f);
}

QString screenshotFolder()
{
    return folder();
}

QString screenshot(QWidget *window, const QString &name)
{
    settle(window);
    QScreen *screen = window->screen();
    if (!screen || folder().isEmpty())
        return {};
    const QRect frame = window->frameGeometry();
    // This grabs that rectangle of the screen, not the widget's own painting. The frame and
    // anything lying over the window are included.
    const QPixmap shot = screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    // The counter rises before it is formatted, so the first file is "01-<name>.png".
    const QString file = QDir(folder()).filePath(
        QStringLiteral("%1-%2.png").arg(++shotNumber(), 2, 10, QLatin1Char('0')).arg(name));
    if (shot.isNull() || !shot.save(file)) {
        // A failed grab is recorded as a test failure, but the test goes on and the caller gets an
        // empty name.
        ADD_FAILURE() << "could not grab or save the screenshot " << file.toStdString();
        return {};
    }
    return file;
}

void checkWindow(QWidget *window, const QString &name)
{
    // On null, ASSERT_NE records the failure and returns from this function only.
    ASSERT_NE(window, nullptr) << name.toStdString();
    settle(window);
    QList<LayoutRule::Violation> found = LayoutRule::check(window);
    // A window lies on its screen.
    if (const QScreen *screen = window->screen(); screen && !screen->geometry().contains(window->frameGeometry())) {
        const QRect g = window->frameGeometry();
        found.append({LayoutRule::describeWindow(window), window->objectName(),
                      QString::fromLatin1(window->metaObject()->className()),
                      QStringLiteral("the window (%1, %2) %3 × %4 is not inside its screen of %5 × %6")
                          .arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height())
                          .arg(screen->geometry().width()).arg(screen->geometry().height())});
    }
    const QString file = screenshot(window, name);
    appendToReport(QStringLiteral("%1, %2 × %3 (%4): %5 violation(s)")
                       .arg(LayoutRule::describeWindow(window))
                       .arg(window->frameGeometry().width())
                       .arg(window->frameGeometry().height())
                       .arg(QFileInfo(file).fileName())
                       .arg(found.size()));
    // Each violation goes both to the report file and to the test's failures.
    for (const LayoutRule::Violation &v : found) {
        appendToReport(QStringLiteral("  ") + LayoutRule::describe(v));
        ADD_FAILURE() << "layout rule: " << LayoutRule::describe(v).toStdString();
    }
}

void activate(QWidget *window)
{
    // Menus and other popups take the keyboard without being activated.
    if (!window || window->windowType() == Qt::Popup || QApplication::activeWindow() == window)
        return;
    // While a modal window is open, only it (or one of its own) takes the focus.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != window)
        return;
    // The wait for activation is capped at 2000 ms, and a timeout is ignored.
    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window, 2000);
}

void click(QWidget *widget, Qt::MouseButton button, std::optional<QPoint> at, Qt::KeyboardModifiers modifiers)
{
    ASSERT_NE(widget, nullptr);
    activate(widget->window());
    const QPoint point = inWindow(widget, at.value_or(widget->rect().center()));
    QWindow *window = widget->window()->windowHandle();
    ASSERT_NE(window, nullptr) << "the widget " << widget->objectName().toStdString() << " has no window";
    // The move comes before the click, so hover and enter state are set as they would be for a
    // real mouse.
    QTest::mouseMove(window, point);
    QTest::mouseClick(window, button, modifiers, point);
}

void doubleClick(QWidget *widget, std::optional<QPoint> at)
{
    ASSERT_NE(widget, nullptr);
    const QPoint point = inWindow(widget, at.value_or(widget->rect().center()));
    // Unlike click, this sends to the window's handle without activating the window first.
    QTest::mouseDClick(widget->window()->windowHandle(), Qt::LeftButton, {}, point);
}

// The order is: an open popup, then the active modal window, then the focused window, then the
// first visible main window. It returns null if none of these exists.
QWindow *keyboardWindow()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup->windowHandle();
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal->windowHandle();
    if (QWindow *focused = QGuiApplication::focusWindow())
        return focused;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(w) && w->isVisible())
            return w->windowHandle();
    return nullptr;
}

namespace {
void activateKeyboardWindow(QWindow *window)
{
    // This finds the widget that owns the native window and activates it. activate itself skips
    // popups, and windows other than an open modal one.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->windowHandle() == window)
            activate(w);
}
}  // namespace

void press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWindow *window = keyboardWindow();
    ASSERT_NE(window, nullptr) << "no window takes the keyboard";
    activateKeyboardWindow(window);
    QTest::keyClick(window, key, modifiers);
}

void type(const QString &text)
{
    // The receiving window is looked up again for each character, since a key may open or close a
    // window.
    for (const QChar c : text) {
        QWindow *window = keyboardWindow();
        ASSERT_NE(window, nullptr) << "no window takes the keyboard";
        activateKeyboardWindow(window);
        // Key_unknown with the character as text: widgets receive typed text rather than a key
        // code.
        QTest::sendKeyEvent(QTest::Click, window, Qt::Key_unknown, c, Qt::NoModifier);
    }
}

QMenu *openMenu(QMainWindow *main, const QString &caption)
{
    QMenuBar *bar = main->menuBar();
    QAction *top = findAction(bar->actions(), caption);
    if (!top || !top->menu()) {
        ADD_FAILURE() << "the menu bar has no menu « " << caption.toStdString() << " »";
        return nullptr;
    }
    // The click lands on the centre of the menu title's area in the bar.
    click(bar, Qt::LeftButton, bar->actionGeometry(top).center());
    QMenu *menu = top->menu();
    if (!waitFor([menu] { return menu->isVisible(); })) {
        ADD_FAILURE() << "the menu « " << caption.toStdString() << " » does not open on a click";
        return nullptr;
    }
    settle(menu);
    return menu;
}

// path holds the menu bar title first, then items. An item with a submenu opens it and the search
// continues there. Clicking a final item runs its command at once.
bool chooseMenu(QMainWindow *main, const QStringList &path)
{
    QMenu *menu = openMenu(main, path.first());
    if (!menu)
        return false;
    for (int i = 1; i < path.size(); ++i) {
        QAction *item = findAction(menu->actions(), path[i]);
        if (!item) {
            ADD_FAILURE() << "the menu « " << plain(path[i - 1]).toStdString() << " » has no item « "
                          << path[i].toStdString() << " »";
            menu->close();
            return false;
        }
        const QPoint at = menu->actionGeometry(item).center();
        if (QMenu *sub = item->menu()) {
            click(menu, Qt::LeftButton, at);
            if (!waitFor([sub] { return sub->isVisible(); })) {
                ADD_FAILURE() << "the submenu « " << path[i].toStdString() << " » does not open";
                return false;
            }
            settle(sub);
            menu = sub;
            continue;
        }
        click(menu, Qt::LeftButton, at);   // the command runs now
    }
    return true;
}

bool clickToolButton(QToolBar *bar, const QString &key)
{
    QAction *action = nullptr;
    // Actions are matched by object name, not caption. If several share the name, the last one
    // wins.
    for (QAction *a : bar->actions())
        if (a->objectName() == key)
            action = a;
    QWidget *button = action ? bar->widgetForAction(action) : nullptr;
    if (!button || !button->isVisible()) {
        ADD_FAILURE() << "the toolbar " << bar->objectName().toStdString() << " shows no button « "
                      << key.toStdString() << " »";
        return false;
    }
    click(button);
    return true;
}

QAbstractButton *button(QWidget *window, const QString &caption)
{
    // findChildren searches every descendant, so a button inside a group box is found too. The
    // first visible match wins.
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>())
        if (b->isVisible() && plain(b->text()) == plain(caption))
            return b;
    return nullptr;
}

bool clickButton(QWidget *window, const QString &caption)
{
    QAbstractButton *b = button(window, caption);
    if (!b) {
        ADD_FAILURE() << LayoutRule::describeWindow(window).toStdString() << " shows no button « "
                      << caption.toStdString() << " »; it shows: "
                      << visibleTexts(window).join(QStringLiteral(" | ")).toStdString();
        return false;
    }
    click(b);
    return true;
}

bool whileModal(const QString &what, const std::function<void()> &open, const std::function<void(QWidget *)> &act)
{
    return whileModals(what, open, {act});
}

bool whileModals(const QString &what, const std::function<void()> &open,
                 const QList<std::function<void(QWidget *)>> &acts)
{
    // A modal window already open, for example when this is called from inside another step, is
    // excluded so it is not taken for the new window.
    QPointer<QWidget> before = QApplication::activeModalWidget();
    QStringList stayedOpen;
    QList<Watch::Step> steps;
    for (const auto &act : acts) {
        // Each step claims its window so Guard leaves it alone, settles it, runs the test's act,
        // and closes by force any window still visible, noting it in stayedOpen.
        steps << [&stayedOpen, act](QWidget *shown) {
            QPointer<QWidget> window(shown);
            claimed().append(window);
            settle(window);
            act(window);
            if (window && window->isVisible()) {
                stayedOpen << LayoutRule::describeWindow(window);
                closeByForce(window);
            }
        };
    }
    Watch watch([before](QWidget *w) { return w->isModal() && w != before; }, steps);
    open();
    // A window opened without a loop of its own (QDialog::open), or one that follows another
    // once it is closed, is handled from here.
    for (qsizetype step = 0; step < acts.size(); ++step) {
        if (!waitFor([&] { return watch.stepsStarted() > step; }, Patience))
            break;
        waitFor([&] { return watch.finished() || watch.stepsStarted() > step + 1; }, 6 * Patience);
    }
    // If every window opened, the last step gets up to 6 × Patience to end. Otherwise the wait is
    // zero.
    waitFor([&] { return watch.finished(); }, watch.stepsStarted() == acts.size() ? 6 * Patience : 0);
    EXPECT_EQ(watch.stepsStarted(), acts.size())
        << what.toStdString() << ": " << acts.size() << " window(s) should open one after the other; "
        << watch.stepsStarted() << " opened within " << Patience << " ms each";
    // A step is only required to end when every window opened. A missing window is already
    // reported above.
    EXPECT_TRUE(watch.finished() || watch.stepsStarted() < acts.size())
        << what.toStdString() << ": the windows' steps did not end";
    EXPECT_TRUE(stayedOpen.isEmpty()) << what.toStdString() << ": a window stayed open after its last step (closed by force): "
                                      << stayedOpen.join(QStringLiteral(", ")).toStdString();
    return watch.stepsStarted() == acts.size();
}

bool whilePopup(const QString &what, const std::function<void()> &open, const std::function<void(QMenu *)> &act)
{
    bool stayedOpen = false;
    // A single step is matched to the first QMenu that shows. A menu left open by the act is
    // closed and counted as a failure.
    Watch watch([](QWidget *w) { return qobject_cast<QMenu *>(w) != nullptr; },
                {[&](QWidget *shown) {
                    QPointer<QMenu> menu(static_cast<QMenu *>(shown));
                    settle(menu);
                    act(menu);
                    if (menu && menu->isVisible()) {
                        stayedOpen = true;
                        menu->close();
                    }
                }});
    open();
    waitFor([&] { return watch.finished(); }, Patience);
    EXPECT_TRUE(watch.fired()) << what.toStdString() << ": no menu opened within " << Patience << " ms";
    EXPECT_FALSE(stayedOpen) << what.toStdString() << ": the menu stayed open after its last step (closed by force)";
    return watch.fired();
}

// The captions are recorded raw, with their '&' and any tab part, and the menu is then closed. The
// result is null if no menu shows within 1000 ms.
QMenu *popupAfter(const std::function<void()> &open, QStringList *captions)
{
    QMenu *seen = nullptr;
    Watch watch([](QWidget *w) { return qobject_cast<QMenu *>(w) != nullptr; },
                {[&](QWidget *shown) {
                    auto *menu = static_cast<QMenu *>(shown);
                    seen = menu;
                    if (captions) {
                        for (QAction *a : menu->actions())
                            if (a->isVisible() && !a->isSeparator())
                                *captions << a->text();
                    }
                    menu->close();
                }});
    open();
    // Nothing may show: a short bounded wait for a menu that would.
    waitFor([&] { return watch.finished(); }, 1000);
    return seen;
}

QString plain(const QString &caption)
{
    // Worked example: "&Save && Exit\tCtrl+S" is cut to "&Save && Exit". "&&" is held as \x01, the
    // single '&' is removed, and \x01 becomes '&' again, giving "Save & Exit".
    QString text = caption.section(QLatin1Char('\t'), 0, 0);
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

QStringList visibleTexts(QWidget *window)
{
    // The title comes first, then the texts of visible labels, buttons, group boxes, tabs and
    // combo boxes. Button and tab texts are passed through plain(), while label texts are kept as
    // they are.
    QStringList texts{window->windowTitle()};
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisible())
            continue;
        if (auto *label = qobject_cast<QLabel *>(w))
            texts << label->text();
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            texts << plain(b->text());
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            texts << g->title();
        else if (auto *tabs = qobject_cast<QTabBar *>(w))
            for (int i = 0; i < tabs->count(); ++i)
                texts << plain(tabs->tabText(i));
        else if (auto *combo = qobject_cast<QComboBox *>(w))
            texts << combo->currentText();
    }
    if (auto *menu = qobject_cast<QMenu *>(window))
        for (QAction *a : menu->actions())
            if (a->isVisible() && !a->isSeparator())
                texts << plain(a->text());
    // Untitled windows and empty labels would only add blank entries to failure messages, so empty
    // strings are dropped.
    texts.removeAll(QString());
    return texts;
}

}  // namespace Drive
