// The image handles: one GL texture per picture or grid cell. A picture loaded
// while the loading thread holds the GL context keeps its pixels until a
// thread with the context uploads them (at its first use, or when the context
// comes back). Owned by GlRenderer, whose backend serialises every call.
#pragma once

#include "platform/gl/GlHeaders.h"
#include "platform/gl/Picture.h"

#include <vector>

class ImageStore {
public:
    static constexpr int handleBase = 0x10000;

    // Issues a handle; uploads at once when the caller holds the context.
    int Add(Picture picture, bool haveContext);
    bool Has(int handle) const;
    void Size(int handle, int* width, int* height) const;
    bool HasAlpha(int handle) const;
    // The texture to draw with (uploading it first if it waited); 0 for a bad handle.
    GLuint Texture(int handle);
    void UploadPending();
    // The handle of some picture with (or without) see-through texels; -1 when there is none.
    int AnyWithAlpha(bool withAlpha) const;
    // Deletes every texture (with the context) and forgets every handle.
    void ReleaseAll(bool haveContext);

private:
    struct Entry {
        GLuint texture = 0;
        int width = 0;
        int height = 0;
        bool hasAlpha = false;
        std::vector<std::uint8_t> pending;   // pixels still to upload
    };
    const Entry* Find(int handle) const;
    static void Upload(Entry& entry);

    std::vector<Entry> entries;
};

// Creates a linear-filtered, edge-clamped RGBA texture from top-row-first pixels.
GLuint CreateTexture(int width, int height, const std::uint8_t* rgba);
