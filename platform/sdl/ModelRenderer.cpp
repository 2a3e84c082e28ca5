/*
 * Turns a run of queued transforms of one model into a few instanced draws. Queue appends 21
 * floats per draw to a CPU array, and Flush copies that array into one shared GL buffer, which the
 * vertex array built by Upload reads beside the model's own vertices. Flush calls Upload itself,
 * so a model needs no separate step before it is drawn. The scene is not kept with the queue: a
 * batch is drawn with the scene Flush receives, so camera, light or depth settings may change only
 * after a flush. Init has to succeed before the first Upload.
 */
#include "platform/sdl/ModelRenderer.h"

#include "platform/sdl/ImageStore.h"

#include <algorithm>
#include <cmath>

namespace {

// Lit per vertex, as fixed-function lighting is: colour x diffuse x N.L, plus
// the ambient and emitted parts, plus a specular highlight.
const char* const vertexSource = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
layout(location = 3) in vec4 row0;
layout(location = 4) in vec4 row1;
layout(location = 5) in vec4 row2;
layout(location = 6) in vec3 normalRow0;
layout(location = 7) in vec3 normalRow1;
layout(location = 8) in vec3 normalRow2;
uniform mat4 viewProjection;
uniform vec3 cameraPosition;
uniform vec3 toLight;
uniform bool lighting;
uniform vec4 colour;
uniform vec4 strengths;   // diffuse, ambient, emission, specular
uniform float power;
uniform float opacity;
out vec4 shade;
out vec2 texCoord;
const float lightAmbient = 0.5;
void main()
{
    vec4 p = vec4(position, 1.0);
    vec3 world = vec3(dot(row0, p), dot(row1, p), dot(row2, p));
    gl_Position = viewProjection * vec4(world, 1.0);
    texCoord = uv;
    float alpha = colour.a * opacity;
    if (!lighting) {
        shade = vec4(colour.rgb, alpha);
        return;
    }
    vec3 n = normalize(vec3(dot(normalRow0, normal), dot(normalRow1, normal), dot(normalRow2, normal)));
    float diffuse = max(dot(n, toLight), 0.0);
    vec3 lit = colour.rgb * (strengths.x * diffuse + strengths.y * lightAmbient + strengths.z);
    float specular = 0.0;
    if (diffuse > 0.0 && strengths.w > 0.0) {
        vec3 halfway = normalize(toLight + normalize(cameraPosition - world));
        specular = strengths.w * pow(max(dot(n, halfway), 0.0), max(power, 1.0));
    }
    shade = vec4(min(lit + vec3(specular), vec3(1.0)), alpha);
}
)";

// A discarded fragment writes no depth either, so the clear parts of a texture do not hide what
// lies behind them. The limit is just above 1/255 (about 0.0039).
const char* const fragmentSource = R"(#version 330 core
in vec4 shade;
in vec2 texCoord;
uniform sampler2D picture;
uniform bool textured;
out vec4 fragColour;
void main()
{
    vec4 c = shade;
    if (textured) c *= texture(picture, texCoord);
    if (c.a < 0.004) discard;
    fragColour = c;
}
)";

// The passes of one flush, in drawing order.
enum Pass { OpaquePass, TranslucentPass, AdditivePass };

int PassOf(const ModelFrame& frame, const ModelMaterial& material)
{
    // Additive wins over everything else, even a half-clear material. A material alpha of 0.5
    // makes a group translucent whatever the frame says; alpha inside the texture is not looked
    // at.
    if (frame.blend == ModelBlend::Additive) return AdditivePass;
    if (frame.blend == ModelBlend::Alpha || material.colour[3] < 1.0f) return TranslucentPass;
    return OpaquePass;
}

}  // namespace

