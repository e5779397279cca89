// The lock that guards replacing a file: exclusive between processes, the
// same through every name of the file, independent of any name staying put,
// and never held up by a FIFO.
#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <chrono>
#include <string>

#include "platform/platform.h"
#include "support/held_lock.h"
#include "support/temp_folder.h"

namespace {

#if !defined(_WIN32)
// Whether this process can take the lock of `path` within `ms`.
bool Lockable(const std::string &path, unsigned ms = 30) {
    plat_FileLock lock;
    if (plat_Lock(path.c_str(), ms, &lock) != PLAT_OK) return false;
    plat_Unlock(&lock);
    return true;
}
#endif

// Within the process the lock is taken again as often as it is asked for, and
// released by the last unlock; an unlock of a released lock is ignored.
TEST(FileLock, TheProcessTakesItsOwnLockAgain) {
    TempFolder folder;
    std::string file = folder / "antenna.ini";
    WriteFile(file, "[A]\n");
    plat_FileLock first, second;
    ASSERT_EQ(plat_Lock(file.c_str(), 0, &first), PLAT_OK);
    ASSERT_EQ(plat_Lock(file.c_str(), 0, &second), PLAT_OK);
    plat_Unlock(&first);
    EXPECT_EQ(first.handle, -1);
    plat_Unlock(&first);  // a released lock is ignored
    plat_Unlock(&second);
    plat_FileLock never;
    plat_Unlock(&never);  // never taken: ignored
    EXPECT_EQ(ReadFile(file), "[A]\n") << "locking changes nothing";
}

TEST(FileLock, APathThatCannotBeLockedFails) {
    TempFolder folder;
    plat_FileLock lock;
    EXPECT_EQ(plat_Lock((folder / "no/such/folder/antenna.ini").c_str(), 0, &lock), PLAT_FAILED);
    EXPECT_EQ(lock.handle, -1);
    EXPECT_EQ(plat_Lock("", 0, &lock), PLAT_FAILED);
    EXPECT_EQ(plat_Lock(nullptr, 0, &lock), PLAT_FAILED);
}

#if defined(_WIN32)
// The lock file beside the file cannot be deleted while it is open, so a
// clean-up cannot leave each writer a lock file of its own.
TEST(FileLock, TheLockFileCannotBeDeletedWhileHeld) {
    TempFolder folder;
    std::string file = folder / "antenna.ini";
    WriteFile(file, "[A]\n");
    plat_FileLock lock;
    ASSERT_EQ(plat_Lock(file.c_str(), 0, &lock), PLAT_OK);
    EXPECT_FALSE(DeleteFileA((file + ".lock").c_str()));
    plat_Unlock(&lock);
    EXPECT_TRUE(DeleteFileA((file + ".lock").c_str()));
}
#else
// Another process holding the lock keeps this one out, through the real
// path, a symbolic link and a hard link alike, until it dies; the wait ends
// with PLAT_TIMED_OUT after the time asked for.
TEST(FileLock, ExclusiveBetweenProcessesThroughEveryName) {
    TempFolder folder;
    std::string file = folder / "antenna.ini", link = folder / "link.ini",
                hard = folder / "hard.ini";
    WriteFile(file, "[A]\n");
    ASSERT_EQ(symlink(file.c_str(), link.c_str()), 0);
    ASSERT_EQ(::link(file.c_str(), hard.c_str()), 0);
    for (const std::string &held : {file, link, hard}) {
        LockHeldElsewhere holder(held);
        ASSERT_TRUE(holder.held()) << held;
        for (const std::string &asked : {file, link, hard}) {
            plat_FileLock lock;
            auto start = std::chrono::steady_clock::now();
            EXPECT_EQ(plat_Lock(asked.c_str(), 100, &lock), PLAT_TIMED_OUT)
                << asked << " while " << held << " is held";
            auto waited = std::chrono::steady_clock::now() - start;
            EXPECT_GE(waited, std::chrono::milliseconds(95));
            EXPECT_LT(waited, std::chrono::milliseconds(1500));
        }
        holder.Release();
        EXPECT_TRUE(Lockable(file)) << "a dead holder's lock is free";
    }
}

// Deleting a lock file, or any other file, takes nothing from the lock: no
// file but the database's own is used, and nothing is left beside it.
TEST(FileLock, NoLockFileIsMadeAndNoNameMatters) {
    TempFolder folder;
    std::string file = folder / "antenna.ini";
    WriteFile(file, "[A]\n");
    LockHeldElsewhere holder(file);
    ASSERT_TRUE(holder.held());
    EXPECT_EQ(FolderEntries(folder.path()), std::vector<std::string>{"antenna.ini"});
    WriteFile(folder / "antenna.ini.lock", "");
    ASSERT_EQ(std::remove((folder / "antenna.ini.lock").c_str()), 0);
    EXPECT_FALSE(Lockable(file));
}

// A save replaces the file while another writer waits for the lock: the
// waiter then takes the lock of the new file, which a third writer that came
// after the save may hold; the lock of the replaced file no longer counts.
TEST(FileLock, AWaiterFollowsTheFileAReplacementPutInPlace) {
    TempFolder folder;
    std::string file = folder / "antenna.ini";
    WriteFile(file, "[A]\n");
    LockHeldElsewhere first(file);
    ASSERT_TRUE(first.held());
    ASSERT_EQ(plat_ReplaceFile(file.c_str(), "[B]\n"), PLAT_OK);
    LockHeldElsewhere third(file);
    ASSERT_TRUE(third.held()) << "the new file is free although the old one is locked";
    first.Release();
    EXPECT_FALSE(Lockable(file, 100)) << "the new file's holder keeps the lock";
    third.Release();
    EXPECT_TRUE(Lockable(file));
}

// While there is no file the folder is locked; a writer that waited for it
// then finds the file the holder created and locks that.
TEST(FileLock, AMissingFileLocksItsFolder) {
    TempFolder folder;
    std::string file = folder / "antenna.ini";
    LockHeldElsewhere holder(file);
    ASSERT_TRUE(holder.held());
    EXPECT_FALSE(Lockable(file, 50));
    EXPECT_TRUE(FolderEntries(folder.path()).empty()) << "nothing is made";
    WriteFile(file, "[A]\n");
    EXPECT_TRUE(Lockable(file)) << "the file exists now: its own lock is free";
}

// A FIFO, a folder or a device where the file belongs is refused at once: a
// lock never waits on a peer that does not come.
TEST(FileLock, NoRegularFileIsRefusedAtOnce) {
    TempFolder folder;
    std::string fifo = folder / "antenna.ini";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    MakeFolder(folder / "folder.ini");
    for (const std::string &path : {fifo, folder / "folder.ini", std::string("/dev/null")}) {
        plat_FileLock lock;
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(plat_Lock(path.c_str(), 5000, &lock), PLAT_NOT_A_FILE) << path;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << path;
    }
}
#endif

}  // namespace
