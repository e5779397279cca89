// What the writes tell the running editing operation.
#pragma once

struct ProfileFile;

// The file has been changed in the cache and must be saved at the operation's end.
void prof_NoteChange(ProfileFile *file);
// A write failed: the operation keeps nothing.
void prof_NoteFailure();
