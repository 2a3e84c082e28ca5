/*
 * Draws pictures, text lines and models on the logical screen. Sprite quads go to the GPU at once,
 * while model draws gather in modelRenderer until Flush hands them over with a ModelScene built
 * from the settings of that moment. The setters for camera, lighting and depth, and the calls that
 * draw a quad, therefore flush first, so that gathered models keep their settings and their place
 * in the drawing order. Drawing needs the context on the calling thread and a Start that
 * succeeded. SetScreenSize belongs before Start, which works out the projection from it.
 */
#include "platform/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float verticalFieldOfView = 1.0471976f;   // 60 degrees
constexpr float defaultCameraDistance = 500.0f;
constexpr float defaultNear = 0.1f;
constexpr float defaultFar = 10000.0f;
// A near distance of 0 would cancel Perspective's -2 * far * near term and give every point the
// same depth, so UpdateCamera raises it to at least this.
constexpr float smallestNear = 1e-4f;
constexpr int smallestTextSize = 1;
constexpr int largestTextSize = 400;

SpriteVertex Corner(float x, float y, float z, float u, float v)
{
    return SpriteVertex{x, y, z, u, v};
}

}  // namespace

// ---------------------------------------------------------------- set-up

void GlRenderer::SetScreenSize(int width, int height)
{
    // Only stores the size. Screen quads read it at each draw, but viewProjection keeps the old
    // aspect until the next UpdateCamera. The height is a divisor there, so it must not be 0.
    screenWidth = width;
    screenHeight = height;
}

// Needs no shaders, so it can run before Start. It doesn't check for the context, and it leaves
// the viewport on the whole drawable rather than on the logical screen.
void GlRenderer::ClearWholeDrawable()
{
    int width = 0, height = 0;
    surface.DrawableSize(&width, &height);
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

bool GlRenderer::Start()
{
    // If the sprite shaders fail, the model renderer isn't initialised at all; ready stays false
    // and CanDraw then turns every draw away.
    ready = sprites.Init() && modelRenderer.Init();
    // Rows read back from GL come without padding: 5 RGB pixels take 15 bytes, not 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    blend = SpriteBlend{};
    lighting = depthTest = depthWrite = true;
    cameraPosition = {0.0f, 0.0f, -defaultCameraDistance};
    cameraAxes = CameraAxes::FromAngles(0.0f, 0.0f, 0.0f);
    UpdateCamera();
    return ready;
}

void GlRenderer::Release()
{
    const bool haveContext = surface.HasContext();
    if (haveContext) {
        // Gathered draws refer to entries in models, so they go out before either the renderers or
        // the stores are emptied.
        Flush();
        sprites.Release();
        modelRenderer.Release();
    }
    // The stores are emptied even without the context; the flag tells them whether GL calls are
    // possible.
    textLines.Release(haveContext);
    images.ReleaseAll(haveContext);
    models.ReleaseAll(haveContext);
    ready = false;
}

// ---------------------------------------------------------------- context hand-over

void GlRenderer::UploadPending()
{
    images.UploadPending();
}

void GlRenderer::Finish()
{
    Flush();
    // The renderer finishes here, so the next thread starts on an idle context.
    glFinish();
}

void GlRenderer::Warm()
{
    if (!CanDraw()) return;
    // Real draws go out first, so the warming draws below don't mix with them.
    Flush();
    images.UploadPending();
    // 1. Every model, whole and fading, in front of the default camera.
    const ModelScene scene = Scene();
    std::vector<ModelEntry>& entries = models.Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Rebuilds each handle from its index, which relies on ModelStore numbering its entries
        // upwards from handleBase.
        const int handle = ModelStore::handleBase + static_cast<int>(i);
        // Four passes for each model: opacity 1 and 0.5, each with whole off and on.
        for (const float opacity : {1.0f, 0.5f})
            for (const bool whole : {false, true}) modelRenderer.Warm(models, handle, Vec3{}, opacity, whole, scene);
    }
    // 2. The pictures' shaders: plain, see-through and faded, on screen and as billboards.
    WarmSprites();
    // 3. Nothing of it shows.
    Clear();
}

