#pragma once

class QMdiArea;

// The arrangements of the "Fenêtre" menu besides the cascade that QMdiArea has.
// Horizontal tiling stacks the document windows one above another, each the full width;
// vertical tiling sets them side by side; icons line up the minimised windows at the bottom.
void tileHorizontally(QMdiArea *area);
void tileVertically(QMdiArea *area);
void arrangeIcons(QMdiArea *area);
