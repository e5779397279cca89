// Files and paths as the command uses them.
#pragma once

#include <cstddef>
#include <string>

// The folder of the running program's executable file, without a separator at
// its end; empty when the system does not say.
std::string executable_folder();

// A regular file is at `path` (links followed). Nothing is opened: the open of
// a FIFO would wait for a writer, and a device may never end.
bool regular_file_exists(const std::string &path);

// The last component of a path ("/" and "\" both separate), and the folder
// before it ("." when there is none).
std::string base_name(const std::string &path);
std::string folder_of(const std::string &path);

// Reads the whole file into text; false when it cannot be read.
bool read_whole_file(const std::string &path, std::string &text);

// Writes text as the whole file at path, through a temporary file in the same
// folder, so that a failed write leaves nothing under that name. False when it
// fails.
bool write_whole_file(const std::string &path, const std::string &text);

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
