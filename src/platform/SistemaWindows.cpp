/*
 * Carries paths, error codes, open files and locks between the Windows API and code written around
 * descriptors and errno. Opening goes through a Windows handle that is then wrapped in a C runtime
 * descriptor; the lock functions take that descriptor and get the handle back from it. Failures to
 * open come out as -1 with errno set, while the lock functions answer only true or false.
 */
#include "platform/SistemaWindows.h"

#include <cerrno>

#include <fcntl.h>
#include <io.h>

namespace quertix::windows {

namespace {
// The byte the lock covers: locks may lie past the end of a file, and no file of the program
// comes near this size.
constexpr DWORD kCerrojoBajo = 0xfffffff0u;
// High half of the offset: together they give 0x7ffffffffffffff0, 16 bytes below 2^63, so the
// locked byte still has a positive signed 64-bit offset.
constexpr DWORD kCerrojoAlto = 0x7fffffffu;
} // namespace

std::wstring ancho(const QByteArray& nativa) {
    return QString::fromUtf8(nativa).toStdWString();
}

// Several codes share one errno value, so the exact cause is lost: a sharing violation and a lock
// violation both become EBUSY. A code not listed becomes EIO.
int errnoDe(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
    case ERROR_CANNOT_MAKE:
        return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
        return EBUSY;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_NOT_SAME_DEVICE:
        return EXDEV;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_DIR_NOT_EMPTY:
        return ENOTEMPTY;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION:
        return ENOSYS;
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_PARAMETER:
        return EINVAL;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    default:
        return EIO;
    }
}

int fallaConUltimoError() {
    errno = errnoDe(GetLastError());
    return -1;
}

HANDLE manejador(int fd) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

int abrir(const QByteArray& ruta, DWORD acceso, DWORD creacion, int banderasCrt) {
    // Backup semantics let the call open a folder too, which CreateFileW otherwise refuses.
    const HANDLE h = CreateFileW(ancho(ruta).c_str(), acceso, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, creacion, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return fallaConUltimoError();
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), banderasCrt | _O_BINARY | _O_NOINHERIT);
    if (fd < 0) {
        // No descriptor took the handle over, so it is closed here; after a success, closing the
        // descriptor closes the handle as well.
        CloseHandle(h);
        errno = EMFILE;
    }
    return fd;
}

bool tomarCerrojo(int fd) {
    OVERLAPPED donde{};
    donde.Offset = kCerrojoBajo;
    donde.OffsetHigh = kCerrojoAlto;
    // Fails at once instead of waiting when the byte is already locked through another handle.
    return LockFileEx(manejador(fd), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &donde);
}

// Finds out by taking the lock and giving it back, so for a moment this call holds it itself.
bool cerrojoLibre(int fd) {
    if (!tomarCerrojo(fd))
        return false;
    OVERLAPPED donde{};
    donde.Offset = kCerrojoBajo;
    donde.OffsetHigh = kCerrojoAlto;
    UnlockFileEx(manejador(fd), 0, 1, 0, &donde);
    return true;
}

} // namespace quertix::windows
