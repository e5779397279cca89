/*
 * Reads and writes files so that a command neither hangs on a special file nor leaves a
 * half-written one under the final name. Reading goes through RegularFile, which gets its
 * descriptor from open_regular_descriptor and reads until a count of 0. Writing goes through
 * SafeWriter: open makes a temporary file beside the target, write fills it, and only commit or
 * commitNew gives it the real name; without either, the destructor removes it. The whole-file and
 * copy functions are short chains over these two classes.
 */
#include "file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#include <climits>
#endif

std::string executable_folder() {
#if defined(_WIN32)
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // A result as long as the buffer means the path did not fit, and a cut path would name the
    // wrong folder.
    if (length == 0 || length >= MAX_PATH) return "";
    std::string text(path, length);
    const size_t slash = text.find_last_of("\\/");
#else
    char path[PATH_MAX + 1];
    // One byte less than the array is asked for, since readlink writes no terminator and the next
    // lines add it.
    const ssize_t length = readlink("/proc/self/exe", path, PATH_MAX);
    if (length <= 0) return "";
    path[length] = '\0';
    std::string text(path);
    const size_t slash = text.rfind('/');
#endif
    return slash == std::string::npos ? "" : text.substr(0, slash);
}

bool regular_file_exists(const std::string &path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool path_exists(const std::string &path) {
    struct stat status;
    // True for anything at the path, folders and devices included; a dangling link counts as
    // nothing there.
    return stat(path.c_str(), &status) == 0;
}

bool make_folder(const std::string &path, std::string &error) {
    struct stat status;
    if (stat(path.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode)) return true;
        error = "something other than a folder has its name";
        return false;
    }
    // Parents are made first: "a/b/c" makes a, then a/b, then c. The test for a slash beyond
    // position 0 ends the recursion at the root, and a name without a slash has no parent to make.
    const size_t slash = path.find_last_of("/\\");
    if (slash != std::string::npos && slash > 0 && !make_folder(path.substr(0, slash), error))
        return false;
#if defined(_WIN32)
    const bool made =
        CreateDirectoryA(path.c_str(), nullptr) != 0 || GetLastError() == ERROR_ALREADY_EXISTS;
    if (!made) error = "the system refuses it";
#else
    // EEXIST counts as success, because another process may have made the folder since the check
    // above. It also covers a path that ends in a slash, where the recursion has just made the
    // folder.
    const bool made = mkdir(path.c_str(), 0777) == 0 || errno == EEXIST;
    if (!made) error = std::strerror(errno);
#endif
    return made;
}

std::string base_name(const std::string &path) {
    const size_t slash = path.find_last_of("/\\");
    // A path that ends in a separator gives an empty name.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string folder_of(const std::string &path) {
    const size_t slash = path.find_last_of("/\\");
    // A bare file name lies in the current folder, hence ".".
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

bool read_whole_file(const std::string &path, std::string &text) {
    // Binary mode keeps line ends as they are on disk.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

namespace {

// A regular file (links followed) opened for reading without ever waiting on
// it: the descriptor, which blocks again; -1 when it cannot be opened (errno
// says why) or when something other than a regular file is there
// (`notRegular`).
int open_regular_descriptor(const std::string &path, bool &notRegular) {
    notRegular = false;
#if defined(_WIN32)
    const int descriptor = _open(path.c_str(), _O_RDONLY | _O_BINARY);
    if (descriptor < 0) {
        // Opening a folder fails on Windows like any other refusal, so its attributes are asked
        // for to tell the two apart.
        const DWORD attributes = GetFileAttributesA(path.c_str());
        notRegular =
            attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        return -1;
    }
    // Consoles, pipes and devices (CON, NUL, COM1 ...) are no files.
    if (GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(descriptor))) != FILE_TYPE_DISK) {
        _close(descriptor);
        notRegular = true;
        return -1;
    }
    return descriptor;
#else
    // Opened without waiting: the open of a FIFO without a writer would hold
    // the command for ever.
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) return -1;
    struct stat status;
    // The check is made on the open descriptor and not on the path, so it holds for the very file
    // that will be read, even if the name is replaced meanwhile.
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(descriptor);
        notRegular = true;
        return -1;
    }
    // O_NONBLOCK was needed only for the open; the other flags are kept.
    const int flags = fcntl(descriptor, F_GETFL);
    if (flags == -1 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == -1) {
        // close may change errno, which the caller turns into its message.
        const int cause = errno;
        close(descriptor);
        errno = cause;
        return -1;
    }
    return descriptor;
#endif
}

}  // namespace

RegularFile::~RegularFile() { close(); }

void RegularFile::close() {
    // The value -1 marks a closed file, so calling this twice, or from the destructor after an
    // explicit close, does no harm.
    if (fd_ >= 0) close_descriptor(fd_);
    fd_ = -1;
}

