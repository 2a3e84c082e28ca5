/*
 * Gathers draws of one model into a batch and turns it into instanced GL draws. Queue appends
 * per-draw numbers to instances, and Flush uploads the model if needed, tries the additive layer,
 * and otherwise draws the groups in three passes, with Use picking a shader variant for each
 * group. offsetsOnly decides how instances is laid out, which attributes are pointed at it and
 * which variants run, so these have to change together. Queue takes model and opacity from the
 * first draw alone, so a caller asks EndsBatch and flushes before queueing a draw that differs.
 */
#include "platform/gl/ModelRenderer.h"

#include "platform/gl/ImageStore.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Lit per vertex, as fixed-function lighting is: colour x diffuse x N.L, plus
// the ambient and emitted parts, plus a specular highlight. LIGHTING is 0
// (unlit), 1 (diffuse) or 2 (diffuse and specular); TEXTURED 0 or 1; SHADE
// "flat" for faces of one normal; MOVED_ONLY 1 when each draw is only an offset.
const char* const vertexBody = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
#if MOVED_ONLY
layout(location = 3) in vec3 offset;
#else
layout(location = 3) in vec4 row0;
layout(location = 4) in vec4 row1;
layout(location = 5) in vec4 row2;
layout(location = 6) in vec3 normalRow0;
layout(location = 7) in vec3 normalRow1;
layout(location = 8) in vec3 normalRow2;
#endif
uniform mat4 viewProjection;
uniform vec3 cameraPosition;
uniform vec3 toLight;
uniform vec4 colour;
uniform vec4 strengths;   // diffuse, ambient, emission, specular
uniform float power;
uniform float opacity;
SHADE out vec4 shade;
#if TEXTURED
out vec2 texCoord;
#endif
const float lightAmbient = 0.5;
void main()
{
#if MOVED_ONLY
    vec3 world = position + offset;
    vec3 n = normal;
#else
    vec4 p = vec4(position, 1.0);
    vec3 world = vec3(dot(row0, p), dot(row1, p), dot(row2, p));
    vec3 n = normalize(vec3(dot(normalRow0, normal), dot(normalRow1, normal), dot(normalRow2, normal)));
#endif
    gl_Position = viewProjection * vec4(world, 1.0);
#if TEXTURED
    texCoord = uv;
#endif
    float alpha = colour.a * opacity;
#if LIGHTING == 0
    shade = vec4(colour.rgb, alpha);
#else
    float diffuse = max(dot(n, toLight), 0.0);
    vec3 lit = colour.rgb * (strengths.x * diffuse + strengths.y * lightAmbient + strengths.z);
#if LIGHTING == 2
    vec3 halfway = normalize(toLight + normalize(cameraPosition - world));
    float highlight = diffuse > 0.0 ? strengths.w * pow(max(dot(n, halfway), 0.0), max(power, 1.0)) : 0.0;
    lit += vec3(highlight);
#endif
    shade = vec4(min(lit, vec3(1.0)), alpha);
#endif
}
)";

// Untextured: the shade as it comes, no discard, so the renderer may test
// depth before shading. Textured: clear texels leave no trace.
const char* const fragmentBody = R"(
SHADE in vec4 shade;
#if TEXTURED
in vec2 texCoord;
uniform sampler2D picture;
#endif
out vec4 fragColour;
void main()
{
#if TEXTURED
    vec4 c = shade * texture(picture, texCoord);
    if (c.a < 0.004) discard;
    fragColour = c;
#else
    fragColour = shade;
#endif
}
)";

// Puts the switches in front of a shader body as #define lines. Without flat, SHADE is defined as
// nothing, so "SHADE out vec4 shade" reads as a plain output. Both stages are built from the same
// arguments, which keeps their flat qualifiers and texCoord declarations in agreement.
std::string VariantSource(const char* body, int lighting, bool textured, bool flat, bool movedOnly)
{
    return std::string("#define LIGHTING ") + std::to_string(lighting) +
           "\n#define TEXTURED " + (textured ? "1" : "0") + "\n#define SHADE " + (flat ? "flat" : "") +
           "\n#define MOVED_ONLY " + (movedOnly ? "1" : "0") + "\n" + body;
}

