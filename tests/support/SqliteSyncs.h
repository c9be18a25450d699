/*
 * Replaces only xOpen in a copy of the default VFS and registers that copy as the default, so
 * connections opened afterwards go through it. Each opened file becomes a shim with the real VFS's
 * own file right behind it, in the one block SQLite allocates. SQLite calls the shim's method
 * table, whose entries forward to the real file; the sync entry first adds to m_syncs and runs the
 * callback. Shims point back to the SqliteSyncs object, so it must be made before the connections
 * it watches and outlive them.
 */
#pragma once
// Watches the syncs SQLite itself makes of the files it writes: a file system of SQLite's
// (a VFS) put in front of the default one while it lives, passing every call on and noting each
// sync, of a database or of its log, in order. With WriteSteps it shows where SQLite's syncs
// fall among the writing rule's steps. One at a time, on one thread.

#include <sqlite3.h>

#include <cstring>
#include <new>
#include <functional>
#include <string>
#include <vector>

class SqliteSyncs
{
public:
    // Log is the write-ahead log alone; a rollback journal or a temporary file counts as Other.
    enum class Kind { Database, Log, Other };
    struct Sync {
        Kind kind;
        std::string path;
    };

    // onSync (when given) is called at each sync, before it reaches the disk.
    explicit SqliteSyncs(std::function<void(const Sync &)> onSync = {}) : m_onSync(std::move(onSync))
    {
        m_real = sqlite3_vfs_find(nullptr);
        m_vfs = *m_real;
        m_vfs.zName = "orv-sync-watch";
        // SQLite allocates szOsFile bytes for each file it opens, so the size must cover the shim
        // and the real file behind it.
        m_vfs.szOsFile = int(sizeof(File)) + m_real->szOsFile;
        m_vfs.pAppData = this;
        m_vfs.xOpen = &Open;
        sqlite3_vfs_register(&m_vfs, 1);
    }
    ~SqliteSyncs()
    {
        // Unregistering the default leaves SQLite to pick another arbitrarily; registering m_real
        // again with 1 makes it the default for certain.
        sqlite3_vfs_unregister(&m_vfs);
        sqlite3_vfs_register(m_real, 1);
    }
    // SQLite holds the address of m_vfs, and pAppData holds this, so the object must stay where it
    // was made.
    SqliteSyncs(const SqliteSyncs &) = delete;
    SqliteSyncs &operator=(const SqliteSyncs &) = delete;

    // A reference to the live list: later syncs add to it and Clear() empties it, so copy it to
    // keep a state.
    const std::vector<Sync> &Taken() const { return m_syncs; }
    void Clear() { m_syncs.clear(); }
    int Count(Kind kind) const
    {
        int n = 0;
        for (const Sync &s : m_syncs)
            n += s.kind == kind;
        return n;
    }

private:
    struct File {
        sqlite3_file base;
        SqliteSyncs *owner;
        Kind kind;
        std::string path;
        sqlite3_io_methods methods;
        // this + 1 steps over one whole File: were File 200 bytes long, the real file would start
        // at byte 200 of the block.
        sqlite3_file *Real() { return reinterpret_cast<sqlite3_file *>(this + 1); }
    };
    static File *Of(sqlite3_file *f) { return reinterpret_cast<File *>(f); }
    static sqlite3_file *RealOf(sqlite3_file *f) { return Of(f)->Real(); }