bool ModelRenderer::Init()
{
    if (!program.Build("model", vertexSource, fragmentSource)) return false;
    viewProjectionLocation = program.Uniform("viewProjection");
    cameraLocation = program.Uniform("cameraPosition");
    toLightLocation = program.Uniform("toLight");
    lightingLocation = program.Uniform("lighting");
    colourLocation = program.Uniform("colour");
    strengthsLocation = program.Uniform("strengths");
    powerLocation = program.Uniform("power");
    opacityLocation = program.Uniform("opacity");
    texturedLocation = program.Uniform("textured");
    pictureLocation = program.Uniform("picture");
    glGenBuffers(1, &instanceBuffer);
    return true;
}

void ModelRenderer::Release()
{
    // Vertex arrays and textures made by Upload stay with their ModelEntry and are not deleted
    // here.
    program.Release();
    if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
    instanceBuffer = 0;
    instances.clear();
    queuedModel = -1;
}

bool ModelRenderer::Upload(ModelEntry& entry)
{
    // The outcome of the first call stands: a model that got no vertex array then answers false
    // from now on, without another try.
    if (entry.uploaded) return entry.vertexArray != 0;
    entry.uploaded = true;
    for (ModelMaterial& material : entry.materials) {
        if (!material.picture) continue;
        // The wrap settings below act on the bound texture, so they count on CreateTexture leaving
        // the new one bound.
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
    // The offset grows by the current size before the attribute number moves on, giving 0, 3 and 6
    // floats.
    for (GLuint attribute = 0, offset = 0; attribute < 3; offset += sizes[attribute], ++attribute) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribPointer(attribute, sizes[attribute], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(static_cast<std::size_t>(offset) * sizeof(float)));
    }
    // Per-instance transform rows from the shared instance buffer.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const GLsizei instanceStride = floatsPerInstance * sizeof(float);
    const int instanceSizes[6] = {4, 4, 4, 3, 3, 3};
    // Locations 3 to 8 start at floats 0, 4, 8, 12, 15 and 18 of an instance. The vertex array
    // remembers the buffer bound at this moment, so Flush can refill that buffer without setting
    // the attributes again.
    for (GLuint i = 0, offset = 0; i < 6; offset += instanceSizes[i], ++i) {
        glEnableVertexAttribArray(3 + i);
        glVertexAttribPointer(3 + i, instanceSizes[i], GL_FLOAT, GL_FALSE, instanceStride,
                              reinterpret_cast<const void*>(static_cast<std::size_t>(offset) * sizeof(float)));
        glVertexAttribDivisor(3 + i, 1);
    }
    glBindVertexArray(0);
    // glBufferData has copied the vertices, so the CPU side can go.
    entry.vertices.clear();
    entry.vertices.shrink_to_fit();
    return true;
}

void ModelRenderer::Queue(ModelStore& store, int handle, const ModelScene& scene)
{
    ModelEntry* entry = store.Find(handle);
    if (!entry) return;
    // Clamped before the comparison, so opacities of 1.0 and 1.5 share a batch.
    const float opacity = std::clamp(entry->opacity, 0.0f, 1.0f);
    if (handle != queuedModel || opacity != queuedOpacity) {
        // Has to come before the two assignments: Flush still needs the old model and opacity, and
        // sets queuedModel back to -1.
        Flush(store, scene);
        queuedModel = handle;
        queuedOpacity = opacity;
    }
    const Mat4 transform = Mat4::ModelTransform(entry->position, entry->rotation, entry->scale);
    const std::array<float, 9> normals = NormalTransform(entry->rotation, entry->scale);
    // Only the top three rows are sent; the vertex shader takes each world coordinate as a dot
    // product with one of them.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column) instances.push_back(transform.At(row, column));
    instances.insert(instances.end(), normals.begin(), normals.end());
}

void ModelRenderer::SetMaterial(const ModelMaterial& material, float opacity)
{
    glUniform4fv(colourLocation, 1, material.colour);
    glUniform4f(strengthsLocation, material.diffuse, material.ambient, material.emission, material.specular);
    glUniform1f(powerLocation, material.power);
    glUniform1f(opacityLocation, opacity);
    // Without a texture the previous one stays bound, and this flag keeps the shader from sampling
    // it.
    glUniform1i(texturedLocation, material.texture != 0 ? 1 : 0);
    if (material.texture) glBindTexture(GL_TEXTURE_2D, material.texture);
}