// The passes of one flush, in drawing order.
enum Pass { OpaquePass, TranslucentPass, AdditivePass };

// An Additive frame wins over the material's own alpha: colour alpha 0.5 in such a frame still
// lands in AdditivePass. The batch's opacity plays no part, so a fading model keeps its opaque
// groups in OpaquePass and Flush treats the fade there.
int PassOf(const ModelFrame& frame, const ModelMaterial& material)
{
    if (frame.blend == ModelBlend::Additive) return AdditivePass;
    if (frame.blend == ModelBlend::Alpha || material.colour[3] < 1.0f) return TranslucentPass;
    return OpaquePass;
}

// The comparison is exact on purpose of correctness: a three-number draw cannot carry any turn or
// scale. A rotation of a full turn counts as turned, which costs more data but draws the same.
bool OnlyMoved(const ModelEntry& entry)
{
    return entry.rotation.x == 0.0f && entry.rotation.y == 0.0f && entry.rotation.z == 0.0f &&
           entry.scale.x == 1.0f && entry.scale.y == 1.0f && entry.scale.z == 1.0f;
}

// Appends 21 floats: rows 0 to 2 of the transform (12), then the normal matrix (9). The matrix is
// stored by column but sent by row, because the vertex shader takes a dot product of each row with
// (position, 1). The bottom row is not sent; the shader supplies w = 1 itself. The order has to
// match PointInstanceAttributes.
void AppendFullTransform(std::vector<float>& out, Vec3 position, Vec3 rotation, Vec3 scale)
{
    const Mat4 transform = Mat4::ModelTransform(position, rotation, scale);
    const std::array<float, 9> normals = NormalTransform(rotation, scale);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column) out.push_back(transform.At(row, column));
    out.insert(out.end(), normals.begin(), normals.end());
}

}  // namespace

// ---------------------------------------------------------------- life

bool ModelRenderer::Init()
{
    glGenBuffers(1, &instanceBuffer);
    // The other variants are built on first use; this one now, to know shaders work.
    const ModelMaterial plain;
    const ModelScene scene;
    // Without the layer's shader, additive models are drawn piece by piece.
    layer.Init();
    return Use(plain, false, scene) != nullptr;
}

// Needs the GL context still current. Draws still queued are dropped, not drawn. The models' own
// buffers and textures are not touched here; they belong to the store's entries.
void ModelRenderer::Release()
{
    for (Variant& variant : variants) {
        variant.program.Release();
        // Lets Use build the variant again after a later Init.
        variant.tried = false;
    }
    current = nullptr;
    layer.Release();
    if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
    instanceBuffer = 0;
    instances.clear();
    queuedCount = 0;
    queuedModel = -1;
}

