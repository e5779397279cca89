// The shared object's entry: its constructor and destructor perform the process
// attach and detach.
#include "frame/library.h"
#include "platform/platform.h"

__attribute__((constructor)) static void gnssant_attach() {
    frame_ProcessAttach(plat_ThisModule());
}

__attribute__((destructor)) static void gnssant_detach() {
    frame_ProcessDetach();
}
