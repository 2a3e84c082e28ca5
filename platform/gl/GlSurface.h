// What the GL renderer asks of the backend that owns the window and the GL
// context: whether the calling thread holds the context, and where the
// game's fixed logical screen lies in the drawable (letterboxed, never
// stretched). The backend implements it; the renderer only asks.
#pragma once

struct Viewport {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class GlSurface {
public:
    virtual ~GlSurface() = default;
    virtual bool HasContext() const = 0;                          // on the calling thread
    virtual Viewport LogicalViewport() const = 0;                 // in drawable pixels
    virtual void DrawableSize(int* width, int* height) const = 0;
};