// Does its work once: uploaded is set before anything else, so later calls only report whether a
// vertex array exists. Textures are made even when the model turns out to have no vertices.
bool ModelRenderer::Upload(ModelEntry& entry)
{
    if (entry.uploaded) return entry.vertexArray != 0;
    entry.uploaded = true;
    for (ModelMaterial& material : entry.materials) {
        if (!material.picture) continue;
        // The wrap settings below act on whichever texture is bound, so they rely on CreateTexture
        // leaving its new one bound.
        material.texture = CreateTexture(material.picture->width, material.picture->height,
                                         material.picture->rgba.data());
        // Model textures repeat, as the modeller shows them.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        material.picture.reset();
    }
    if (entry.vertices.empty() || instanceBuffer == 0) return false;

    glGenVertexArrays(1, &entry.vertexArray);
    glGenBuffers(1, &entry.vertexBuffer);
    glBindVertexArray(entry.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(entry.vertices.size() * sizeof(float)),
                 entry.vertices.data(), GL_STATIC_DRAW);
    const GLsizei stride = ModelEntry::floatsPerVertex * sizeof(float);
    const int sizes[3] = {3, 3, 2};
    // The offsets run 0, 3, 6 floats, that is bytes 0, 12 and 24, in the order FromMqo writes
    // position, normal and uv. The step adds sizes[attribute] before attribute moves on; swapped,
    // it would add the wrong size.
    for (GLuint attribute = 0, offset = 0; attribute < 3; offset += sizes[attribute], ++attribute) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribPointer(attribute, sizes[attribute], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(static_cast<std::size_t>(offset) * sizeof(float)));
    }
    // Attributes 3 to 8 advance once per instance instead of once per vertex. The vertex array
    // remembers this, so it is set once, while their pointers are set for every batch in
    // PointInstanceAttributes.
    for (GLuint attribute = 3; attribute < 9; ++attribute) glVertexAttribDivisor(attribute, 1);
    glBindVertexArray(0);
    // From here on the vertices exist only in the GL buffer. The groups' first and count still
    // address them there, and lowest and highest keep the bounds.
    entry.vertices.clear();
    entry.vertices.shrink_to_fit();
    return true;
}

// ---------------------------------------------------------------- gathering

void ModelRenderer::WidenToFullTransforms()
{
    // A turned or scaled draw joins a batch of moved-only ones: give them all full transforms.
    std::vector<float> full;
    // Expects instances to hold three floats per draw. Each offset is rewritten with no rotation
    // and unit scale, so it draws in the same place: two queued draws go from 6 floats to 42.
    full.reserve(queuedCount * floatsPerInstance);
    for (std::size_t i = 0; i < queuedCount; ++i) {
        const float* o = &instances[i * floatsPerOffset];
        AppendFullTransform(full, Vec3{o[0], o[1], o[2]}, Vec3{}, Vec3{1.0f, 1.0f, 1.0f});
    }
    // The data and the flag that says how to read it change together.
    instances.swap(full);
    offsetsOnly = false;
}

// An unknown handle never ends a batch, as Queue ignores it too. The opacity is clamped just as
// Queue stores it; otherwise a model set to 1.5 would differ from its stored 1.0 and break the
// batch at every draw.
bool ModelRenderer::EndsBatch(ModelStore& store, int handle) const
{
    const ModelEntry* entry = store.Find(handle);
    if (!entry || queuedCount == 0) return false;
    return handle != queuedModel || std::clamp(entry->opacity, 0.0f, 1.0f) != queuedOpacity;
}

// Does not check that the draw fits the batch: a different model queued here would be drawn as the
// first one, with the first one's opacity.
void ModelRenderer::Queue(ModelStore& store, int handle)
{
    ModelEntry* entry = store.Find(handle);
    if (!entry) return;
    if (queuedCount == 0) {
        queuedModel = handle;
        queuedOpacity = std::clamp(entry->opacity, 0.0f, 1.0f);
    }
    const bool moved = OnlyMoved(*entry);
    // Must come before the append, so that one batch never mixes the two layouts. With two offsets
    // queued, a turned third draw takes instances from 6 floats to 42 and then to 63. Later draws
    // that only move are then appended in full as well.
    if (offsetsOnly && !moved) WidenToFullTransforms();
    if (offsetsOnly)
        instances.insert(instances.end(), {entry->position.x, entry->position.y, entry->position.z});
    else
        AppendFullTransform(instances, entry->position, entry->rotation, entry->scale);
    ++queuedCount;
}

// ---------------------------------------------------------------- drawing