void GlRenderer::WarmSprites()
{
    // One picture with alpha and one without are enough, since the loops below vary everything
    // else. Either can be -1 when no such picture is loaded.
    const int warmImages[2] = {images.AnyWithAlpha(true), images.AnyWithAlpha(false)};
    const SpriteBlend blends[3] = {{BlendMode::None, 0}, {BlendMode::Alpha, 255}, {BlendMode::Alpha, 128}};
    const SpriteVertex quad[4] = {Corner(0, 0, 0, 0, 0), Corner(64, 0, 0, 1, 0), Corner(0, 64, 0, 0, 1),
                                  Corner(64, 64, 0, 1, 1)};
    const Mat4 screen = Mat4::ScreenPixels(static_cast<float>(screenWidth), static_cast<float>(screenHeight));
    for (const int image : warmImages) {
        if (image == -1) continue;
        // Three blends, two transparent settings and three draws (exact, not exact, billboard)
        // make 18 draws a picture, 36 at most.
        for (const SpriteBlend blend : blends) {
            for (const bool transparent : {true, false}) {
                SpritePicture picture = SpriteOf(image, transparent);
                for (const bool exact : {true, false}) {
                    picture.exact = exact;
                    sprites.Draw(screen, quad, picture, blend, false, false);
                }
                // The loop above leaves exact false for this draw, which goes through the camera
                // with depth test and write on, unlike the screen draws.
                sprites.Draw(viewProjection, quad, picture, blend, true, true);
            }
        }
    }
}

// ---------------------------------------------------------------- settings

void GlRenderer::SetLighting(bool enable)
{
    // Gathered models read the lighting only when flushed, so they must go out before it changes.
    // The setters below flush for the same reason.
    Flush();
    lighting = enable;
}

void GlRenderer::SetDepthTest(bool enable)
{
    Flush();
    depthTest = enable;
}

void GlRenderer::SetDepthWrite(bool enable)
{
    Flush();
    depthWrite = enable;
}

void GlRenderer::SetLightDirection(Vec3 direction)
{
    Flush();
    lightDirection = direction;
}

// Puts back the camera's place, angles and clip distances; lighting, light direction and depth
// settings stay as they are.
void GlRenderer::ResetCamera()
{
    Flush();
    cameraPosition = {0.0f, 0.0f, -defaultCameraDistance};
    cameraAxes = CameraAxes::FromAngles(0.0f, 0.0f, 0.0f);
    nearClip = defaultNear;
    farClip = defaultFar;
    UpdateCamera();
}

void GlRenderer::UpdateCamera()
{
    // Keeps far at least twice near, so that Perspective never divides by a zero depth range: near
    // 10 with far 5 is drawn with far 20, and 0 with 0 becomes 0.0001 with 0.0002. The stored clip
    // distances stay as the caller gave them.
    const float nearDistance = std::max(nearClip, smallestNear);
    const float farDistance = std::max(farClip, nearDistance * 2.0f);
    const float aspect = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
    // The view is on the right, so a point is first moved into camera space and then projected.
    viewProjection = Mat4::Perspective(verticalFieldOfView, aspect, nearDistance, farDistance) *
                     Mat4::View(cameraPosition, cameraAxes.right, cameraAxes.up, cameraAxes.forward);
}

void GlRenderer::CameraPlace(Vec3 position, float vertical, float horizontal, float twist)
{
    Flush();
    cameraPosition = position;
    cameraAxes = CameraAxes::FromAngles(vertical, horizontal, twist);
    UpdateCamera();
}

void GlRenderer::CameraClip(float nearDistance, float farDistance)
{
    Flush();
    nearClip = nearDistance;
    farClip = farDistance;
    UpdateCamera();
}

// ---------------------------------------------------------------- frame

void GlRenderer::UseLogicalViewport()
{
    const Viewport v = surface.LogicalViewport();
    glViewport(v.x, v.y, v.width, v.height);
}

void GlRenderer::Clear()
{
    if (!surface.HasContext()) return;
    Flush();
    // The whole window, letterbox bars included, then the logical screen inside it.
    int width = 0, height = 0;
    surface.DrawableSize(&width, &height);
    glViewport(0, 0, width, height);
    // glClear obeys the scissor box and the write masks. With depth writes left off by an earlier
    // draw, the old frame's depth would survive and hide new models.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // The depth clears to 1, the value it starts with and is never changed from.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    UseLogicalViewport();
}

