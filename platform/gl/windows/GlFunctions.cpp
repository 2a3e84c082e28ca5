/*
 * Defines the function pointers the header declares and fills them by name.
 */
#include "platform/gl/windows/GlFunctions.h"

#define VELORIN_GL_DEFINE(type, name) type velorin_##name = nullptr;
VELORIN_GL_FUNCTIONS(VELORIN_GL_DEFINE)
#undef VELORIN_GL_DEFINE

bool LoadGlFunctions(void* (*lookup)(const char* name))
{
    bool complete = true;
// The lookup runs before the check, so one missing function does not stop the rest from loading.
#define VELORIN_GL_LOAD(type, name)                                       \
    velorin_##name = reinterpret_cast<type>(lookup(#name));               \
    complete = complete && velorin_##name != nullptr;
    VELORIN_GL_FUNCTIONS(VELORIN_GL_LOAD)
#undef VELORIN_GL_LOAD
    return complete;
}