ModelRenderer::Variant* ModelRenderer::Use(const ModelMaterial& material, bool flat, const ModelScene& scene)
{
    // With scene lighting off, even a material with a highlight uses the unlit shader.
    const int lighting = !scene.lighting ? 0 : (material.specular > 0.0f ? 2 : 1);
    const bool textured = material.texture != 0;
    // Numbers the combinations 0 to 23 without gaps. Diffuse and specular (2), textured, not flat,
    // offsets only gives ((2 * 2 + 1) * 2 + 0) * 2 + 1 = 21. variantCount has to grow with any new
    // switch.
    const int index = ((lighting * 2 + (textured ? 1 : 0)) * 2 + (flat ? 1 : 0)) * 2 + (offsetsOnly ? 1 : 0);
    Variant& variant = variants[static_cast<std::size_t>(index)];
    if (!variant.tried) {
        // Set before building, so a variant that fails is not compiled again at every draw; Valid
        // turns it away below.
        variant.tried = true;
        const std::string vertex = VariantSource(vertexBody, lighting, textured, flat, offsetsOnly);
        const std::string fragment = VariantSource(fragmentBody, lighting, textured, flat, offsetsOnly);
        if (variant.program.Build("model", vertex.c_str(), fragment.c_str())) {
            variant.viewProjection = variant.program.Uniform("viewProjection");
            variant.camera = variant.program.Uniform("cameraPosition");
            variant.toLight = variant.program.Uniform("toLight");
            variant.colour = variant.program.Uniform("colour");
            variant.strengths = variant.program.Uniform("strengths");
            variant.power = variant.program.Uniform("power");
            variant.opacity = variant.program.Uniform("opacity");
            variant.picture = variant.program.Uniform("picture");
        }
    }
    if (!variant.program.Valid()) return nullptr;
    // Skips binding the program that is already bound. This holds only while nothing else binds
    // one, which is why the flushes reset current before drawing.
    if (current != &variant) {
        variant.program.Use();
        current = &variant;
    }
    // Uniform values stay with their program, so each variant needs the scene once per run of
    // draws. This has to follow the binding above, since glUniform writes to the bound program.
    if (!sceneSet[static_cast<std::size_t>(index)]) {
        sceneSet[static_cast<std::size_t>(index)] = true;
        glUniformMatrix4fv(variant.viewProjection, 1, GL_FALSE, scene.viewProjection.m.data());
        glUniform3f(variant.camera, scene.cameraPosition.x, scene.cameraPosition.y, scene.cameraPosition.z);
        const Vec3 d = scene.lightDirection;
        const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // The shader wants a unit vector towards the light, so the travel direction is reversed
        // and scaled: (0, 0, 2) becomes (0, 0, -1). A zero direction cannot be divided by its
        // length and falls back to light travelling along +z, the same as ModelScene's default.
        if (length > 0.0f)
            glUniform3f(variant.toLight, -d.x / length, -d.y / length, -d.z / length);
        else
            glUniform3f(variant.toLight, 0.0f, 0.0f, -1.0f);
        // Texture unit 0 is the one made active before DrawGroups runs.
        glUniform1i(variant.picture, 0);
    }
    return &variant;
}

// The model's vertex array must be bound, as it records these settings. glVertexAttribPointer also
// captures the buffer bound at the time of the call, hence the bind first. It is repeated for each
// batch because the same model may last have been drawn with the other layout.
void ModelRenderer::PointInstanceAttributes() const
{
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    if (offsetsOnly) {
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, floatsPerOffset * sizeof(float), nullptr);
        // An earlier batch with full transforms may have left these on; the offsets hold no data
        // for them.
        for (GLuint attribute = 4; attribute < 9; ++attribute) glDisableVertexAttribArray(attribute);
        return;
    }
    const GLsizei stride = floatsPerInstance * sizeof(float);
    const int sizes[6] = {4, 4, 4, 3, 3, 3};
    // Fills locations 3 to 8 from float offsets 0, 4, 8, 12, 15 and 18 of each 21-float record.
    for (GLuint i = 0, offset = 0; i < 6; offset += sizes[i], ++i) {
        glEnableVertexAttribArray(3 + i);
        glVertexAttribPointer(3 + i, sizes[i], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(static_cast<std::size_t>(offset) * sizeof(float)));
    }
}