    static int Open(sqlite3_vfs *vfs, const char *name, sqlite3_file *file, int flags, int *outFlags)
    {
        auto *self = static_cast<SqliteSyncs *>(vfs->pAppData);
        File *shim = Of(file);
        // SQLite hands over raw memory; the string in File needs constructing before it is
        // assigned to.
        new (shim) File{};
        shim->owner = self;
        shim->kind = (flags & SQLITE_OPEN_MAIN_DB) != 0 ? Kind::Database
                     : (flags & SQLITE_OPEN_WAL) != 0   ? Kind::Log
                                                         : Kind::Other;
        // SQLite passes a null name for a temporary file; it is noted with an empty path.
        shim->path = name != nullptr ? name : "";
        const int result = self->m_real->xOpen(self->m_real, name, shim->Real(), flags, outFlags);
        // pMethods, not result, tells whether there is something to close: SQLite calls xClose
        // even after a failed open if pMethods is set, so such a file keeps its shim.
        const sqlite3_io_methods *real = shim->Real()->pMethods;
        if (real == nullptr) { // nothing opened: nothing to close
            shim->~File();
            file->pMethods = nullptr;
            return result;
        }
        // Copying the whole table keeps the real iVersion, by which SQLite decides which methods
        // it may call.
        shim->methods = *real;
        shim->methods.xClose = &Close;
        shim->methods.xRead = [](sqlite3_file *f, void *p, int n, sqlite3_int64 o) { return Call(f)->xRead(RealOf(f), p, n, o); };
        shim->methods.xWrite = [](sqlite3_file *f, const void *p, int n, sqlite3_int64 o) {
            return Call(f)->xWrite(RealOf(f), p, n, o);
        };
        shim->methods.xTruncate = [](sqlite3_file *f, sqlite3_int64 s) { return Call(f)->xTruncate(RealOf(f), s); };
        shim->methods.xSync = &SyncFile;
        shim->methods.xFileSize = [](sqlite3_file *f, sqlite3_int64 *s) { return Call(f)->xFileSize(RealOf(f), s); };
        shim->methods.xLock = [](sqlite3_file *f, int l) { return Call(f)->xLock(RealOf(f), l); };
        shim->methods.xUnlock = [](sqlite3_file *f, int l) { return Call(f)->xUnlock(RealOf(f), l); };
        shim->methods.xCheckReservedLock = [](sqlite3_file *f, int *r) { return Call(f)->xCheckReservedLock(RealOf(f), r); };
        shim->methods.xFileControl = [](sqlite3_file *f, int op, void *a) { return Call(f)->xFileControl(RealOf(f), op, a); };
        shim->methods.xSectorSize = [](sqlite3_file *f) { return Call(f)->xSectorSize(RealOf(f)); };
        shim->methods.xDeviceCharacteristics = [](sqlite3_file *f) { return Call(f)->xDeviceCharacteristics(RealOf(f)); };
        // The shared-memory methods exist from version 2, the fetch methods from version 3; a
        // version 2 table gets the first group forwarded and not the second.
        if (real->iVersion >= 2) {
            shim->methods.xShmMap = [](sqlite3_file *f, int i, int s, int e, void volatile **p) {
                return Call(f)->xShmMap(RealOf(f), i, s, e, p);
            };
            shim->methods.xShmLock = [](sqlite3_file *f, int o, int n, int fl) { return Call(f)->xShmLock(RealOf(f), o, n, fl); };
            shim->methods.xShmBarrier = [](sqlite3_file *f) { Call(f)->xShmBarrier(RealOf(f)); };
            shim->methods.xShmUnmap = [](sqlite3_file *f, int d) { return Call(f)->xShmUnmap(RealOf(f), d); };
        }
        if (real->iVersion >= 3) {
            shim->methods.xFetch = [](sqlite3_file *f, sqlite3_int64 o, int n, void **p) { return Call(f)->xFetch(RealOf(f), o, n, p); };
            shim->methods.xUnfetch = [](sqlite3_file *f, sqlite3_int64 o, void *p) { return Call(f)->xUnfetch(RealOf(f), o, p); };
        }
        file->pMethods = &shim->methods;
        return result;
    }
    static const sqlite3_io_methods *Call(sqlite3_file *f) { return RealOf(f)->pMethods; }
    static int Close(sqlite3_file *f)
    {
        // The real file closes first; the shim goes last, as its destructor ends the method table
        // this call came through.
        const int result = Call(f)->xClose(RealOf(f));
        Of(f)->~File();
        return result;
    }
    static int SyncFile(sqlite3_file *f, int flags)
    {
        File *shim = Of(f);
        // A copy of its own, so the callback may call Clear() without losing the Sync it was
        // given. The sync is listed before the callback runs and whatever xSync then returns, so a
        // failed one counts too.
        const Sync sync{shim->kind, shim->path};
        shim->owner->m_syncs.push_back(sync);
        if (shim->owner->m_onSync)
            shim->owner->m_onSync(sync);
        return Call(f)->xSync(RealOf(f), flags);
    }

    sqlite3_vfs *m_real = nullptr;
    sqlite3_vfs m_vfs{};
    std::function<void(const Sync &)> m_onSync;
    std::vector<Sync> m_syncs;
};
