// Writes the simulator's trace: one JSON object per main-loop frame with the
// shared state, the play objects, the sounds started and the number of draws.
// Floats are written with nine significant digits, so they read back to the
// same 32-bit value.
#pragma once

#include <ostream>

class HeadlessBackend;

class TraceWriter {
public:
    TraceWriter(std::ostream& out, const HeadlessBackend& backend);

    void WriteFrame();

private:
    std::ostream& out;
    const HeadlessBackend& backend;
};
