// Files and paths as the command uses them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// The folder of the running program's executable file, without a separator at
// its end; empty when the system does not say.
std::string executable_folder();

// A regular file is at `path` (links followed). Nothing is opened: the open of
// a FIFO would wait for a writer, and a device may never end.
bool regular_file_exists(const std::string &path);

// Something (a file, a folder, ...) is at `path`, links followed.
bool path_exists(const std::string &path);

// Makes the folder and the folders above it that are missing. True when the
// folder is there afterwards; false, with the reason in words, when not.
bool make_folder(const std::string &path, std::string &error);

// The last component of a path ("/" and "\" both separate), and the folder
// before it ("." when there is none).
std::string base_name(const std::string &path);
std::string folder_of(const std::string &path);

// Reads the whole file into text; false when it cannot be read.
bool read_whole_file(const std::string &path, std::string &text);

// A regular file (links followed) opened for reading: a FIFO, a device, a
// socket or a folder is refused without waiting for a writer or reading
// without end.
class RegularFile {
public:
    RegularFile() = default;
    ~RegularFile();
    RegularFile(const RegularFile &) = delete;
    RegularFile &operator=(const RegularFile &) = delete;

    // False, with the reason in words ("cannot be opened: ...", "is not a
    // regular file ..."), when it cannot be opened as a regular file.
    bool open(const std::string &path, std::string &error);
    // The size it had when it was opened.
    uint64_t size() const { return size_; }
    // Reads at most `size` bytes: how many, 0 at the end, -1 on an error.
    long read(char *buffer, size_t size);
    void close();

private:
    int fd_ = -1;  // from open_regular_file's opener
    uint64_t size_ = 0;
};

// Reads the whole of a regular file into text. False, with the reason in
// words, when it cannot be read (see RegularFile).
bool read_regular_file(const std::string &path, std::string &text, std::string &error);

// Whether two regular files hold the same bytes (read in chunks).
bool same_content(const std::string &a, const std::string &b);

// A file written through a temporary file in the same folder (named after the
// file and the process), synced to the disk before it takes the file's name,
// so that a failed write leaves nothing under that name and a file in place
// is whole. Abandoned (the temporary file removed) unless committed.
class SafeWriter {
public:
    SafeWriter() = default;
    ~SafeWriter();
    SafeWriter(const SafeWriter &) = delete;
    SafeWriter &operator=(const SafeWriter &) = delete;

    bool open(const std::string &path);
    bool write(const char *data, size_t size);
    // Syncs the temporary file and renames it to the file's name. False when
    // anything failed (nothing is then under the name).
    bool commit();
    // As commit, but the file takes its name only when nothing has it yet:
    // false, with nothing changed at the name, when something is there.
    bool commitNew();
    void abandon();
    bool isOpen() const { return file_ != nullptr; }
    const std::string &path() const { return path_; }

private:
    bool finish(bool onlyNew);

    std::string path_, temporary_;
    std::FILE *file_ = nullptr;
    bool ok_ = false;
};

// Writes text as the whole file at path through a SafeWriter. False when it fails.
bool write_whole_file(const std::string &path, const std::string &text);
// The same for a file that must not exist yet (see SafeWriter::commitNew).
bool write_new_file(const std::string &path, const std::string &text);

// Copies a regular file through a SafeWriter. False when it fails.
bool copy_file(const std::string &from, const std::string &to);
// Opens a regular file (links followed) for reading without ever waiting on
// it: a FIFO, a device, a socket or a folder is refused before anything is
// read from it. The descriptor, which blocks again, or -1 with the reason in
// `error` ("cannot be opened", "is no regular file ...").
int open_regular_file(const std::string &path, std::string &error);
// Reads up to `size` bytes from the descriptor: the count, 0 at the end, -1 on
// an error.
long read_descriptor(int descriptor, char *data, size_t size);
void close_descriptor(int descriptor);

// The number of names (hard links) of the file at `path` (links followed); 0
// when there is nothing there.
unsigned file_name_count(const std::string &path);
// What a database of several names means, for a notice: "" for a file of one
// name (or none).
std::string several_names_note(const std::string &path);