bool RegularFile::open(const std::string &path, std::string &error) {
    // An object can be opened again; the earlier file is closed first. If the new open fails, fd_
    // stays -1 and read returns -1.
    close();
    bool notRegular = false;
    const int descriptor = open_regular_descriptor(path, notRegular);
    if (descriptor < 0) {
#if defined(_WIN32)
        error = notRegular ? "is not a regular file (a device, a pipe or a folder)"
                           : "cannot be opened";
#else
        error = notRegular ? "is not a regular file (a FIFO, a device, a socket or a folder)"
                           : std::string("cannot be opened: ") + std::strerror(errno);
#endif
        return false;
    }
#if defined(_WIN32)
    const long long length = _filelengthi64(descriptor);
    size_ = length > 0 ? static_cast<uint64_t>(length) : 0;
#else
    struct stat status;
    // The size is the one at opening time and may be out of date later, so readers use it as a
    // first guess and still read to the end.
    size_ = fstat(descriptor, &status) == 0 ? static_cast<uint64_t>(status.st_size) : 0;
#endif
    fd_ = descriptor;
    return true;
}

long RegularFile::read(char *buffer, size_t size) {
    return fd_ < 0 ? -1 : read_descriptor(fd_, buffer, size);
}

bool read_regular_file(const std::string &path, std::string &text, std::string &error) {
    text.clear();
    RegularFile file;
    if (!file.open(path, error)) return false;
    // Read in place: the size it had when opened, then whatever more it holds.
    size_t used = 0;
    text.resize(static_cast<size_t>(file.size()));
    long got = 1;
    while (got > 0) {
        // Makes room before each read, so a read of 0 bytes is not mistaken for the end, and an
        // empty file has a buffer to read into. A file of 100 bytes fills the first buffer, grows
        // it to 65636, reads 0 and is cut back to 100.
        if (used == text.size()) text.resize(text.size() + 65536);
        got = file.read(&text[used], text.size() - used);
        if (got > 0) used += static_cast<size_t>(got);
    }
    text.resize(used);
    if (got < 0) error = "cannot be read";
    return got == 0;
}

bool same_content(const std::string &a, const std::string &b) {
    RegularFile first, second;
    std::string ignored;
    // Different sizes settle the question without reading. A file that cannot be opened also gives
    // false, so false does not prove that the contents differ.
    if (!first.open(a, ignored) || !second.open(b, ignored) || first.size() != second.size())
        return false;
    std::vector<char> one(65536), two(65536);
    for (;;) {
        const long got = first.read(one.data(), one.size());
        if (got < 0) return false;
        // The same count from the other, which may come in more than one read.
        long filled = 0;
        while (filled < got) {
            const long more = second.read(two.data() + filled, static_cast<size_t>(got - filled));
            if (more <= 0) return false;
            filled += more;
        }
        // The first file has ended, so the second must end here too; this catches one that grew
        // after the sizes were compared.
        if (got == 0) return second.read(two.data(), 1) == 0;
        if (std::memcmp(one.data(), two.data(), static_cast<size_t>(got)) != 0) return false;
    }
}

SafeWriter::~SafeWriter() { abandon(); }

bool SafeWriter::open(const std::string &path) {
    // Drops a file that was still being written, so one writer serves one target at a time.
    abandon();
    path_ = path;
#if defined(_WIN32)
    temporary_ = path + ".part-" + std::to_string(GetCurrentProcessId());
#else
    // The temporary file is in the target's folder because a rename works only within one file
    // system. The process number keeps two running commands apart: for process 4242, antenna.ini
    // is written as antenna.ini.part-4242.
    temporary_ = path + ".part-" + std::to_string(getpid());
#endif
    file_ = std::fopen(temporary_.c_str(), "wb");
    ok_ = file_ != nullptr;
    return ok_;
}

bool SafeWriter::write(const char *data, size_t size) {
    // A failure sticks: later writes are skipped and finish refuses to give the file its name, so
    // a caller may check only the commit. It also keeps a null file_ away from fwrite after a
    // failed open.
    ok_ = ok_ && std::fwrite(data, 1, size, file_) == size;
    return ok_;
}

bool SafeWriter::commit() { return finish(false); }

bool SafeWriter::commitNew() { return finish(true); }