void GlRenderer::Flush()
{
    // Without the context the gathered draws stay queued rather than being dropped.
    if (!surface.HasContext() || modelRenderer.QueuedCount() == 0) return;
    modelRenderer.Flush(models, Scene());
}

void GlRenderer::EndFrame()
{
    textLines.EndFrame();
}

// ---------------------------------------------------------------- 2D

int GlRenderer::AddImage(Picture picture)
{
    return images.Add(std::move(picture), surface.HasContext());
}

int GlRenderer::AddImageGrid(const Picture* picture, int cellCount, int cellsAcross, int cellsDown, int cellWidth,
                             int cellHeight, int* handles)
{
    // Every cell must lie inside the picture.
    const bool fits = picture && cellCount > 0 && cellsAcross > 0 && cellsDown > 0 && cellWidth > 0 &&
                      cellHeight > 0 &&
                      static_cast<long long>(cellCount) <= static_cast<long long>(cellsAcross) * cellsDown &&
                      static_cast<long long>(cellsAcross) * cellWidth <= picture->width &&
                      static_cast<long long>(cellsDown) * cellHeight <= picture->height;
    // The handles array needs room for cellCount entries; with a count of 0 or less nothing is
    // written and the result is -1. The fits test comes before the division, so cellsAcross is
    // never 0 there. With 4 cells of 32 x 32 across, cell 5 is cut at x = 32, y = 32.
    for (int i = 0; i < cellCount; ++i) {
        if (!fits) {
            handles[i] = -1;
            continue;
        }
        const int x = (i % cellsAcross) * cellWidth;
        const int y = (i / cellsAcross) * cellHeight;
        handles[i] = images.Add(picture->Cut(x, y, cellWidth, cellHeight), surface.HasContext());
    }
    return fits ? 0 : -1;
}

// Needs no flush: the blend isn't part of ModelScene, and sprites take it at the moment they are
// drawn.
void GlRenderer::SetBlend(BlendMode mode, int value)
{
    blend.mode = mode;
    blend.value = std::clamp(value, 0, 255);
}

// May upload the texture on first use, so the caller must hold the context. Callers check for
// texture 0 and set exact themselves where it matters.
SpritePicture GlRenderer::SpriteOf(int image, bool transparent)
{
    SpritePicture picture;
    picture.texture = images.Texture(image);
    picture.hasAlpha = images.HasAlpha(image);
    picture.transparent = transparent;
    return picture;
}

// One logical pixel must equal one drawable pixel, the size must be the picture's own and the
// corner must be whole. A 1280 x 720 screen shown at 1920 x 1080 fails, as does x = 10.5.
bool GlRenderer::PixelExact(float x, float y, float width, float height, int pictureWidth, int pictureHeight) const
{
    const Viewport v = surface.LogicalViewport();
    return v.width == screenWidth && v.height == screenHeight && width == static_cast<float>(pictureWidth) &&
           height == static_cast<float>(pictureHeight) && x == std::floor(x) && y == std::floor(y);
}

void GlRenderer::DrawScreenQuad(const SpriteVertex quad[4], SpritePicture picture)
{
    // Models gathered earlier must be drawn now, or a later flush would put them on top of this
    // quad.
    Flush();
    // Over everything drawn so far, without touching the depth buffer.
    sprites.Draw(Mat4::ScreenPixels(static_cast<float>(screenWidth), static_cast<float>(screenHeight)), quad,
                 picture, blend, false, false);
}

void GlRenderer::BlitStretched(int x1, int y1, int x2, int y2, int image, bool transparent)
{
    if (!CanDraw()) return;
    SpritePicture picture = SpriteOf(image, transparent);
    if (!picture.texture) return;
    const float left = static_cast<float>(x1), top = static_cast<float>(y1);
    const float right = static_cast<float>(x2), bottom = static_cast<float>(y2);
    int width = 0, height = 0;
    images.Size(image, &width, &height);
    picture.exact = PixelExact(left, top, right - left, bottom - top, width, height);
    // The right and bottom edges are exclusive: x1 = 10 and x2 = 74 cover 64 pixels. Corners run
    // top left, top right, bottom left, bottom right, as in the other quads here.
    const SpriteVertex quad[4] = {Corner(left, top, 0, 0, 0), Corner(right, top, 0, 1, 0),
                                  Corner(left, bottom, 0, 0, 1), Corner(right, bottom, 0, 1, 1)};
    DrawScreenQuad(quad, picture);
}

