#include "platform/Consola.h"

#include <QFileInfo>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <shellapi.h>

namespace quertix::consola {

QStringList argumentos(int argc, char* argv[]) {
    // The narrow argv holds the ANSI code page's rendering of the command line: a name in
    // another script would arrive as question marks. The wide command line has it whole.
    (void)argv;
    QStringList r;
    int cuantos = 0;
    if (LPWSTR* anchos = CommandLineToArgvW(GetCommandLineW(), &cuantos)) {
        for (int i = 1; i < cuantos; ++i)
            r << QString::fromWCharArray(anchos[i]);
        LocalFree(anchos);
        return r;
    }
    for (int i = 1; i < argc; ++i)
        r << QString::fromLocal8Bit(argv[i]);
    return r;
}

QString carpetaDelPrograma() {
    wchar_t ruta[32768];
    const DWORD n = GetModuleFileNameW(nullptr, ruta, DWORD(std::size(ruta)));
    if (n == 0 || n >= std::size(ruta))
        return QString();
    return QFileInfo(QString::fromWCharArray(ruta, int(n))).absolutePath();
}

bool hayPantalla() {
    // A Windows session always has its desktop.
    return true;
}

void antesDeLaVentana() {
    // Only this process on the console: Windows made it for us.
    DWORD procesos[2];
    if (GetConsoleProcessList(procesos, 2) == 1)
        FreeConsole();
}

QByteArray bytes(const QString& texto) {
    return texto.toUtf8();
}

QString texto(const QByteArray& bytes) {
    return QString::fromUtf8(bytes);
}

bool escribir(std::FILE* flujo, const QByteArray& bytes) {
    std::fflush(flujo);
    const HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(flujo)));
    DWORD modo = 0;
    if (h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &modo)) {
        // A console shows its own characters whatever its code page: written as UTF-16, the
        // accents of the help read right in cmd.exe and PowerShell alike.
        const std::wstring ancho = QString::fromUtf8(bytes).toStdWString();
        DWORD escritos = 0;
        return ancho.empty() || WriteConsoleW(h, ancho.data(), DWORD(ancho.size()), &escritos, nullptr);
    }
    // A file or a pipe gets the bytes as they are: the C runtime's text mode would turn the
    // CR LF of the generated code into CR CR LF.
    (void)_setmode(_fileno(flujo), _O_BINARY);
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), flujo) == size_t(bytes.size());
}

} // namespace quertix::consola
