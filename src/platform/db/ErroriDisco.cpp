// The files of an archive as SQLite reaches them, with one change: a read
// that the system refuses with an I/O error (a disk that fails, a network
// folder that stops answering) stays an I/O error. SQLite's own file layer
// turns such a read into a "corrupt file system" result, which the engine
// then reports as a damaged archive; here it is reported as what it is, so
// that the operator reads "Errore del disco o della rete" and knows that
// the archive will answer again with the share.
#include "platform/db/Internal.h"

#include <sqlite3.h>

#include <cstring>

namespace db::detail {

namespace {

sqlite3_vfs* base = nullptr;

struct File {
    sqlite3_file head;   // SQLite's view: the methods below
    sqlite3_file* real;  // the base layer's file, right after this struct
};

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

int readFile(sqlite3_file* f, void* buf, int n, sqlite3_int64 at)
{
    const int rc = real(f)->pMethods->xRead(real(f), buf, n, at);
    return rc == SQLITE_IOERR_CORRUPTFS ? SQLITE_IOERR_READ : rc;
}

int closeFile(sqlite3_file* f)
{
    sqlite3_file* r = real(f);
    return r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
}

int writeFile(sqlite3_file* f, const void* b, int n, sqlite3_int64 at) { return real(f)->pMethods->xWrite(real(f), b, n, at); }
int truncateFile(sqlite3_file* f, sqlite3_int64 n) { return real(f)->pMethods->xTruncate(real(f), n); }
int syncFile(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
int fileSize(sqlite3_file* f, sqlite3_int64* n) { return real(f)->pMethods->xFileSize(real(f), n); }
int lockFile(sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); }
int unlockFile(sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); }
int checkReserved(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int fileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int sectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int deviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int shmMap(sqlite3_file* f, int i, int size, int extend, void volatile** p)
{
    return real(f)->pMethods->xShmMap(real(f), i, size, extend, p);
}
int shmLock(sqlite3_file* f, int offset, int n, int flags) { return real(f)->pMethods->xShmLock(real(f), offset, n, flags); }
void shmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int shmUnmap(sqlite3_file* f, int del) { return real(f)->pMethods->xShmUnmap(real(f), del); }
int fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** p) { return real(f)->pMethods->xFetch(real(f), at, n, p); }
int unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return real(f)->pMethods->xUnfetch(real(f), at, p); }

const sqlite3_io_methods methods = {
    3,          closeFile,    readFile,   writeFile, truncateFile, syncFile,   fileSize,
    lockFile,   unlockFile,   checkReserved, fileControl, sectorSize, deviceCharacteristics,
    shmMap,     shmLock,      shmBarrier, shmUnmap,  fetch,        unfetch,
};

int openFile(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    File* mine = reinterpret_cast<File*>(f);
    mine->real = reinterpret_cast<sqlite3_file*>(mine + 1);
    std::memset(mine->real, 0, size_t(base->szOsFile));
    const int rc = base->xOpen(base, name, mine->real, flags, outFlags);
    // Without methods of the base file there is nothing to close.
    mine->head.pMethods = mine->real->pMethods ? &methods : nullptr;
    return rc;
}

int deleteFile(sqlite3_vfs*, const char* name, int syncDir) { return base->xDelete(base, name, syncDir); }
int access(sqlite3_vfs*, const char* name, int flags, int* out) { return base->xAccess(base, name, flags, out); }
int fullPathname(sqlite3_vfs*, const char* name, int n, char* out) { return base->xFullPathname(base, name, n, out); }
void* dlOpen(sqlite3_vfs*, const char* name) { return base->xDlOpen(base, name); }
void dlError(sqlite3_vfs*, int n, char* msg) { base->xDlError(base, n, msg); }
void (*dlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return base->xDlSym(base, h, sym); }
void dlClose(sqlite3_vfs*, void* h) { base->xDlClose(base, h); }
int randomness(sqlite3_vfs*, int n, char* out) { return base->xRandomness(base, n, out); }
int sleep(sqlite3_vfs*, int us) { return base->xSleep(base, us); }
int currentTime(sqlite3_vfs*, double* t) { return base->xCurrentTime(base, t); }
int lastError(sqlite3_vfs*, int n, char* out) { return base->xGetLastError ? base->xGetLastError(base, n, out) : 0; }
int currentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) { return base->xCurrentTimeInt64(base, t); }
int setSystemCall(sqlite3_vfs*, const char* name, sqlite3_syscall_ptr p) { return base->xSetSystemCall(base, name, p); }
sqlite3_syscall_ptr getSystemCall(sqlite3_vfs*, const char* name) { return base->xGetSystemCall(base, name); }
const char* nextSystemCall(sqlite3_vfs*, const char* name) { return base->xNextSystemCall(base, name); }

}  // namespace

void installDiskErrorVfs()
{
    static sqlite3_vfs vfs;
    if (base)
        return;
    base = sqlite3_vfs_find(nullptr);
    if (!base || base->iVersion < 3)
        return;
    vfs = *base;
    vfs.szOsFile = int(sizeof(File)) + base->szOsFile;
    vfs.zName = "ondaris";
    vfs.pNext = nullptr;
    vfs.pAppData = nullptr;
    vfs.xOpen = openFile;
    vfs.xDelete = deleteFile;
    vfs.xAccess = access;
    vfs.xFullPathname = fullPathname;
    vfs.xDlOpen = dlOpen;
    vfs.xDlError = dlError;
    vfs.xDlSym = dlSym;
    vfs.xDlClose = dlClose;
    vfs.xRandomness = randomness;
    vfs.xSleep = sleep;
    vfs.xCurrentTime = currentTime;
    vfs.xGetLastError = lastError;
    vfs.xCurrentTimeInt64 = currentTimeInt64;
    vfs.xSetSystemCall = setSystemCall;
    vfs.xGetSystemCall = getSystemCall;
    vfs.xNextSystemCall = nextSystemCall;
    sqlite3_vfs_register(&vfs, 1);
}

}  // namespace db::detail