void GlRenderer::BlitRotated(int x, int y, double scale, double angle, int image, bool transparent, bool flip)
{
    if (!CanDraw()) return;
    SpritePicture picture = SpriteOf(image, transparent);
    if (!picture.texture) return;
    int width = 0, height = 0;
    images.Size(image, &width, &height);
    // Here (x, y) is the picture's centre. A picture 5 wide at x = 10 starts at 7.5, so PixelExact
    // refuses it even unscaled and unturned.
    const double halfWidth = width * scale * 0.5, halfHeight = height * scale * 0.5;
    picture.exact = angle == 0.0 && scale == 1.0 &&
                    PixelExact(static_cast<float>(x - halfWidth), static_cast<float>(y - halfHeight),
                               static_cast<float>(width), static_cast<float>(height), width, height);
    // Screen y points down, so a positive angle turns the picture clockwise.
    const double c = std::cos(angle), s = std::sin(angle);
    // A flip mirrors only the texture coordinate, so the quad's outline and its turn stay the
    // same.
    auto corner = [&](double dx, double dy, float u, float v) {
        return Corner(static_cast<float>(x + dx * c - dy * s), static_cast<float>(y + dx * s + dy * c), 0,
                      flip ? 1.0f - u : u, v);
    };
    const SpriteVertex quad[4] = {corner(-halfWidth, -halfHeight, 0, 0), corner(halfWidth, -halfHeight, 1, 0),
                                  corner(-halfWidth, halfHeight, 0, 1), corner(halfWidth, halfHeight, 1, 1)};
    DrawScreenQuad(quad, picture);
}

void GlRenderer::BlitBillboard(Vec3 centre, float anchorX, float anchorY, float width, float angle, int image,
                               bool transparent, bool flip)
{
    if (!CanDraw()) return;
    const SpritePicture picture = SpriteOf(image, transparent);
    if (!picture.texture) return;
    // Gathered models must have written their depth before the billboard is tested against it.
    Flush();
    int pictureWidth = 0, pictureHeight = 0;
    images.Size(image, &pictureWidth, &pictureHeight);
    // Height follows the picture's proportions: a 64 x 32 picture drawn 10 wide is 5 high. Anchor
    // (0.5, 1) then gives left -5, right 5, top 5 and bottom 0, so the picture stands on the
    // centre point.
    const float height = width * static_cast<float>(pictureHeight) / static_cast<float>(pictureWidth);
    // The anchor (0..1 across from the left, 0..1 down from the top) sits on the centre.
    const float left = -anchorX * width, right = left + width;
    const float top = anchorY * height, bottom = top - height;
    const float c = std::cos(angle), s = std::sin(angle);
    // Building the corners from the camera's own axes keeps the quad parallel to the screen
    // whichever way the camera looks.
    const Vec3 r = cameraAxes.right, up = cameraAxes.up;
    auto corner = [&](float dx, float dy, float u, float v) {
        // Turned clockwise on screen by a positive angle, as BlitRotated turns.
        const float rx = dx * c + dy * s, ry = -dx * s + dy * c;
        return Corner(centre.x + r.x * rx + up.x * ry, centre.y + r.y * rx + up.y * ry,
                      centre.z + r.z * rx + up.z * ry, flip ? 1.0f - u : u, v);
    };
    const SpriteVertex quad[4] = {corner(left, top, 0, 0), corner(right, top, 1, 0), corner(left, bottom, 0, 1),
                                  corner(right, bottom, 1, 1)};
    sprites.Draw(viewProjection, quad, picture, blend, depthTest, depthWrite);
}

// ---------------------------------------------------------------- text

void GlRenderer::SetTextSize(int pixels)
{
    textSize = std::clamp(pixels, smallestTextSize, largestTextSize);
}

