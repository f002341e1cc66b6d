/*
 * Lays out an MDI area's visible sub-windows. Tiling shares the viewport evenly among the windows
 * that are not minimised, in the area's list order. Icon arranging packs the minimised windows in
 * rows from the bottom left, going upward.
 */
#include "shell/windowarrangement.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

QList<QMdiSubWindow *> openWindows(QMdiArea *area, bool minimised)
{
    QList<QMdiSubWindow *> windows;
    for (QMdiSubWindow *w : area->subWindowList())
        if (w->isVisible() && w->isMinimized() == minimised)
            windows << w;
    return windows;
}

void tile(QMdiArea *area, Qt::Orientation stacking)
{
    const QList<QMdiSubWindow *> windows = openWindows(area, false);
    if (windows.isEmpty())
        return;
    const QRect space = area->viewport()->rect();
    const int n = static_cast<int>(windows.size());
    for (int i = 0; i < n; ++i) {
        QRect r;
        if (stacking == Qt::Vertical) {
            // Integer share: a 500-pixel height over 3 windows gives 166 each, leaving 2 pixels
            // unused at the bottom.
            const int h = space.height() / n;
            r = QRect(0, i * h, space.width(), h);
        } else {
            const int w = space.width() / n;
            r = QRect(i * w, 0, w, space.height());
        }
        // Restored first so that a maximised window takes the geometry set below.
        windows[i]->showNormal();
        // A window never shrinks below what its document needs (a sheet's fixed form, a
        // scenario's few lines): it then overlaps the next one, whole.
        r.setSize(r.size().expandedTo(windows[i]->minimumSizeHint()));
        windows[i]->setGeometry(r);
    }
}

}  // namespace

void tileHorizontally(QMdiArea *area)
{
    tile(area, Qt::Vertical);
}

void tileVertically(QMdiArea *area)
{
    tile(area, Qt::Horizontal);
}

void arrangeIcons(QMdiArea *area)
{
    const QRect space = area->viewport()->rect();
    int x = 0;
    int y = space.bottom();
    for (QMdiSubWindow *w : openWindows(area, true)) {
        const QSize s = w->size();
        // A row wraps only once it holds a window, so a window wider than the viewport still sits
        // at the left. The next row rises by the height of the window that wraps.
        if (x > 0 && x + s.width() > space.width()) {
            x = 0;
            y -= s.height();
        }
        w->move(x, y - s.height() + 1);
        x += s.width();
    }
}
