#pragma once

// Programs that draw without a display (torvale-pdf, the unit tests) run on Qt's offscreen
// platform. On Linux it finds the system's fonts through fontconfig; on Windows it reads font
// files from one folder only, Qt's own (which holds none), so that every text would be drawn in
// no font at all. Called before the application object is made, this chooses the offscreen
// platform and, on Windows, points it at the system's fonts folder, unless QT_QPA_FONTDIR says
// otherwise.
namespace Headless {
void usePlatform();

// Whether pages may be drawn in several threads at once. Not on Windows: there the offscreen
// platform's fonts are FreeType's, read from the Fonts folder, and a program that had drawn with
// them in several threads corrupted its heap as it ended (seen under Wine, one run in four with
// six sheets); one thread draws every page there.
bool drawsInThreads();
}