void GlRenderer::DrawTextLine(int x, int y, const std::string& utf8Text, Colour colour, std::optional<Colour> edge,
                              TextRasteriser& rasteriser)
{
    if (!CanDraw() || utf8Text.empty()) return;
    // A line is rasterised once and kept while it is drawn.
    const std::string key = TextTextures::Key(textSize, utf8Text, colour, edge);
    // The key takes in size, text, colour and edge, so changing one of them leads to another
    // texture.
    const TextTexture* line = textLines.Find(key);
    if (!line) {
        const std::optional<RasterisedLine> rasterised = rasteriser.Rasterise(textSize, utf8Text, colour, edge);
        // A failure isn't remembered: the rasteriser is asked again at the next draw of the line.
        if (!rasterised) return;
        line = textLines.Add(key, rasterised->picture, rasterised->offset);
    }
    // The picture starts offset pixels up and left of the asked point: x = 100 with offset 2 puts
    // its left edge at 98.
    const float left = static_cast<float>(x - line->offset), top = static_cast<float>(y - line->offset);
    const float right = left + static_cast<float>(line->width), bottom = top + static_cast<float>(line->height);
    const SpriteVertex quad[4] = {Corner(left, top, 0, 0, 0), Corner(right, top, 0, 1, 0),
                                  Corner(left, bottom, 0, 0, 1), Corner(right, bottom, 0, 1, 1)};
    SpritePicture picture{line->texture, true, true, false};
    picture.exact = PixelExact(left, top, right - left, bottom - top, line->width, line->height);
    DrawScreenQuad(quad, picture);
}

// ---------------------------------------------------------------- models

int GlRenderer::AddModel(ModelEntry entry)
{
    const int handle = models.Add(std::move(entry));
    if (surface.HasContext()) modelRenderer.Upload(*models.Find(handle));
    return handle;
}

// An unknown handle is ignored, here and in the setters below.
void GlRenderer::ModelPosition(int model, Vec3 position)
{
    if (ModelEntry* entry = models.Find(model)) entry->position = position;
}

void GlRenderer::ModelRotation(int model, Vec3 rotation)
{
    if (ModelEntry* entry = models.Find(model)) entry->rotation = rotation;
}

void GlRenderer::ModelScale(int model, Vec3 scale)
{
    if (ModelEntry* entry = models.Find(model)) entry->scale = scale;
}

// NaN needs its own case because std::clamp would hand it back unchanged.
void GlRenderer::ModelOpacity(int model, float opacity)
{
    // The stored value is clamped; draws already gathered keep the opacity they had.
    if (ModelEntry* entry = models.Find(model)) entry->opacity = std::isnan(opacity) ? 0.0f : std::clamp(opacity, 0.0f, 1.0f);
}

void GlRenderer::ModelFrameBlend(int model, int frame, ModelBlend mode)
{
    ModelEntry* entry = models.Find(model);
    if (!entry || frame < 0 || frame >= static_cast<int>(entry->frames.size())) return;
    // The blend is changed in the shared entry, so draws of this model already gathered go out
    // first and keep the old mode.
    if (modelRenderer.QueuedModel() == model) Flush();
    entry->frames[static_cast<std::size_t>(frame)].blend = mode;
}

void GlRenderer::ModelDraw(int model)
{
    if (!CanDraw()) return;
    // The flush must come before Queue, so that a draw that can't join the current batch starts a
    // new one.
    if (modelRenderer.EndsBatch(models, model)) Flush();
    modelRenderer.Queue(models, model);
}

void GlRenderer::UseAdditiveLayer(LayerUse use)
{
    Flush();
    modelRenderer.UseAdditiveLayer(use);
}

// Copies the settings as they stand now. The viewport is asked of the surface each time, so a
// resized window counts from the next flush.
ModelScene GlRenderer::Scene() const
{
    ModelScene scene;
    scene.viewProjection = viewProjection;
    scene.cameraPosition = cameraPosition;
    scene.lightDirection = lightDirection;
    scene.lighting = lighting;
    scene.depthTest = depthTest;
    scene.depthWrite = depthWrite;
    scene.viewport = surface.LogicalViewport();
    return scene;
}
