/*
 * Keeps one GL texture for each distinct text line between frames. A caller builds a Key, tries
 * Find, and calls Add only on a miss. EndFrame, called once per frame, advances the counter that
 * Find and Add stamp on a line and drops stale ones. Returned pointers last only until their line
 * is dropped.
 */
#include "platform/gl/TextTextures.h"

#include "platform/gl/ImageStore.h"

namespace {

// Lines not drawn for this many frames give their texture back.
constexpr std::uint64_t keepFrames = 120;
// With 512 lines held, the next Add empties the whole cache first.
constexpr std::size_t keepLines = 512;

}  // namespace

std::string TextTextures::Key(int size, const std::string& text, Colour colour, std::optional<Colour> edge)
{
    std::string key;
    // The text goes last, behind parts of known length, so no text can pass for another size or
    // colour.
    key.reserve(text.size() + 16);
    key += std::to_string(size);
    key += '|';
    for (const std::uint8_t c : {colour.r, colour.g, colour.b}) key += static_cast<char>(c);
    key += edge ? 'e' : 'n';
    if (edge)
        for (const std::uint8_t c : {edge->r, edge->g, edge->b}) key += static_cast<char>(c);
    key += '|';
    key += text;
    return key;
}

const TextTexture* TextTextures::Find(const std::string& key)
{
    const auto found = lines.find(key);
    if (found == lines.end()) return nullptr;
    found->second.lastUsed = frame;
    return &found->second;
}

const TextTexture* TextTextures::Add(const std::string& key, const Picture& picture, int offset)
{
    if (lines.size() >= keepLines) {
        // A flood of one-off lines: start over.
        for (const auto& [oldKey, old] : lines) glDeleteTextures(1, &old.texture);
        lines.clear();
    }
    TextTexture& line = lines[key];
    line.texture = CreateTexture(picture.width, picture.height, picture.rgba.data());
    line.width = picture.width;
    line.height = picture.height;
    line.offset = offset;
    line.lastUsed = frame;
    return &line;
}

void TextTextures::EndFrame()
{
    ++frame;
    for (auto it = lines.begin(); it != lines.end();) {
        // A line last used in frame 10 survives until the counter reaches 131.
        if (frame - it->second.lastUsed > keepFrames) {
            glDeleteTextures(1, &it->second.texture);
            it = lines.erase(it);
        } else {
            ++it;
        }
    }
}

void TextTextures::Release(bool haveContext)
{
    if (haveContext)
        for (const auto& [key, line] : lines) glDeleteTextures(1, &line.texture);
    lines.clear();
}
