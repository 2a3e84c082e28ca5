/*
 * Maps image handles to GL textures. A handle is handleBase plus an index into entries, and
 * entries are only ever removed all together, so it holds until ReleaseAll. Pixels wait in pending
 * until Add, Texture or UploadPending passes them to Upload, which needs the context on the
 * calling thread.
 */
#include "platform/gl/ImageStore.h"

GLuint CreateTexture(int width, int height, const std::uint8_t* rgba)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Unpack settings belong to the context, so they are set each time: rows are tightly packed
    // and as long as the width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Rows go up top-first, so texture coordinate t = 0 is the picture's top.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // GL's default minifying filter expects mipmaps, and without them the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

int ImageStore::Add(Picture picture, bool haveContext)
{
    Entry entry;
    entry.width = picture.width;
    entry.height = picture.height;
    // Must be asked before the pixels are moved out below.
    entry.hasAlpha = picture.HasAlpha();
    entry.pending = std::move(picture.rgba);
    if (haveContext) Upload(entry);
    entries.push_back(std::move(entry));
    return handleBase + static_cast<int>(entries.size()) - 1;
}

const ImageStore::Entry* ImageStore::Find(int handle) const
{
    // The wider type keeps the subtraction from overflowing on a very negative handle.
    const long long index = static_cast<long long>(handle) - handleBase;
    if (index < 0 || index >= static_cast<long long>(entries.size())) return nullptr;
    return &entries[static_cast<std::size_t>(index)];
}

bool ImageStore::Has(int handle) const
{
    return Find(handle) != nullptr;
}

void ImageStore::Size(int handle, int* width, int* height) const
{
    const Entry* entry = Find(handle);
    *width = entry ? entry->width : 0;
    *height = entry ? entry->height : 0;
}

bool ImageStore::HasAlpha(int handle) const
{
    const Entry* entry = Find(handle);
    return entry && entry->hasAlpha;
}

GLuint ImageStore::Texture(int handle)
{
    const Entry* found = Find(handle);
    if (!found) return 0;
    Entry& entry = entries[static_cast<std::size_t>(handle - handleBase)];
    if (entry.texture == 0) Upload(entry);
    return entry.texture;
}

void ImageStore::Upload(Entry& entry)
{
    // The pixels are freed after the first upload, so a second would have none to send.
    if (entry.texture != 0) return;
    entry.texture = CreateTexture(entry.width, entry.height, entry.pending.data());
    entry.pending.clear();
    entry.pending.shrink_to_fit();
}

int ImageStore::AnyWithAlpha(bool withAlpha) const
{
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].width > 0 && entries[i].hasAlpha == withAlpha) return handleBase + static_cast<int>(i);
    return -1;
}

void ImageStore::UploadPending()
{
    for (Entry& entry : entries)
        if (entry.texture == 0) Upload(entry);
}

void ImageStore::ReleaseAll(bool haveContext)
{
    if (haveContext)
        for (const Entry& entry : entries)
            if (entry.texture) glDeleteTextures(1, &entry.texture);
    // Numbering starts again at handleBase, so an old handle may later name a different picture.
    entries.clear();
}
