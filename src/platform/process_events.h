// The process events that the shared object's entry point (library_entry.cpp of
// each platform) reports. The entry is the operating system's callback and
// lives with the platform; what the library does on each event is decided by
// its boundary above (src/api/process.cpp), which defines these.
#pragma once

// The library is loaded: find the databases and initialise.
void api_ProcessAttach(void *module);

// A DLL entry that may not do the attach work itself (no library loading, no
// file access under the loader lock) records the module here; the first
// exported call then performs the attach, before its own work.
void api_DeferAttach(void *module);

// The library is unloaded while the process lives on (dlclose, FreeLibrary):
// releases everything the library holds. The library may be used again after
// a new attach.
void api_ProcessDetach();

// The process exits: flushes and closes the log file, which the operating
// system would not flush, and frees nothing. The process's memory goes with
// it, and what other modules and the C runtime own may be gone already, so no
// memory is touched that is not the library's plain state.
void api_ProcessExit();