bool SafeWriter::finish(bool onlyNew) {
    // No file is open after a failed open or an earlier commit, so a second commit returns false.
    if (file_ == nullptr) return false;
    bool ok = ok_ && std::fflush(file_) == 0;
#if defined(_WIN32)
    ok = ok && _commit(_fileno(file_)) == 0;
#else
    // The data must reach the disk before the name does; otherwise a crash could leave the final
    // name on an empty or partial file.
    ok = ok && fsync(fileno(file_)) == 0;
#endif
    // fclose stands first in the expression so that the file is closed even when an earlier step
    // failed; it can also report a late write error.
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    if (ok && onlyNew) {
        // One step that fails when the name is taken, so that two writers
        // cannot both find it free.
#if defined(_WIN32)
        ok = MoveFileExA(temporary_.c_str(), path_.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
#else
        // link fails with EEXIST if the target is there, so an existing file is never replaced on
        // this path. On success the data has two names until the temporary one is removed below.
        ok = link(temporary_.c_str(), path_.c_str()) == 0;
        // A file system without hard links: the name is asked for first.
        if (!ok && errno != EEXIST && !path_exists(path_))
            ok = std::rename(temporary_.c_str(), path_.c_str()) == 0;
#endif
        // The new file keeps one name (after a link the temporary one goes).
        if (path_exists(temporary_)) std::remove(temporary_.c_str());
        return ok;
    }
    // On POSIX systems rename replaces an existing target in one step, so a reader sees the old
    // file or the new one. If anything failed, the old file stays and the temporary one is
    // removed.
    if (!ok || std::rename(temporary_.c_str(), path_.c_str()) != 0) {
        std::remove(temporary_.c_str());
        return false;
    }
    return true;
}

void SafeWriter::abandon() {
    // finish sets file_ to null, so the destructor does nothing after a commit.
    if (file_ == nullptr) return;
    std::fclose(file_);
    file_ = nullptr;
    std::remove(temporary_.c_str());
}

bool write_whole_file(const std::string &path, const std::string &text) {
    SafeWriter writer;
    // The first step that fails ends the chain, and the writer's destructor clears away what is
    // left.
    return writer.open(path) && writer.write(text.data(), text.size()) && writer.commit();
}

bool write_new_file(const std::string &path, const std::string &text) {
    SafeWriter writer;
    return writer.open(path) && writer.write(text.data(), text.size()) && writer.commitNew();
}

bool copy_file(const std::string &from, const std::string &to) {
    RegularFile source;
    SafeWriter target;
    std::string ignored;
    if (!source.open(from, ignored) || !target.open(to)) return false;
    std::vector<char> chunk(65536);
    for (;;) {
        const long got = source.read(chunk.data(), chunk.size());
        // Returning without a commit lets the destructor remove the partial copy, so the target
        // appears only when the whole source was read.
        if (got < 0) return false;
        if (got == 0) return target.commit();
        if (!target.write(chunk.data(), static_cast<size_t>(got))) return false;
    }
}

int open_regular_file(const std::string &path, std::string &error) {
    bool notRegular = false;
    const int descriptor = open_regular_descriptor(path, notRegular);
    if (descriptor < 0)
#if defined(_WIN32)
        error =
            notRegular ? "is no regular file (a device, a pipe or a folder)" : "cannot be opened";
#else
        error = notRegular ? "is no regular file (a FIFO, a device, a socket or a folder)"
                           : "cannot be opened";
#endif
    // The caller owns the descriptor and must give it to close_descriptor.
    return descriptor;
}

long read_descriptor(int descriptor, char *data, size_t size) {
#if defined(_WIN32)
    // _read returns an int, so large requests are cut to 268435456 bytes. A short count is
    // therefore normal, and callers must loop until 0.
    return _read(descriptor, data, static_cast<unsigned>(size > 0x10000000 ? 0x10000000 : size));
#else
    for (;;) {
        const ssize_t count = read(descriptor, data, size);
        // A signal that interrupts the read is no error, so the read is tried again.
        if (count < 0 && errno == EINTR) continue;
        return static_cast<long>(count);
    }
#endif
}

void close_descriptor(int descriptor) {
#if defined(_WIN32)
    _close(descriptor);
#else
    close(descriptor);
#endif
}

unsigned file_name_count(const std::string &path) {
#if defined(_WIN32)
    HANDLE file = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    // 0 means that the count could not be found out; an existing file has at least 1.
    if (file == INVALID_HANDLE_VALUE) return 0;
    BY_HANDLE_FILE_INFORMATION info;
    const unsigned count = GetFileInformationByHandle(file, &info) ? info.nNumberOfLinks : 0;
    CloseHandle(file);
    return count;
#else
    struct stat status;
    return stat(path.c_str(), &status) == 0 ? static_cast<unsigned>(status.st_nlink) : 0;
#endif
}

std::string several_names_note(const std::string &path) {
    const unsigned names = file_name_count(path);
    // Covers both a single name and an unknown count of 0, so a file that cannot be examined gets
    // no note.
    if (names < 2) return "";
    return "the database \"" + path + "\" has " + std::to_string(names) +
           " names (hard links): the library refuses to save it, as a save would split them";
}
