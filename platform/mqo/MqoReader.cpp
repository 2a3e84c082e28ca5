#include "platform/mqo/MqoModel.h"

// Placeholder until the reader is built.
std::optional<MqoModel> ParseMqo(std::string_view)
{
    return std::nullopt;
}

std::optional<MqoModel> LoadMqoFile(const std::string&)
{
    return std::nullopt;
}