// Draws the groups of one pass, each for all count instances at once. Hidden frames, groups of
// other passes and groups whose shader did not build are skipped.
void ModelRenderer::DrawGroups(const ModelEntry& entry, const ModelScene& scene, int pass, float opacity,
                               GLsizei count)
{
    for (const ModelFrame& frame : entry.frames) {
        if (!frame.visible) continue;
        for (const ModelGroup& group : frame.groups) {
            const ModelMaterial& material = entry.Material(group.material);
            if (PassOf(frame, material) != pass) continue;
            Variant* variant = Use(material, group.flat, scene);
            if (!variant) continue;
            // Set for each group, since materials that share a variant also share its uniforms.
            // Use has to come first, so that the values reach the right program.
            glUniform4fv(variant->colour, 1, material.colour);
            glUniform4f(variant->strengths, material.diffuse, material.ambient, material.emission, material.specular);
            glUniform1f(variant->power, material.power);
            glUniform1f(variant->opacity, opacity);
            if (material.texture) glBindTexture(GL_TEXTURE_2D, material.texture);
            glDrawArraysInstanced(GL_TRIANGLES, group.first, group.count, count);
        }
    }
}

// One visible group in another pass is enough for false. Hidden frames do not count, and a model
// with nothing visible gives true.
bool ModelRenderer::AdditiveOnly(const ModelEntry& entry)
{
    for (const ModelFrame& frame : entry.frames) {
        if (!frame.visible) continue;
        for (const ModelGroup& group : frame.groups)
            if (PassOf(frame, entry.Material(group.material)) != AdditivePass) return false;
    }
    return true;
}

// Returning false leaves the batch as it is, and Flush then draws it directly.
bool ModelRenderer::FlushLayered(const ModelEntry& entry, const ModelScene& scene, float opacity)
{
    if (!offsetsOnly || !AdditiveOnly(entry)) return false;
    const LayerView view{queuedModel, scene.viewProjection, scene.cameraPosition, scene.lightDirection,
                         scene.lighting, scene.viewport};
    // The answer is the index of the first draw the layer does not hold yet. With 5000 draws
    // queued and an answer of 4990, only 10 are fresh, and their data starts at float 14970.
    const std::optional<std::size_t> from = layer.Prepare(view, instances, entry.lowest, entry.highest);
    if (!from) return false;

    // 1. The draws not yet in the layer go into it, lit and shaded as on screen,
    //    at full strength and without the depth test: both come with composing.
    const std::size_t fresh = queuedCount - *from;
    if (fresh > 0) {
        layer.BeginDrawing();
        glBindVertexArray(entry.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(fresh * floatsPerOffset * sizeof(float)),
                     instances.data() + *from * floatsPerOffset, GL_STREAM_DRAW);
        PointInstanceAttributes();
        // The layer may have bound a program of its own, and the scene may differ from the last
        // flush, so nothing remembered is relied on.
        current = nullptr;
        sceneSet.fill(false);
        glActiveTexture(GL_TEXTURE0);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        // Additive blending only sums, so fresh draws can join a layer already holding the earlier
        // ones, whatever their order.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        DrawGroups(entry, scene, AdditivePass, 1.0f, static_cast<GLsizei>(fresh));
        glBindVertexArray(0);
        layer.EndDrawing();
    }
    // 2. The whole layer onto the frame.
    layer.Compose(opacity, scene.depthTest);
    current = nullptr;
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    return true;
}

