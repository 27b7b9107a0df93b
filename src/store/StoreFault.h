#pragma once
// Why a write stored nothing (or why a read found no file it could use), so
// that the window can tell the user the cause.

#include <filesystem>
#include <string>

enum class TStoreFault {
    None,               // stored; for a read: read, or there is no such file
    UnstorableText,     // a line break, NUL or name the file cannot hold
    NoHostName,         // the path is not CP932 text that names a host file
    FolderMissing,      // the folder does not exist (or is no folder)
    FolderReadOnly,     // no file may be made in the folder, or its disk is read-only
    FileReadOnly,       // the file is read-only
    NotAFile,           // a folder or something else that is no file has the name
    Unreadable,         // the file cannot be read, so it cannot be changed
    NameTooLong,        // the file system takes no name of that length
    DiskFull,           // no room left for the new file
    FileTooLarge,       // the file is larger than MaxStoreFileBytes
    BrokenUtf16,        // a UTF-16 byte-order mark, then an odd number of bytes
    NotInFileEncoding,  // a text that the file's UTF-8 or UTF-16 cannot hold
    InvalidTable,       // a prize table that PrizeTableError rejects
    NotAPrizeTable,     // a file with neither the nine keys' section nor a Prize section
    ResultTooLarge,     // the changed file would be larger than MaxStoreFileBytes
    FolderBusy,         // another program held the folder's lock past MaxFolderLockWait
    NoReadPermission,   // the file may not be read by this user
    LinkTargetMissing,  // a symbolic link to nothing
    FileChanged,        // the file changed since the user was asked about it
    ScratchFailed,      // the temporary folder (ScratchFolder) took no work file: full or not writable
    FileInUse,          // another program holds the file open without sharing it (Windows)
    Failed,             // any other refusal of the system
};

// One sentence (CP932) that names the cause, for the end of a message; empty
// for None.
std::string StoreFaultText(TStoreFault fault);

// The folder of the work files that an export makes before it writes its
// file (the system's temporary folder, TMPDIR on Linux).
std::filesystem::path ScratchFolder();

// Why a file at this name cannot be read, without reading it (and without
// waiting on a FIFO): NotAFile, LinkTargetMissing, NoReadPermission or
// Unreadable. None for a regular file that opens for reading, and for nothing
// at all at the name.
TStoreFault UnusableFileCause(const std::filesystem::path& file);
