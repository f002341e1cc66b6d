#pragma once

#include <QList>
#include <QString>

class QWidget;

// The layout rule that every visible widget of every window keeps, on a real display:
//  - it lies inside its parent and is not empty;
//  - a label's, button's, check box's, frame's or tab's caption fits (it is not clipped);
//  - a box filled with a value shows that value's beginning.
namespace LayoutRule {

struct Violation {
    QString window;      // objectName « title »
    QString widget;      // objectName, or the path of parents when it has none
    QString className;
    QString problem;     // what is wrong, with the numbers
};

QList<Violation> check(QWidget *window);
QString describe(const Violation &v);
QString describeWindow(const QWidget *window);

}  // namespace LayoutRule
