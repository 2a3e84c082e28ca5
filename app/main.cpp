// velorin: the game in its window.
#include "app/ProgramEntry.h"
#include "platform/PlatformBackend.h"
#include "platform/sdl/SdlBackend.h"

int main()
{
    PlatformUseBackend(CreateSdlBackend());
    const int status = RunProgram();
    PlatformUseBackend(nullptr);
    return status;
}
