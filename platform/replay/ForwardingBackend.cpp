/*
 * Takes ownership of the backend that every forwarded call reaches.
 */
#include "platform/replay/ForwardingBackend.h"

#include <utility>

ForwardingBackend::ForwardingBackend(std::unique_ptr<PlatformBackend> inner) : inner(std::move(inner)) {}
