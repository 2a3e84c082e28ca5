#include "platform/web/CooperativeThreads.h"

namespace {

constexpr std::size_t fiberStackBytes = 512 * 1024;
// What a fiber's call stack needs saved while it is away in the browser.
constexpr std::size_t asyncifyStackBytes = 64 * 1024;

}  // namespace

CooperativeThreads::CooperativeThreads()
    : mainAsyncifyStack(asyncifyStackBytes)
{
    // Made on the main fiber: the context the started fibers hand back to.
    emscripten_fiber_init_from_current_context(&mainContext, mainAsyncifyStack.data(), mainAsyncifyStack.size());
}

// ---------------------------------------------------------------- threads

ThreadHandle CooperativeThreads::Start(ThreadProcedure procedure)
{
    if (!procedure || current) return 0;
    auto fiber = std::make_unique<Fiber>();
    fiber->stack.resize(fiberStackBytes);
    fiber->asyncifyStack.resize(asyncifyStackBytes);
    fiber->procedure = procedure;
    fiber->owner = this;
    // It runs first on the main fiber's first load or wait, as a started thread waits for its turn.
    emscripten_fiber_init(&fiber->context, FiberMain, fiber.get(), fiber->stack.data(), fiber->stack.size(),
                          fiber->asyncifyStack.data(), fiber->asyncifyStack.size());
    const ThreadHandle handle = nextThread++;
    fibers.emplace(handle, std::move(fiber));
    return handle;
}

bool CooperativeThreads::Wait(ThreadHandle thread)
{
    const auto found = fibers.find(thread);
    if (current || found == fibers.end() || found->second->finished) return false;
    mainWaiting = true;
    RunUntilParked(*found->second);
    mainWaiting = false;
    return found->second->finished;
}

void CooperativeThreads::Close(ThreadHandle thread)
{
    const auto found = fibers.find(thread);
    // A fiber still running keeps its stacks: it may be resumed by a later load.
    if (found != fibers.end() && found->second->finished) fibers.erase(found);
}

// ---------------------------------------------------------------- turns

void CooperativeThreads::AfterLoad()
{
    if (current) return;
    for (auto& [handle, fiber] : fibers) {
        if (fiber->finished) continue;
        credits += loadFrames;
        RunUntilParked(*fiber);
        return;
    }
}

bool CooperativeThreads::HoldFrame()
{
    if (current) return false;
    for (auto& [handle, fiber] : fibers) {
        if (fiber->finished) continue;
        holding = true;
        credits += 1;
        RunUntilParked(*fiber);
        holding = false;
        return true;
    }
    return false;
}

void CooperativeThreads::BeforePresent()
{
    if (!current) return;
    ParkUntilTurn();
    if (credits > 0) --credits;
}

void CooperativeThreads::AfterPresent()
{
    // It goes on only on its next turn, so what it reads between frames is
    // read while the main fiber is parked in a load or a wait.
    if (current) ParkUntilTurn();
}

void CooperativeThreads::RunUntilParked(Fiber& fiber)
{
    while (!fiber.finished && HasTurn()) {
        current = &fiber;
        emscripten_fiber_swap(&mainContext, &fiber.context);
        current = nullptr;
        if (!mainWaiting) break;
    }
    if (fiber.finished) credits = 0;
}

void CooperativeThreads::ParkUntilTurn()
{
    while (!HasTurn()) {
        Fiber* const self = current;
        emscripten_fiber_swap(&self->context, &mainContext);
        current = self;
    }
}

void CooperativeThreads::FiberMain(void* argument)
{
    auto* fiber = static_cast<Fiber*>(argument);
    fiber->procedure();
    fiber->finished = true;
    CooperativeThreads& owner = *fiber->owner;
    owner.current = nullptr;
    // A finished fiber never runs again: returning from here would end the program.
    emscripten_fiber_swap(&fiber->context, &owner.mainContext);
}
