#pragma once

// What the Windows side of the platform shares among its files: paths as the wide API wants
// them, the system's error codes as errno values, files opened through CreateFileW (so that
// others may still read, rename or delete them, as on POSIX) and the lock that tells a running
// write from a killed one. Only the *Windows.cpp files include it.

#include <QByteArray>
#include <QString>

#include <string>

#include <windows.h>

namespace quertix::windows {

// A path of the program's (UTF-8, as archivos::nativo makes it on Windows) for the wide API.
std::wstring ancho(const QByteArray& nativa);

// The errno value closest to a Windows error code.
int errnoDe(DWORD error);
// errno set from GetLastError(), and -1, for a failed call.
int fallaConUltimoError();

// The system's handle of a C runtime descriptor.
HANDLE manejador(int fd);

// Opens or creates a file through CreateFileW with every sharing mode, in binary mode and not
// inherited. The descriptor, or -1 with errno set.
int abrir(const QByteArray& ruta, DWORD acceso, DWORD creacion, int banderasCrt);

// The lock a running write holds on one byte far past any content, so that the file can still
// be read while it is held. tomar: false when another handle holds it; libre: whether nobody
// does (the file itself open through `fd`).
bool tomarCerrojo(int fd);
bool cerrojoLibre(int fd);

} // namespace quertix::windows
