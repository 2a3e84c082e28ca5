#include "platform/sdl/DisplayWatch.h"

#include "platform/PlatformBackend.h"

#include <cstdlib>

#include <dlfcn.h>

namespace {

// Xlib's handler type, with the display left opaque: nothing here reads it.
using IoErrorHandler = int (*)(void* display);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler handler);

IoErrorHandler previousHandler = nullptr;
bool watching = false;

int DisplayLost(void* display)
{
    PlatformSessionLost();
    // Xlib's own handler (or whichever was there) reports and ends the process.
    if (previousHandler) return previousHandler(display);
    std::_Exit(1);
}

}  // namespace

void WatchDisplayLoss()
{
    if (watching) return;
    void* library = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!library) return;   // not on X: nothing to watch
    const auto setHandler = reinterpret_cast<SetIoErrorHandler>(::dlsym(library, "XSetIOErrorHandler"));
    if (setHandler) {
        previousHandler = setHandler(DisplayLost);
        watching = true;
    }
    // Only this handle's count: SDL keeps the library loaded.
    ::dlclose(library);
}
