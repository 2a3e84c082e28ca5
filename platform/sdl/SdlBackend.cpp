#include "platform/sdl/SdlBackend.h"

// Placeholder until the SDL backend is built.
std::unique_ptr<PlatformBackend> CreateSdlBackend()
{
    return nullptr;
}
