// DOS file services for files of fixed-size records: open, create, read and
// write at a byte position, size, truncate, close. Every operation returns a
// DOS error number (0 for success). Names are looked up as DOS would see them:
// when a name does not exist as written, the file in that directory whose name
// matches it ignoring case is used (the exact name wins; of several, the first
// in byte order); a new file is created as written. Blanks at the end of a
// name are not part of it.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <span>
#include <string>

namespace platform {

// The path to use for a DOS name: the existing file matching it ignoring case,
// or the name as written when none does.
std::string ResolveDosName(const std::string& name);

// The name of a file as typed at a prompt, which shows code page 437, as
// Linux spells it: in UTF-8 when the locale is UTF-8, else byte for byte.
std::string TypedFileName(const std::string& typed);

// Both names exist and name the same file (through any link or case of the name).
bool SameFile(const std::string& name, const std::string& other);

// The name itself (no link followed) is a regular file, whether or not
// this user may open it.
bool IsPlainFile(const std::string& name);

// The directory part of a path, with its closing "/"; empty for a bare name.
std::string DirectoryOf(const std::string& path);

// The file of that name, or the directory a new one would go in, is on a
// file system mounted read-only, which DOS calls no more than access denied.
bool IsOnReadOnlyFileSystem(const std::string& name);

// The DOS error number for a failed open or create of path: as DOS tells
// them apart, a name whose directory does not exist is 3, not 2.
int DosOpenError(const std::string& path, int error);

// Removes the name (a link as a link), or renames it (over an existing
// file of the new name); no DOS name lookup, no link followed. Removing is
// the clearing up after a failure, which must not fail in its turn, so the
// fault hook leaves it alone, as it leaves the removal of a temporary file.
int RemoveFile(const std::string& name);
int RenameFile(const std::string& from, const std::string& to);

// Which file a descriptor is open on, whatever name (or link, or second
// name) led to it.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool known = false;
    bool operator==(const FileIdentity& other) const {
        return known && other.known && device == other.device && inode == other.inode;
    }
};
FileIdentity IdentityOf(int descriptor);

// What a write to a file changes: its size and its modification time. Equal
// stamps of one open file mean nobody wrote to it between them.
struct FileStamp {
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    bool known = false;
    bool operator==(const FileStamp&) const = default;
};
// The file the DOS name names now (through links), if there is one.
FileIdentity IdentityOf(const std::string& name);

class DosFile {
public:
    DosFile() = default;
    ~DosFile();
    DosFile(const DosFile&) = delete;
    DosFile& operator=(const DosFile&) = delete;
    DosFile(DosFile&& other) noexcept;
    DosFile& operator=(DosFile&& other) noexcept;

    // Opens an existing file for reading and writing (2 when it does not exist,
    // 5 for a directory, a read-only file or a read-only file system).
    int OpenReadWrite(const std::string& name);
    // Opens an existing file for reading only.
    int OpenReadOnly(const std::string& name);
    // The same, but a link under the name is refused (5), even one of root.
    int OpenReadOnlyWithoutLinks(const std::string& name);
    // Creates (or empties) the file for reading and writing.
    int Create(const std::string& name);
    // Creates a file that is not there yet: any file or link under the name
    // is refused (5). Made by root, it goes to the owner and group of its
    // directory, for the game to update.
    int CreateNew(const std::string& name);
    // The same for a file of this process's own, which no one else may read
    // (mode 0600) and which stays this user's (a journal).
    int CreatePrivate(const std::string& name);
    // The open file is one this user can trust to be its own: it belongs to
    // this user or to root, has one name, and neither group nor others may
    // write it.
    bool IsPrivate() const;

    // Exactly data.size() bytes at offset; a short read is 100.
    int ReadAt(std::int64_t offset, std::span<std::uint8_t> data);
    // Exactly data.size() bytes at offset; a short write (disk full) is 101.
    // A failed write puts back the bytes it had written over and leaves the
    // file no longer than it was; where even that fails, LastWriteDamaged.
    int WriteAt(std::int64_t offset, std::span<const std::uint8_t> data);
    // The last WriteAt failed and could not put the old bytes back.
    bool LastWriteDamaged() const { return lastWriteDamaged_; }

    // For bulk work that counts one file operation per record itself (a
    // window of records read ahead, a run of records written at once,
    // data/record_runs.h); neither asks the fault hook. ReadUpTo reads up to
    // data.size() bytes, fewer at the end of the file (moved says how many).
    // WriteDrawn is WriteAt with the fault the caller drew from the hook for
    // it (0 for none) and the bytes that fault lets through.
    int ReadUpTo(std::int64_t offset, std::span<std::uint8_t> data, std::size_t& moved);
    int WriteDrawn(std::int64_t offset, std::span<const std::uint8_t> data, int fault, std::size_t wanted);
    // WriteAt over bytes inside the file whose contents the caller has at
    // hand (it has just read them): they are not read again, and all going
    // well the write is one system call. A write broken off part way puts
    // old back.
    int WriteOver(std::int64_t offset, std::span<const std::uint8_t> data, std::span<const std::uint8_t> old);
    int Size(std::int64_t& size);
    int Truncate(std::int64_t size);
    // To the disk, so that power lost afterwards cannot lose what was written.
    int Sync();
    int Close();

    // One SparkEd per directory: an exclusive lock on one byte far beyond any
    // record, which only another SparkEd asks for, so it never stands in the
    // way of the game's reads, writes or record locks. It belongs to this open
    // of the file, so the kernel drops it when the file is closed or the
    // process ends, however it ends. False when another open holds it; a file
    // system that cannot lock at all does not keep the SYSOP out.
    bool LockAgainstOtherEditors();
    // Bulk work that leaves the file half done while it runs (an import, a
    // shuffle) holds the byte after that one exclusively (Work) for as long
    // as it lasts; what must not see it half done (an export, a check) holds
    // it shared (Reading) while it reads. Tried again for up to
    // waitMilliseconds while the other kind holds it; false when it is held
    // still. As with the editors' lock, a file system that cannot lock keeps
    // no one out.
    enum class WorkLock { Work, Reading };
    bool LockForWork(WorkLock kind, int waitMilliseconds);
    void UnlockWork();

    bool IsOpen() const { return descriptor_ >= 0; }
    FileIdentity Identity() const { return IdentityOf(descriptor_); }
    // Its permission bits (0666 when they cannot be had).
    mode_t Permissions() const;
    // Asked once a second by a list on the screen, so no file operation of
    // the fault hook's: not known when it cannot be had.
    FileStamp Stamp() const;
    // The DOS name names this open file (through any link or case of the name).
    bool IsFile(const std::string& name) const;

private:
    friend class DosFileMapping;  // maps the file this open is on

    // Opens with these open(2) flags as DOS opens a file: only a regular
    // file is a file (a directory, a device or a FIFO is refused with 5), and
    // links are followed by the rule of trusted_open.h.
    int Open(const std::string& name, int flags, bool followLinks = true, mode_t mode = 0666,
             bool giveToDirectoryOwner = false);
    // Writes wanted bytes of data (all of them unless a fault was drawn);
    // a write that fails part way puts old back, or says it is damaged.
    int WriteOrPutBack(std::int64_t offset, std::span<const std::uint8_t> data, int fault, std::size_t wanted,
                       std::span<const std::uint8_t> old);

    int descriptor_ = -1;
    bool lastWriteDamaged_ = false;
};

}  // namespace platform
