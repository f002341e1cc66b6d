#pragma once

#include <QPoint>
#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>

#include <functional>
#include <optional>

class QAbstractButton;
class QMainWindow;
class QMenu;
class QToolBar;
class QWidget;
class QWindow;

// Drives the program on the real display as a user would: clicks and keys go through the
// windows' event handling (QTest on the xcb windows), menus are opened on the menu bar and
// their items clicked. Every wait is bounded.
namespace Drive {

// The bound of every wait for the program, in milliseconds.
constexpr int Patience = 10000;

// Runs the event loop until `done` holds or `ms` have passed; true when it holds.
bool waitFor(const std::function<bool()> &done, int ms = Patience);

// Lets a window be exposed, laid out and painted.
void settle(QWidget *window);

// The window as the X screen shows it, saved as NN-name.png in the screenshot folder. Returns
// the file's path, or an empty text when nothing could be grabbed.
QString screenshot(QWidget *window, const QString &name);

// The layout rule over every visible widget of the window (each violation is reported as a
// test failure and written to the layout report), then its screenshot.
void checkWindow(QWidget *window, const QString &name);

// Where the screenshots and the layout report go (TORVALE_SCREENSHOTS); set by the test main.
void setScreenshotFolder(const QString &folder);
QString screenshotFolder();

// The X server has no window manager: the suite activates a window before it clicks or types
// in it, as a window manager does on a click.
void activate(QWidget *window);

// A click at the widget's centre, or at the point given in its own coordinates.
void click(QWidget *widget, Qt::MouseButton button = Qt::LeftButton, std::optional<QPoint> at = {},
           Qt::KeyboardModifiers modifiers = {});
void doubleClick(QWidget *widget, std::optional<QPoint> at = {});

// A key pressed and released in the window that has the keyboard: the open popup, the modal
// window, or the focused window.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {});
void type(const QString &text);
QWindow *keyboardWindow();

// Opens the menu bar's menu captioned path[0] with a click, then clicks each item in turn (a
// submenu opens under the pointer). Captions are compared without their "&". False, with a
// test failure, when an item is missing or a menu does not open.
bool chooseMenu(QMainWindow *main, const QStringList &path);
// Opens a top menu with a click and leaves it open; nullptr when it does not open.
QMenu *openMenu(QMainWindow *main, const QString &caption);

// Clicks the toolbar button whose action is named `key`.
bool clickToolButton(QToolBar *bar, const QString &key);

// The visible button of the window captioned so (without "&"), or nullptr.
QAbstractButton *button(QWidget *window, const QString &caption);
// Clicks it; a test failure when there is none.
bool clickButton(QWidget *window, const QString &caption);

// Watches for modal windows that no step handles (see whileModal): after twice the patience
// such a window is a failure and is closed by force. Installed once by the test main.
void installGuard();

// Runs `open`, which should open a modal window (or, for whilePopup, a popup menu); once it
// shows, `act` runs on it inside the window's own event loop and should close it. A window
// left open is closed by force and counts as a failure; a window that does not show within
// the patience is a failure too. True when the window showed.
bool whileModal(const QString &what, const std::function<void()> &open, const std::function<void(QWidget *)> &act);
// The same for windows that open one after the other from one action: each act runs on the
// next window that shows, once the one before has closed (a question, then a file dialog).
bool whileModals(const QString &what, const std::function<void()> &open,
                 const QList<std::function<void(QWidget *)>> &acts);
bool whilePopup(const QString &what, const std::function<void()> &open, const std::function<void(QMenu *)> &act);
// Runs `open` and reports whether a popup menu showed; it is closed at once. Waits a short
// bounded time, since showing nothing is an acceptable outcome.
QMenu *popupAfter(const std::function<void()> &open, QStringList *captions = nullptr);

// The texts a window shows: its title, its labels', buttons', frames' and tabs' captions.
QStringList visibleTexts(QWidget *window);
// Captions without "&" and without the shortcut after a tab.
QString plain(const QString &caption);

}  // namespace Drive
