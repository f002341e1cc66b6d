/*
 * Records each paint call of the page device as a Drawing stamped with the font, colour, line
 * settings and page in force, instead of drawing it. Positions pass through toUnits before they
 * are kept, and starting and finishing obey one-shot failure reasons that tests set beforehand.
 */
#include "platform/recordingsurface.h"

RecordingSurface::RecordingSurface(QSizeF printable, double dpi) : printable_(printable), dpi_(dpi) {}

RecordingSurface::Drawing RecordingSurface::drawing(Op op) const
{
    // Only the settings are filled here; each painting method then adds its own positions, text or
    // picture size to the copy.
    Drawing d{op, {}, {}, {}, fontName(), font().pointSizeF(), font().bold(), font().italic(),
              font().underline(), textColour(), lineWidth(), drawnLineStyle(), {}, page_};
    return d;
}

QList<RecordingSurface::Drawing> RecordingSurface::all(Op op) const
{
    QList<Drawing> found;
    for (const Drawing &d : drawings)
        if (d.op == op)
            found.append(d);
    return found;
}

QStringList RecordingSurface::texts() const
{
    QStringList found;
    for (const Drawing &d : drawings)
        if (d.op == Op::Text)
            found.append(d.text);
    return found;
}

bool RecordingSurface::startDocument()
{
    // Each document counts its pages from 1 again, even one that then fails to start.
    page_ = 1;
    if (failToStart.isEmpty())
        return true;
    error_ = failToStart;
    failToStart.clear();
    return false;
}

void RecordingSurface::paintText(QPointF at, const QString &text)
{
    Drawing d = drawing(Op::Text);
    d.at = toUnits(at);
    d.text = text;
    drawings.append(d);
}

void RecordingSurface::paintLine(QPointF from, QPointF to)
{
    Drawing d = drawing(Op::Line);
    d.at = toUnits(from);
    d.to = toUnits(to);
    drawings.append(d);
}

void RecordingSurface::paintRectangle(QPointF corner, QPointF opposite)
{
    Drawing d = drawing(Op::Rectangle);
    d.at = toUnits(corner);
    d.to = toUnits(opposite);
    drawings.append(d);
}

void RecordingSurface::paintPicture(const QImage &picture, const QRectF &target)
{
    Drawing d = drawing(Op::Picture);
    d.at = toUnits(target.topLeft());
    d.to = toUnits(target.bottomRight());
    d.pictureSize = picture.size();
    drawings.append(d);
}

void RecordingSurface::startNewPage()
{
    // The count moves first, so the NewPage drawing carries the number of the page it begins.
    ++page_;
    drawings.append(drawing(Op::NewPage));
}

bool RecordingSurface::finishDocument()
{
    // EndDocument is kept even when sending fails; only a document that is sent counts.
    drawings.append(drawing(Op::EndDocument));
    if (!failToFinish.isEmpty()) {
        error_ = failToFinish;
        failToFinish.clear();
        return false;
    }
    ++documents;
    return true;
}
