// The OpenGL renderer the backends with a GPU share: pictures and grid cells,
// screen blits, billboards, text lines, models, the camera and the blend and
// depth settings, drawn on the game's fixed logical screen. It keeps to what
// OpenGL 3.3 core and OpenGL ES 3.0 (WebGL 2) have in common and knows no
// window library: the backend owns the window and the context, says through
// GlSurface whether the calling thread holds the context, decodes pictures and
// rasterises text. Drawing calls from a thread without the context do
// nothing. Not locked: the owning backend serialises every call.
#pragma once

#include "platform/gl/GlSurface.h"
#include "platform/gl/ImageStore.h"
#include "platform/gl/Mat4.h"
#include "platform/gl/ModelRenderer.h"
#include "platform/gl/ModelStore.h"
#include "platform/gl/SpriteRenderer.h"
#include "platform/gl/TextRasteriser.h"
#include "platform/gl/TextTextures.h"
#include "platform/platform.h"

#include <optional>
#include <string>

class GlRenderer {
public:
    explicit GlRenderer(const GlSurface& surface) : surface(surface) {}
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // ---- set-up, on the thread holding the context
    void SetScreenSize(int width, int height);   // the logical screen
    // The whole drawable cleared to black: the first picture, before anything slow.
    void ClearWholeDrawable();
    // Builds the shaders and puts the blend, depth and camera settings back at
    // their start; false when the shaders are unavailable (nothing is drawn then).
    bool Start();
    // Gives back every GPU object (when this thread holds the context) and forgets every handle.
    void Release();

    // ---- context hand-over
    void UploadPending();   // pictures loaded while another thread drew
    void Finish();          // everything gathered drawn and the GPU idle
    // Readies everything loaded so far for drawing: pictures and models on the
    // GPU, and every shader the frames use built and run once (a software
    // renderer compiles its pipelines on first use), then clears the window.
    // Done once loading ends, so a scene's first frame is no slower than the next.
    void Warm();

    // ---- settings
    void SetLighting(bool enable);
    void SetDepthTest(bool enable);
    void SetDepthWrite(bool enable);
    void SetLightDirection(Vec3 direction);
    void ResetCamera();     // back at its start, with the default clip distances
    void CameraPlace(Vec3 position, float vertical, float horizontal, float twist);
    void CameraClip(float nearDistance, float farDistance);

    // ---- frame
    void Clear();           // the whole window, letterbox bars included
    void Flush();           // draws the gathered model draws
    void EndFrame();        // after the frame is shown: counts a frame for the text lines
    void UseLogicalViewport();

    // ---- 2D
    int AddImage(Picture picture);
    // Cuts the picture into cells, row by row; every cell must lie inside it.
    // A null picture (or cells that do not fit) gives -1 in every handle.
    int AddImageGrid(const Picture* picture, int cellCount, int cellsAcross, int cellsDown, int cellWidth,
                     int cellHeight, int* handles);
    void SetBlend(BlendMode mode, int value);
    void BlitStretched(int x1, int y1, int x2, int y2, int image, bool transparent);
    void BlitRotated(int x, int y, double scale, double angle, int image, bool transparent, bool flip);
    void BlitBillboard(Vec3 centre, float anchorX, float anchorY, float width, float angle, int image,
                       bool transparent, bool flip);

    // ---- text
    void SetTextSize(int pixels);
    void DrawTextLine(int x, int y, const std::string& utf8Text, Colour colour, std::optional<Colour> edge,
                      TextRasteriser& rasteriser);

    // ---- models
    int AddModel(ModelEntry entry);
    void ModelPosition(int model, Vec3 position);
    void ModelRotation(int model, Vec3 rotation);
    void ModelScale(int model, Vec3 scale);
    void ModelOpacity(int model, float opacity);
    void ModelFrameBlend(int model, int frame, ModelBlend mode);
    void ModelDraw(int model);
    std::size_t QueuedModelDraws() const { return modelRenderer.QueuedCount(); }
    // When the rail's layer kept between frames serves (once the rail is crowded, by default).
    void UseAdditiveLayer(LayerUse use);

private:
    bool CanDraw() const { return surface.HasContext() && ready; }
    ModelScene Scene() const;
    void UpdateCamera();
    void DrawScreenQuad(const SpriteVertex quad[4], SpritePicture picture);
    void WarmSprites();
    // Whether a picture of this size drawn with its top left at (x, y), unscaled
    // and unturned, lands texel for pixel in the window.
    bool PixelExact(float x, float y, float width, float height, int pictureWidth, int pictureHeight) const;
    SpritePicture SpriteOf(int image, bool transparent);   // texture 0 for a bad handle

    const GlSurface& surface;
    bool ready = false;                  // shaders built
    int screenWidth = 1280;
    int screenHeight = 720;

    ImageStore images;
    ModelStore models;
    SpriteRenderer sprites;
    ModelRenderer modelRenderer;
    TextTextures textLines;
    int textSize = 16;

    SpriteBlend blend;
    bool lighting = true;
    bool depthTest = true;
    bool depthWrite = true;
    Vec3 lightDirection{0.0f, 0.0f, 1.0f};
    Vec3 cameraPosition{0.0f, 0.0f, -500.0f};
    CameraAxes cameraAxes = CameraAxes::FromAngles(0.0f, 0.0f, 0.0f);
    float nearClip = 0.1f;
    float farClip = 10000.0f;
    Mat4 viewProjection;
};