void ModelRenderer::DrawGroups(const ModelEntry& entry, int pass, float opacity, GLsizei count)
{
    // Walks the whole model once per pass, so groups of one pass keep their listed order.
    for (const ModelFrame& frame : entry.frames) {
        if (!frame.visible) continue;
        for (const ModelGroup& group : frame.groups) {
            const ModelMaterial& material = entry.Material(group.material);
            if (PassOf(frame, material) != pass) continue;
            SetMaterial(material, opacity);
            glDrawArraysInstanced(GL_TRIANGLES, group.first, group.count, count);
        }
    }
}

void ModelRenderer::Flush(ModelStore& store, const ModelScene& scene)
{
    // Taken before the array is cleared: 42 floats mean 2 instances.
    const GLsizei count = static_cast<GLsizei>(QueuedCount());
    ModelEntry* entry = store.Find(queuedModel);
    const float opacity = queuedOpacity;
    queuedModel = -1;
    // What cannot be drawn is dropped, not kept for later. Upload is tested last, so a fully faded
    // model is not uploaded for nothing.
    if (count == 0 || !entry || opacity <= 0.0f || !program.Valid() || !Upload(*entry)) {
        instances.clear();
        return;
    }

    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // Fresh storage each flush, so the renderer never waits on the previous one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(float)), instances.data(),
                 GL_STREAM_DRAW);
    instances.clear();

    program.Use();
    glUniformMatrix4fv(viewProjectionLocation, 1, GL_FALSE, scene.viewProjection.m.data());
    glUniform3f(cameraLocation, scene.cameraPosition.x, scene.cameraPosition.y, scene.cameraPosition.z);
    // The shader wants the unit vector towards the light, so the travel direction is reversed and
    // scaled: (0, 0, 2) becomes (0, 0, -1). A zero direction gets that same vector instead of a
    // division by zero.
    const Vec3 d = scene.lightDirection;
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (length > 0.0f)
        glUniform3f(toLightLocation, -d.x / length, -d.y / length, -d.z / length);
    else
        glUniform3f(toLightLocation, 0.0f, 0.0f, -1.0f);
    glUniform1i(lightingLocation, scene.lighting ? 1 : 0);
    glUniform1i(pictureLocation, 0);
    // SetMaterial binds to the active unit, which must be the one the sampler reads.
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(entry->vertexArray);

    // Faces are listed clockwise as the camera sees their front; backs are not drawn.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    // With the test disabled GL writes no depth either, whatever the depth mask says.
    if (scene.depthTest) glEnable(GL_DEPTH_TEST); else glDisable(GL_DEPTH_TEST);
    // Equal depth has to pass: the faded model's second draw lands exactly on the depth its first
    // one laid down, and GL_LESS would reject all of it.
    glDepthFunc(GL_LEQUAL);

    // 1. Opaque parts. A faded model first lays down its depth, then blends only
    //    its nearest surface, so it fades as one body without showing its insides.
    if (opacity >= 1.0f) {
        glDisable(GL_BLEND);
        glDepthMask(scene.depthWrite ? GL_TRUE : GL_FALSE);
        DrawGroups(*entry, OpaquePass, 1.0f, count);
    } else {
        if (scene.depthWrite) {
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
            // Drawn at full opacity so that the shader's alpha limit does not discard fragments of
            // a nearly faded model and leave gaps in its depth. The depth covers the whole batch,
            // so nearer instances also hide farther ones.
            DrawGroups(*entry, OpaquePass, 1.0f, count);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        }
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        DrawGroups(*entry, OpaquePass, opacity, count);
    }
    // 2. See-through parts, over what is behind them, without hiding it.
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawGroups(*entry, TranslucentPass, opacity, count);
    // 3. Additive parts: their colour, weighted by alpha, brightens what is behind.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    // A colour of 0.4 at alpha 0.5 adds 0.2 to the pixel.
    DrawGroups(*entry, AdditivePass, opacity, count);

    // Clearing the depth buffer obeys this mask too, so leaving it off would make a later clear do
    // nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
}
