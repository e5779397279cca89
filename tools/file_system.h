// Files and paths as the command uses them.
#pragma once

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

// Reads the whole of a regular file (links followed) into text. A FIFO, a
// device, a socket or a folder is refused without waiting for a writer or
// reading without end. False, with the reason in words ("cannot be opened:
// ...", "is not a regular file ..."), when it cannot be read.
bool read_regular_file(const std::string &path, std::string &text, std::string &error);

// Writes text as the whole file at path, through a temporary file in the same
// folder that is synced to the disk before it takes the name, so that a
// failed write leaves nothing under that name and a file in place is whole.
// False when it fails.
bool write_whole_file(const std::string &path, const std::string &text);
