// A stand-in for a Linux program, for tests that run under Wine: Windows programs cannot start
// Linux ones, but Wine can. Built as NAME.exe, it runs the Linux program NAME (found on the Linux
// PATH) with the same arguments, a path on a Windows drive (C:\...) turned into the Linux path
// of that drive's folder, and ends with its exit code. What the Linux program writes on its
// outputs is passed on to this program's own (through files: Wine's pipes drop the end of what a
// Linux program writes into them). The tests read PDF files with poppler's pdftotext, pdfinfo and
// pdfimages.

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

using SpawnFunction = long (*)(char *const argv[], int wait);   // Wine's ntdll

// "X:\a\b" becomes "$WINEPREFIX/dosdevices/x:/a/b" (a link to that drive's folder); any other
// argument is passed as it is, in UTF-8.
char *unixArgument(const wchar_t *argument, const char *prefix)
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

// Copies a file's bytes to one of this program's outputs, then deletes the file.
void passOn(const wchar_t *file, DWORD output)
{
    const HANDLE in = CreateFileW(file, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (in != INVALID_HANDLE_VALUE) {
        const HANDLE out = GetStdHandle(output);
        char buffer[65536];
        DWORD got = 0, written = 0;
        while (ReadFile(in, buffer, sizeof buffer, &got, nullptr) && got > 0)
            WriteFile(out, buffer, got, &written, nullptr);
        CloseHandle(in);
    }
    DeleteFileW(file);
}

}  // namespace

int main()
{
    const auto spawn = reinterpret_cast<SpawnFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "__wine_unix_spawnvp")));
    const char *prefix = std::getenv("WINEPREFIX");
    if (!spawn || !prefix) {
        std::fputs("unixbridge: this runs under Wine only, with WINEPREFIX set\n", stderr);
        return 127;
    }
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments || count < 1)
        return 127;

    // The Linux program's name: this program's own, without folder and extension.
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    wchar_t *name = std::wcsrchr(self, L'\\') ? std::wcsrchr(self, L'\\') + 1 : self;
    if (wchar_t *dot = std::wcsrchr(name, L'.'))
        *dot = 0;

    // The files that take its outputs.
    wchar_t folder[MAX_PATH], out[MAX_PATH], err[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    GetTempFileNameW(folder, L"out", 0, out);
    GetTempFileNameW(folder, L"err", 0, err);

    // sh -c 'exec "$@" >OUT 2>ERR' with the program and its arguments.
    char **argv = static_cast<char **>(std::calloc(count + 8, sizeof(char *)));
    int n = 0;
    argv[n++] = const_cast<char *>("/bin/sh");
    argv[n++] = const_cast<char *>("-c");
    argv[n++] = const_cast<char *>("out=$1 err=$2; shift 2; exec \"$@\" <&- >\"$out\" 2>\"$err\"");
    argv[n++] = const_cast<char *>("sh");
    argv[n++] = unixArgument(out, prefix);
    argv[n++] = unixArgument(err, prefix);
    argv[n++] = unixArgument(name, nullptr);
    for (int i = 1; i < count; ++i)
        argv[n++] = unixArgument(arguments[i], prefix);
    const int code = int(spawn(argv, 1));
    passOn(out, STD_OUTPUT_HANDLE);
    passOn(err, STD_ERROR_HANDLE);
    return code;
}
