// A stand-in for a Linux program, for tests that run under Wine: Windows programs cannot start
// Linux ones, but Wine can. Built as NAME.exe, it runs the Linux program NAME (found on the Linux
// PATH) with the same arguments, a path on a Windows drive (C:\...) turned into the Linux path
// of that drive's folder, and ends with its exit code. Its standard input and outputs are this
// program's own. The tests read PDF files with poppler's pdftotext, pdfinfo and pdfimages.

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

using SpawnFunction = long (*)(char *const argv[], int wait);   // Wine's ntdll

// "X:\a\b" becomes "$WINEPREFIX/dosdevices/x:/a/b" (a link to that drive's folder); any other
// argument is passed as it is, in UTF-8.
static char *unixArgument(const wchar_t *argument, const char *prefix)
{
    int size = WideCharToMultiByte(CP_UTF8, 0, argument, -1, NULL, 0, NULL, NULL);
    char *utf8 = static_cast<char *>(std::malloc(size));
    WideCharToMultiByte(CP_UTF8, 0, argument, -1, utf8, size, NULL, NULL);
    const bool isDrivePath = ((utf8[0] | 0x20) >= 'a' && (utf8[0] | 0x20) <= 'z') && utf8[1] == ':'
        && (utf8[2] == '\\' || utf8[2] == '/');
    if (!isDrivePath || !prefix)
        return utf8;
    char *path = static_cast<char *>(std::malloc(std::strlen(prefix) + std::strlen(utf8) + 32));
    sprintf(path, "%s/dosdevices/%c:%s", prefix, utf8[0] | 0x20, utf8 + 2);
    for (char *c = path + strlen(prefix); *c; ++c)
        if (*c == '\\')
            *c = '/';
    free(utf8);
    return path;
}

int main(void)
{
    const auto spawn = reinterpret_cast<SpawnFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "__wine_unix_spawnvp")));
    if (!spawn) {
        fputs("unixbridge: this runs under Wine only\n", stderr);
        return 127;
    }
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments || count < 1)
        return 127;

    // The Linux program's name: this program's own, without folder and extension.
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(NULL, self, MAX_PATH);
    wchar_t *name = wcsrchr(self, L'\\') ? wcsrchr(self, L'\\') + 1 : self;
    wchar_t *dot = wcsrchr(name, L'.');
    if (dot)
        *dot = 0;

    const char *prefix = getenv("WINEPREFIX");
    char **argv = static_cast<char **>(std::calloc(count + 1, sizeof(char *)));
    argv[0] = unixArgument(name, NULL);
    for (int i = 1; i < count; ++i)
        argv[i] = unixArgument(arguments[i], prefix);
    fflush(stdout);
    return int(spawn(argv, 1));
}
