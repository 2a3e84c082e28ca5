// Holds the loader thread's handle while the loading scene runs it.
#pragma once

#include "platform/platform.h"

class CThread {
public:
    virtual ~CThread() = default;   // releases nothing: the loading scene closes the handle

    ThreadHandle handle = 0;
};
