#pragma once

#include <QString>

#include <cstdio>

// What a command-line program says on its output or error output.
namespace Console {
// Writes one line and flushes it, so that the two streams stay in order when they go to the same
// place. Into a file or a pipe the text goes in the system's 8-bit encoding; on a Windows console,
// whose code page is not the system's, as wide characters, so that « » and accents show.
void writeLine(std::FILE *stream, const QString &text);
}