// The model's entry is only looked up; place and opacity go straight into the batch fields. The
// opacity has to be above 0, or Flush draws nothing and nothing is warmed.
void ModelRenderer::Warm(ModelStore& store, int handle, Vec3 at, float opacity, bool wholeTransform,
                         const ModelScene& scene)
{
    if (!store.Find(handle)) return;
    // Draws what was gathered before, because the batch is overwritten next.
    Flush(store, scene);
    queuedModel = handle;
    queuedOpacity = opacity;
    instances.clear();
    offsetsOnly = !wholeTransform;
    if (offsetsOnly)
        instances.assign({at.x, at.y, at.z});
    else
        AppendFullTransform(instances, at, Vec3{}, Vec3{1.0f, 1.0f, 1.0f});
    queuedCount = 1;
    // Through the layer too, whose pipelines a long rail needs in the middle of play.
    const LayerUse rule = layer.Use();
    // A single draw may not count as crowded, so the rule is raised for this one flush and put
    // back after it. Any other setting is respected.
    if (rule == LayerUse::WhenCrowded) layer.SetUse(LayerUse::Always);
    Flush(store, scene);
    layer.SetUse(rule);
    // The layer's picture of that one draw is not worth its memory (a few MB)
    // until a rail crowds the field. A software renderer frees a deleted
    // picture only once the drawing that used it is done: wait for that here
    // (once per model, at the end of loading), or the storage may stay.
    layer.DropPicture();
    glFinish();
}

// Tries the layer first and sets count to 0 on success, which skips the direct path. A batch whose
// model is gone, or whose opacity is 0, is dropped without an upload.
void ModelRenderer::Flush(ModelStore& store, const ModelScene& scene)
{
    GLsizei count = static_cast<GLsizei>(queuedCount);
    ModelEntry* entry = store.Find(queuedModel);
    const float opacity = queuedOpacity;
    if (count > 0 && entry && opacity > 0.0f && Upload(*entry) && FlushLayered(*entry, scene, opacity)) {
        count = 0;
    }
    // Cleared only now, because FlushLayered passes queuedModel on to the layer.
    queuedModel = -1;
    if (count > 0 && entry && opacity > 0.0f && Upload(*entry)) {
        glBindVertexArray(entry->vertexArray);
        // Fresh storage each flush, so the renderer never waits on the previous one.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(float)), instances.data(),
                     GL_STREAM_DRAW);
        PointInstanceAttributes();
        current = nullptr;
        sceneSet.fill(false);
        glActiveTexture(GL_TEXTURE0);

        // Faces are listed clockwise as the camera sees their front; backs are not drawn.
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        if (scene.depthTest) glEnable(GL_DEPTH_TEST); else glDisable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);

        // 1. Opaque parts. A faded model first lays down its depth, then blends only
        //    its nearest surface, so it fades as one body without showing its insides.
        if (opacity >= 1.0f) {
            glDisable(GL_BLEND);
            glDepthMask(scene.depthWrite ? GL_TRUE : GL_FALSE);
            DrawGroups(*entry, scene, OpaquePass, 1.0f, count);
        } else {
            // Without depth writes there is no depth to lay down, so the model goes straight to
            // blending.
            if (scene.depthWrite) {
                glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
                DrawGroups(*entry, scene, OpaquePass, 1.0f, count);
                glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            }
            // With the depth test on, GL_LEQUAL lets the surface just laid down pass against its
            // own depth, while whatever lies behind it fails. At opacity 0.4 an opaque colour then
            // covers 40 percent of the background.
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            DrawGroups(*entry, scene, OpaquePass, opacity, count);
        }
        // 2. See-through parts, over what is behind them, without hiding it.
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        DrawGroups(*entry, scene, TranslucentPass, opacity, count);
        // 3. Additive parts: their colour, weighted by alpha, brightens what is behind.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        DrawGroups(*entry, scene, AdditivePass, opacity, count);

        // glClear obeys the depth mask too, so leaving it off would keep a later depth clear from
        // working.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(0);
    }
    // Reached whether or not anything was drawn, so a dropped batch cannot leak into the next one,
    // which starts again in the small layout.
    instances.clear();
    queuedCount = 0;
    offsetsOnly = true;
}
