/*
 * Writes one line to the output or error stream. On Windows, when the stream's handle is a
 * console, the line is written as UTF-16 through WriteConsoleW; otherwise it goes through C stdio
 * in the local 8-bit encoding.
 */
#include "platform/console.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace Console {

void writeLine(std::FILE *stream, const QString &text)
{
#ifdef Q_OS_WIN
    const HANDLE handle = GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
        // Text still buffered by stdio is flushed first, so it is not printed after this line.
        std::fflush(stream);
        const QString line = text + QStringLiteral("\r\n");
        DWORD written = 0;
        WriteConsoleW(handle, reinterpret_cast<const wchar_t *>(line.utf16()), DWORD(line.size()), &written, nullptr);
        return;
    }
#endif
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

}  // namespace Console
