/*
 * Draws a 3D scene and a 2D overlay with OpenGL 3.3 or OpenGL ES 3.0. The change hooks copy
 * meshes, textures and terrain from the server's records into GPU objects, kept in maps by handle
 * key, and the draw methods look them up there. init() has to succeed first, because it loads the
 * GL functions and makes the programs, buffers and fallback textures that the rest relies on.
 * render() then draws each camera view, optionally through a smaller offscreen target, and puts
 * the overlay on top. The draw methods share GL state such as blending, depth writes and culling,
 * so each one's settings matter to the next.
 */
#include "engine/backends/GlRenderer.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "engine/backends/GlLoader.h"
#include "engine/backends/GlyphAtlas.h"
#include "engine/backends/PictureDecoder.h"
#include "engine/core/Log.h"
#include "engine/render/OverlayGeometry.h"
#include "engine/render/TextLayout.h"

namespace ws {
namespace {

// ---------------------------------------------------------------- shaders (GLSL 330 / ESSL 300 subset)

const char* kMeshVs = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in mat4 a_model;
uniform mat4 u_viewProj;
uniform vec4 u_uvST;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
void main() {
    vec4 w = a_model * vec4(a_pos, 1.0);
    v_world = w.xyz;
    v_normal = mat3(a_model) * a_normal;
    v_uv = a_uv * u_uvST.xy + u_uvST.zw;
    v_color = a_color;
    gl_Position = u_viewProj * w;
}
)";

// compile() puts this text ahead of a fragment body that asks for fog, so the body can call
// applyFog(). The mode numbers match setFogUniforms(), and u_fogParams holds density, start and
// end. In linear mode with start 10 and end 50, a point 30 away keeps (50 - 30) / 40 = 0.5 of its
// own colour. The 0.0001 floor avoids a division by zero when start equals end.
const char* kFogFunction = R"(
uniform int u_fogMode;
uniform vec3 u_fogParams;
uniform vec3 u_fogColor;
uniform vec3 u_eye;
vec3 applyFog(vec3 c, vec3 world) {
    if (u_fogMode == 0) return c;
    float d = length(world - u_eye);
    float keep = 1.0;
    if (u_fogMode == 1) keep = (u_fogParams.z - d) / max(u_fogParams.z - u_fogParams.y, 0.0001);
    else if (u_fogMode == 2) keep = exp(-u_fogParams.x * d);
    else { float k = u_fogParams.x * d; keep = exp(-k * k); }
    return mix(u_fogColor, c, clamp(keep, 0.0, 1.0));
}
)";

// u_lightDir is the direction the light travels, hence the minus sign in the dot product. Back
// faces flip their normal so a double-sided surface is lit on both sides. Emission blends from
// fully lit at 0 to the plain base colour at 1. With ambient 0.2, light 0.8 and a dot product of
// 0.5, the base colour is scaled by 0.6. Fog changes the colour but not the alpha.
const char* kMeshFs = R"(
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_tex;
uniform vec4 u_color;
uniform int u_lit;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform float u_emission;
layout(location = 0) out vec4 o_color;
void main() {
    vec4 base = texture(u_tex, v_uv) * u_color * v_color;
    vec3 c = base.rgb;
    if (u_lit == 1) {
        vec3 n = normalize(v_normal);
        if (!gl_FrontFacing) n = -n;
        float ndl = max(dot(n, -u_lightDir), 0.0);
        c = mix(base.rgb * (u_ambient + u_lightColor * ndl), base.rgb, u_emission);
    }
    o_color = vec4(applyFog(c, v_world), base.a);
}
)";

// Builds one triangle from gl_VertexID alone, with corners (-1,-1), (3,-1) and (-1,3). Clipped to
// the screen it covers every pixel, so drawSky() needs no vertex data, just a draw of three
// vertices.
const char* kSkyVs = R"(
out vec2 v_ndc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    v_ndc = p;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Rebuilds the world-space view ray of each pixel from the camera axes and the half-angle
// tangents, then picks the gradient by its height. With exponent 1, a ray with d.y = 0.5 gives
// 0.5^0.6, about 0.66, so the colour is 66% top and 34% horizon. A larger exponent spreads the
// horizon colour further up and down.
const char* kSkyFs = R"(
in vec2 v_ndc;
uniform vec3 u_right;
uniform vec3 u_up;
uniform vec3 u_forward;
uniform vec2 u_tanHalf;
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_ground;
uniform float u_exponent;
layout(location = 0) out vec4 o_color;
void main() {
    vec3 d = normalize(u_forward + u_right * (v_ndc.x * u_tanHalf.x) + u_up * (v_ndc.y * u_tanHalf.y));
    vec3 c;
    if (d.y >= 0.0) c = mix(u_horizon, u_top, pow(d.y, 0.6 * u_exponent));
    else c = mix(u_horizon, u_ground, pow(-d.y, 0.4 * u_exponent));
    o_color = vec4(c, 1.0);
}
)";

// Positions are already in world space, because pushQuad() and pushRibbon() work out the corners
// on the CPU. The attribute locations match the pointers that init() sets up for EffectVertex.
const char* kEffectVs = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProj;
out vec3 v_world;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_world = a_pos;
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_viewProj * vec4(a_pos, 1.0);
}
)";

const char* kEffectFs = R"(
in vec3 v_world;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_tex;
layout(location = 0) out vec4 o_color;
void main() {
    vec4 c = texture(u_tex, v_uv) * v_color;
    o_color = vec4(applyFog(c.rgb, v_world), c.a);
}
)";

// Turns pixel positions, with the origin at the top left and y pointing down, into clip space. On
// an 800 by 600 screen, (400, 150) becomes (0, 0.5) and (0, 0) becomes (-1, 1).
const char* kOverlayVs = R"(
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_mode;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
out float v_mode;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_mode = a_mode;
    gl_Position = vec4(a_pos.x / u_screen.x * 2.0 - 1.0, 1.0 - a_pos.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

// v_mode selects the source: 0 is an image times the colour, 1 takes glyph coverage from the red
// channel of the font texture, 2 is the plain colour. The tests sit halfway between these values
// because the mode arrives as an interpolated float. Having all three in one program lets quads
// and text share a draw call.
const char* kOverlayFs = R"(
in vec2 v_uv;
in vec4 v_color;
in float v_mode;
uniform sampler2D u_image;
uniform sampler2D u_font;
layout(location = 0) out vec4 o_color;
void main() {
    if (v_mode < 0.5) o_color = texture(u_image, v_uv) * v_color;
    else if (v_mode < 1.5) o_color = vec4(v_color.rgb, v_color.a * texture(u_font, v_uv).r);
    else o_color = v_color;
}
)";

// init() fills this by position, so the order of these fields and the order of its initializer
// list have to change together. The same goes for the three structs below.
struct MeshProgram {
    GLuint id = 0;
    GLint viewProj, uvST, tex, color, lit, lightDir, lightColor, ambient, emission, fogMode, fogParams, fogColor, eye;
};
struct SkyProgram {
    GLuint id = 0;
    GLint right, up, forward, tanHalf, top, horizon, ground, exponent;
};
struct EffectProgram {
    GLuint id = 0;
    GLint viewProj, tex, fogMode, fogParams, fogColor, eye;
};
struct OverlayProgram {
    GLuint id = 0;
    GLint screen, image, font;
};

// The names are owned by the map entry and have to be deleted before the entry is erased. A vao of
// 0 marks an entry whose GL objects are not made yet.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
};

// Vertices are uploaded once on creation, while the index buffer is refilled by drawTerrain()
// whenever another set of chunk levels is picked.
struct GpuTerrain {
    GLuint vao = 0, vbo = 0, ibo = 0;
    // Pairs of chunk index and level of detail that the index buffer currently holds, compared
    // with each new pick.
    std::vector<std::pair<uint32_t, uint8_t>> lastPicks;
    GLsizei count = 0;
    // Tells an index buffer that was never filled from one filled for an empty pick; lastPicks is
    // empty in both cases.
    bool uploaded = false;
};

// Matches kEffectVs through the offsets given in init(). A new field needs an attribute there and
// an input in the shader.
struct EffectVertex {
    float pos[3];
    float uv[2];
    float color[4];
};

// Positions are in window pixels. The mode travels with each vertex so that images, text and plain
// quads can sit in the same batch.
struct OverlayVertexGpu {
    float pos[2];
    float uv[2];
    float color[4];
    float mode;
};

}  // namespace

// Owns its GL objects, so the context has to be current while it is used and when it is destroyed.
// The window is held by reference and has to outlive it.
class GlRenderer final : public RenderServer {
public:
    // Makes no GL calls; init() does that, because it can fail and report so through its result.
    GlRenderer(Window& window, const GlRendererOptions& options) : m_window(window), m_options(options) {}
    ~GlRenderer() override;
    bool init();

    void render() override;
    bool readPixels(ImageData& out) override;
    bool saveScreenshot(const std::string& path) override;
    std::string rendererName() const override { return m_rendererName; }

protected:
    void onMeshChanged(MeshId id) override;
    void onMeshFreed(MeshId id) override;
    void onTextureChanged(TextureId id) override;
    void onTextureFreed(TextureId id) override;
    void onTerrainCreated(TerrainId id) override;
    void onTerrainFreed(TerrainId id) override;
    // Passes on the current drawable size, so a resize is picked up, and raises a zero side to 1,
    // just as render() does.
    void onBeforeCull() override { setTargetSize(std::max(m_window.drawableWidth(), 1), std::max(m_window.drawableHeight(), 1)); }
    DecodeResult decodeImageFile(const std::string& path, ImageData& out, std::string& error) override;

private:
    // Returns 0 after logging the driver's message when the source does not compile; otherwise the
    // caller owns the shader.
    GLuint compile(GLenum type, const char* body, bool fog, const char* name);
    GLuint link(const char* vs, const char* fs, bool fog, const char* name);
    GLuint makeTexture(const ImageData& img, const TextureOptions& o);
    GLuint textureOf(TextureId id, GLuint fallback) const;
    // Writes to the program in use, so glUseProgram() for the program owning these locations has
    // to come first.
    void setFogUniforms(GLint mode, GLint params, GLint color, GLint eye, Vec3 eyePos);
    void bindMaterial(const MaterialDesc* m, bool& blend);
    void drawView(const CameraView& v, int W, int H);
    void drawSky(const CameraDesc& cam, const CameraView& v, float aspect);
    void drawMeshes(const CameraView& v, Vec3 eye, bool transparentPass);
    void drawTerrain(const CameraView& v);
    void drawEffects(const CameraView& v, Vec3 eye);
    void drawOverlay(int W, int H);
    // Adds to the counters that render() zeroes at the start of a frame. A draw that does not call
    // this is missing from the statistics.
    void countDraw(int64_t triangles) {
        RenderStats& s = mutableStats();
        s.drawCalls += 1;
        s.triangles += triangles;
    }

    Window& m_window;
    GlRendererOptions m_options;
    bool m_es = false;
    std::string m_rendererName = "OpenGL";
    MeshProgram m_mesh;
    SkyProgram m_sky;
    EffectProgram m_effect;
    OverlayProgram m_overlay;
    GLuint m_instanceBuffer = 0, m_skyVao = 0, m_effectVao = 0, m_effectVbo = 0, m_overlayVao = 0, m_overlayVbo = 0;
    GLuint m_white = 0, m_disc = 0, m_fontTexture = 0;
    std::unordered_map<uint64_t, GpuMesh> m_meshes;  // by handle key
    std::unordered_map<uint64_t, GLuint> m_textures;
    std::unique_ptr<ImageDecoder> m_pictures = createPictureDecoder();
    std::unordered_map<uint64_t, GpuTerrain> m_terrains;
    std::shared_ptr<TrueTypeFont> m_font;
    // Stays null when the font could not be loaded, and drawOverlay() then skips text commands.
    std::unique_ptr<GlyphAtlas> m_atlas;
    // Keeps the full-atlas warning to one log line for the life of the renderer.
    bool m_atlasWarned = false;
    // World matrices of one mesh pass, 16 floats per copy. As a member it keeps its capacity from
    // frame to frame instead of allocating anew.
    std::vector<float> m_stream;
    std::vector<uint32_t> m_indexScratch;
    // Size of the last rendered frame, which readPixels() uses even if the window has been resized
    // since.
    int m_lastWidth = 0, m_lastHeight = 0;
    // Offscreen buffers for render scales below 1. They are kept between frames and rebuilt when
    // the wanted size changes.
    struct SceneTarget {
        GLuint fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
        bool failed = false;  // the driver refused it once; draw at full size from then on
    } m_sceneTarget;
    bool bindSceneTarget(int W, int H);
    void freeSceneTarget();
    bool m_rendered = false;
};

// ---------------------------------------------------------------- set-up

GLuint GlRenderer::compile(GLenum type, const char* body, bool fog, const char* name) {
    // GLSL wants the version line first, so the header goes ahead of the fog text and the body.
    // The ES header also sets a float precision, since ES fragment shaders have no default one.
    std::string src = m_es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
    // link() passes the same flag for both stages, but only the fragment stage uses fog.
    if (fog && type == GL_FRAGMENT_SHADER) src += kFogFunction;
    src += body;
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::error(std::string("GL: shader '") + name + "' does not compile: " + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Compiles both stages and joins them into a program that the caller owns. Any failure is logged
// and gives 0, which init() treats as fatal.
GLuint GlRenderer::link(const char* vsBody, const char* fsBody, bool fog, const char* name) {
    GLuint vs = compile(GL_VERTEX_SHADER, vsBody, fog, name), fs = compile(GL_FRAGMENT_SHADER, fsBody, fog, name);
    if (!vs || !fs) return 0;
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Deleting an attached shader only marks it; GL frees it once the program is gone.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::error(std::string("GL: program '") + name + "' does not link: " + log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Makes a new texture that the caller owns, and leaves it bound on the active texture unit.
GLuint GlRenderer::makeTexture(const ImageData& img, const TextureOptions& o) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // The rows are tightly packed, so GL must not expect padding at the end of a row.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    const bool nearest = o.filter == TextureFilter::Nearest;
    if (o.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    // A mipmap filter is used just when mipmaps were generated. With level 0 alone, such a filter
    // would leave the texture incomplete and it would not sample properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    o.mipmaps ? (nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR) : (nearest ? GL_NEAREST : GL_LINEAR));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    GLint wrap = o.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return t;
}

// The order matters: GL functions load before the first GL call, m_es is set before the shaders
// compile, and the buffers exist before meshes can refer to them. A missing font is tolerated,
// while a failed program or a GL error ends set-up with false.
bool GlRenderer::init() {
    if (!loadGlFunctions(m_window.glLoader())) return false;
    // compile() reads this to choose the GLSL header, so it has to be set before the first link().
    m_es = m_window.isGles();
    auto str = [](GLenum e) {
        // glGetString() returns null on an error, and a std::string must not be built from that.
        const GLubyte* s = glGetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    m_rendererName = str(GL_RENDERER);
    Log::info("GL: renderer " + m_rendererName + ", version " + str(GL_VERSION) + ", GLSL " + str(GL_SHADING_LANGUAGE_VERSION));

    m_mesh.id = link(kMeshVs, kMeshFs, true, "mesh");
    m_sky.id = link(kSkyVs, kSkyFs, false, "sky");
    m_effect.id = link(kEffectVs, kEffectFs, true, "effect");
    m_overlay.id = link(kOverlayVs, kOverlayFs, false, "overlay");
    if (!m_mesh.id || !m_sky.id || !m_effect.id || !m_overlay.id) return false;
    auto u = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
    // Replaces the whole struct, so the program id is passed in again as the first value. The
    // locations follow in field order.
    m_mesh = {m_mesh.id, u(m_mesh.id, "u_viewProj"), u(m_mesh.id, "u_uvST"), u(m_mesh.id, "u_tex"), u(m_mesh.id, "u_color"),
              u(m_mesh.id, "u_lit"), u(m_mesh.id, "u_lightDir"), u(m_mesh.id, "u_lightColor"), u(m_mesh.id, "u_ambient"),
              u(m_mesh.id, "u_emission"), u(m_mesh.id, "u_fogMode"), u(m_mesh.id, "u_fogParams"), u(m_mesh.id, "u_fogColor"),
              u(m_mesh.id, "u_eye")};
    m_sky = {m_sky.id, u(m_sky.id, "u_right"), u(m_sky.id, "u_up"), u(m_sky.id, "u_forward"), u(m_sky.id, "u_tanHalf"),
             u(m_sky.id, "u_top"), u(m_sky.id, "u_horizon"), u(m_sky.id, "u_ground"), u(m_sky.id, "u_exponent")};
    m_effect = {m_effect.id, u(m_effect.id, "u_viewProj"), u(m_effect.id, "u_tex"), u(m_effect.id, "u_fogMode"),
                u(m_effect.id, "u_fogParams"), u(m_effect.id, "u_fogColor"), u(m_effect.id, "u_eye")};
    m_overlay = {m_overlay.id, u(m_overlay.id, "u_screen"), u(m_overlay.id, "u_image"), u(m_overlay.id, "u_font")};

    // Has to exist before onMeshChanged() runs, which ties the matrix attributes of each mesh to
    // this buffer.
    glGenBuffers(1, &m_instanceBuffer);
    // Holds no attributes, but a core profile refuses to draw without a vertex array bound.
    glGenVertexArrays(1, &m_skyVao);

    glGenVertexArrays(1, &m_effectVao);
    glGenBuffers(1, &m_effectVbo);
    glBindVertexArray(m_effectVao);
    // glVertexAttribPointer() records the buffer bound at that moment, so the buffer is bound
    // before the pointers are set. Later frames refill the same buffer and need not set them
    // again.
    glBindBuffer(GL_ARRAY_BUFFER, m_effectVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), reinterpret_cast<void*>(offsetof(EffectVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), reinterpret_cast<void*>(offsetof(EffectVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), reinterpret_cast<void*>(offsetof(EffectVertex, color)));

    glGenVertexArrays(1, &m_overlayVao);
    glGenBuffers(1, &m_overlayVbo);
    glBindVertexArray(m_overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_overlayVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertexGpu), reinterpret_cast<void*>(offsetof(OverlayVertexGpu, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertexGpu), reinterpret_cast<void*>(offsetof(OverlayVertexGpu, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(OverlayVertexGpu), reinterpret_cast<void*>(offsetof(OverlayVertexGpu, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(OverlayVertexGpu), reinterpret_cast<void*>(offsetof(OverlayVertexGpu, mode)));
    glBindVertexArray(0);

    // One white pixel leaves a colour unchanged when multiplied, so untextured materials and lines
    // can use the same shaders as textured ones.
    ImageData white{1, 1, {255, 255, 255, 255}};
    m_white = makeTexture(white, {TextureFilter::Nearest, TextureWrap::Repeat, false});
    // Soft round sprite for particles without a texture.
    ImageData disc{32, 32, std::vector<uint8_t>(32 * 32 * 4, 255)};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Maps pixel centres to -1..1: column 0 gives -0.96875 and column 15 gives -0.03125.
            float dx = (float(x) + 0.5f) / 16.0f - 1.0f, dy = (float(y) + 0.5f) / 16.0f - 1.0f;
            // Falls from nearly 1 in the middle to 0 at the rim, and the clamp keeps the corners
            // at 0. Squaring it below softens the edge: pixel (15, 15) is about 0.044 from the
            // centre, so a is 0.956 and the alpha byte is 233.
            float a = math::clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
            disc.rgba[size_t(y * 32 + x) * 4 + 3] = uint8_t(std::lround(a * a * 255.0f));
        }
    m_disc = makeTexture(disc, {TextureFilter::Linear, TextureWrap::Clamp, false});

    m_font = TrueTypeFont::load(m_options.fontPath);
    if (m_font) {
        // Text is laid out with fontMetrics() and drawn from the atlas, so both get the same font
        // and glyph spacing fits the glyph pictures.
        setFontMetrics(m_font);
        m_atlas = std::make_unique<GlyphAtlas>(m_font, 1024);
        glGenTextures(1, &m_fontTexture);
        glBindTexture(GL_TEXTURE_2D, m_fontTexture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // One byte per texel, stored as red, which is the channel kOverlayFs reads as coverage.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, m_atlas->size(), m_atlas->size(), 0, GL_RED, GL_UNSIGNED_BYTE, m_atlas->pixels().data());
        // The whole atlas was just uploaded, so drawOverlay() has to send only rows changed after
        // this point.
        m_atlas->markClean();
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        Log::error("GL: no font; overlay text will not be drawn");
    }
    // GL holds an error until it is read, so one check here covers the set-up calls above.
    GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        Log::error("GL: error " + std::to_string(err) + " while setting up the renderer");
        return false;
    }
    setTargetSize(std::max(m_window.drawableWidth(), 1), std::max(m_window.drawableHeight(), 1));
    return true;
}

// Deletes the per-handle objects, then the shared ones. The GL context still has to be current
// here.
GlRenderer::~GlRenderer() {
    if (!ws_glDeleteBuffers) return;  // GL never loaded
    for (auto& [id, m] : m_meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : m_terrains) {
        glDeleteVertexArrays(1, &t.vao);
        glDeleteBuffers(1, &t.vbo);
        glDeleteBuffers(1, &t.ibo);
    }
    for (auto& [id, t] : m_textures) glDeleteTextures(1, &t);
    // GL ignores the name 0 when deleting, so a font texture that was never made needs no test.
    GLuint tex[3] = {m_white, m_disc, m_fontTexture};
    glDeleteTextures(3, tex);
    GLuint bufs[3] = {m_instanceBuffer, m_effectVbo, m_overlayVbo};
    glDeleteBuffers(3, bufs);
    GLuint vaos[3] = {m_skyVao, m_effectVao, m_overlayVao};
    glDeleteVertexArrays(3, vaos);
    for (GLuint p : {m_mesh.id, m_sky.id, m_effect.id, m_overlay.id})
        if (p) glDeleteProgram(p);
    freeSceneTarget();
}

// ---------------------------------------------------------------- resources

namespace {
// Interleaves position, normal, uv and colour into the vertex buffer and sets attributes 0-3; the
// vertex array is left bound with the index buffer attached, for the caller's indices.
void uploadVertices(GLuint vao, GLuint vbo, GLuint ibo, const MeshData& m) {
    // Twelve floats per vertex: 3 position, 3 normal, 2 uv, 4 colour. The normals, uvs and colours
    // are read with the position's index, so those arrays need at least as many entries as
    // positions.
    std::vector<float> v;
    v.reserve(m.positions.size() * 12);
    for (size_t i = 0; i < m.positions.size(); ++i) {
        const Vec3 p = m.positions[i], n = m.normals[i];
        const Vec2 t = m.uvs[i];
        const Color c = m.colors[i];
        v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y, c.r, c.g, c.b, c.a});
    }
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
    // The index buffer binding is stored in the vertex array, so this has to come after
    // glBindVertexArray().
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    const GLsizei stride = 12 * sizeof(float);
    // Offsets count floats, not bytes: uv starts at float 6, which is byte 24 of the 48-byte
    // stride.
    const int sizes[4] = {3, 3, 2, 4}, offsets[4] = {0, 3, 6, 8};
    for (int a = 0; a < 4; ++a) {
        glEnableVertexAttribArray(GLuint(a));
        glVertexAttribPointer(GLuint(a), sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(size_t(offsets[a]) * sizeof(float)));
    }
}
}  // namespace

// Makes the GL objects on the first call and refills the same ones later, so a changed mesh keeps
// its names.
void GlRenderer::onMeshChanged(MeshId id) {
    const MeshRecord* r = meshRecord(id);
    if (!r) return;
    GpuMesh& g = m_meshes[id.key()];
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    const MeshData& m = r->data;
    uploadVertices(g.vao, g.vbo, g.ibo, m);
    // Goes into the index buffer of this mesh because uploadVertices() left its vertex array
    // bound.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.indices.size() * sizeof(uint32_t)), m.indices.data(), GL_STATIC_DRAW);
    // Per-copy world matrices come from the shared stream buffer; offsets are set per draw.
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceBuffer);
    // A mat4 attribute takes four locations, here 4 to 7, one per 16-byte column. The divisor of 1
    // moves on by one 64-byte matrix per copy instead of per vertex.
    for (int c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(GLuint(4 + c));
        glVertexAttribPointer(GLuint(4 + c), 4, GL_FLOAT, GL_FALSE, 64, reinterpret_cast<void*>(size_t(c) * 16));
        glVertexAttribDivisor(GLuint(4 + c), 1);
    }
    // With the vertex array unbound, a later index buffer binding cannot change this mesh.
    glBindVertexArray(0);
    g.indexCount = GLsizei(m.indices.size());
}

// A mesh without a GPU copy is ignored. The GL objects go before the map entry, which holds their
// only names.
void GlRenderer::onMeshFreed(MeshId id) {
    auto it = m_meshes.find(id.key());
    if (it == m_meshes.end()) return;
    glDeleteVertexArrays(1, &it->second.vao);
    glDeleteBuffers(1, &it->second.vbo);
    glDeleteBuffers(1, &it->second.ibo);
    m_meshes.erase(it);
}

// Builds a new texture instead of refilling the old one, so size, filter and mipmaps may all
// differ. Without valid pixels the call does nothing and an existing texture stays in use.
void GlRenderer::onTextureChanged(TextureId id) {
    TextureRecord* r = textureRecord(id);
    if (!r || !r->image.valid()) return;
    auto it = m_textures.find(id.key());
    if (it != m_textures.end()) glDeleteTextures(1, &it->second);
    m_textures[id.key()] = makeTexture(r->image, r->options);
    // The pixels live on the GPU now.
    r->image.rgba.clear();
    // clear() keeps the capacity, so this asks the vector to give the memory back.
    r->image.rgba.shrink_to_fit();
}

void GlRenderer::onTextureFreed(TextureId id) {
    auto it = m_textures.find(id.key());
    if (it == m_textures.end()) return;
    glDeleteTextures(1, &it->second);
    m_textures.erase(it);
}

// The caller decides what a missing texture means: white for materials, the soft disc for
// particles, and 0 for overlay quads, which are then filled with plain colour.
GLuint GlRenderer::textureOf(TextureId id, GLuint fallback) const {
    auto it = m_textures.find(id.key());
    return it == m_textures.end() ? fallback : it->second;
}

// Reads the whole file into memory and decodes it from there. The output picture is written only
// after decoding succeeds, so a failure leaves it as it was.
RenderServer::DecodeResult GlRenderer::decodeImageFile(const std::string& path, ImageData& out, std::string& error) {
    // Textures go through the same checked decoder as every other picture.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return DecodeResult::Failed;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    DecodedImage img;
    if (!m_pictures->decode(bytes, img, error)) return DecodeResult::Failed;
    out.width = img.width;
    out.height = img.height;
    out.rgba = std::move(img.rgba);
    return DecodeResult::Ok;
}

// Uploads the vertices only. The indices depend on the chunk levels picked for a view, so
// drawTerrain() supplies them.
void GlRenderer::onTerrainCreated(TerrainId id) {
    const TerrainRecord* r = terrainRecord(id);
    if (!r) return;
    GpuTerrain& g = m_terrains[id.key()];
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    const MeshData& m = r->mesh;
    uploadVertices(g.vao, g.vbo, g.ibo, m);
    // With these arrays off, the shader takes a_model from the constant attribute values that
    // drawTerrain() sets.
    for (int c = 0; c < 4; ++c) glDisableVertexAttribArray(GLuint(4 + c));
    glBindVertexArray(0);
}

void GlRenderer::onTerrainFreed(TerrainId id) {
    auto it = m_terrains.find(id.key());
    if (it == m_terrains.end()) return;
    glDeleteVertexArrays(1, &it->second.vao);
    glDeleteBuffers(1, &it->second.vbo);
    glDeleteBuffers(1, &it->second.ibo);
    m_terrains.erase(it);
}

// ---------------------------------------------------------------- drawing

void GlRenderer::setFogUniforms(GLint mode, GLint params, GLint color, GLint eye, Vec3 e) {
    const FogDesc& f = fog();
    // These numbers are the ones applyFog() tests: 0 off, 1 linear, 2 exponential, and 3 for the
    // remaining mode, which squares the exponent.
    int m = !f.enabled ? 0 : f.mode == FogMode::Linear ? 1 : f.mode == FogMode::Exponential ? 2 : 3;
    glUniform1i(mode, m);
    glUniform3f(params, f.density, f.start, f.end);
    glUniform3f(color, f.color.r, f.color.g, f.color.b);
    glUniform3f(eye, e.x, e.y, e.z);
}

// Needs the mesh program in use. `blend` carries the blending state from call to call: the caller
// starts with false and blending off, and restores the state itself if it ends up true. A null
// material draws with default settings.
void GlRenderer::bindMaterial(const MaterialDesc* m, bool& blend) {
    static const MaterialDesc kDefault;
    if (!m) m = &kDefault;
    Color c = m->color;
    if (auto it = m->colors.find(kTintColor); it != m->colors.end()) c = c * it->second;
    glUniform4f(m_mesh.color, c.r, c.g, c.b, c.a);
    glUniform1i(m_mesh.lit, m->shader == ShaderKind::Lit ? 1 : 0);
    float emission = 0;
    // The shader uses this as a mix factor, so it is held to 0..1; a material without the entry
    // gets 0.
    if (auto it = m->floats.find(kEmission); it != m->floats.end()) emission = math::clamp01(it->second);
    glUniform1f(m_mesh.emission, emission);
    glUniform4f(m_mesh.uvST, m->textureScale.x, m->textureScale.y, m->textureOffset.x, m->textureOffset.y);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textureOf(m->texture, m_white));
    // Set on each call, because the previous material may have been double-sided.
    if (m->doubleSided) glDisable(GL_CULL_FACE);
    else glEnable(GL_CULL_FACE);
    const bool transparent = m->shader == ShaderKind::Transparent;
    if (transparent != blend) {
        blend = transparent;
        if (blend) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            // Transparent surfaces still test depth but do not write it, so one does not block
            // another drawn after it.
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
    }
}

// Draws one frame: views first, then the scaled picture is stretched over the window if needed,
// then the overlay.
void GlRenderer::render() {
    RenderStats& st = mutableStats();
    st.drawCalls = 0;
    st.triangles = 0;
    st.overlayCommands = int(overlay().size());
    const int W = std::max(m_window.drawableWidth(), 1), H = std::max(m_window.drawableHeight(), 1);
    m_lastWidth = W;
    m_lastHeight = H;
    // A lowered render scale draws the views into a smaller target and stretches it over the
    // window; the overlay is drawn after, at full size, so text stays sharp.
    const bool scaled = renderScale() < 1.0f && bindSceneTarget(W, H);
    // The views see the size of the target they are drawn into, and only the blit and the overlay
    // use the window size.
    const int vw = scaled ? m_sceneTarget.width : W, vh = scaled ? m_sceneTarget.height : H;
    if (!scaled) glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, vw, vh);
    // A clear obeys the scissor box and the write masks, so state left over from the previous
    // frame could keep parts of the target from being cleared.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    // Without cameras nothing else would clear the window, and the offscreen target is cleared
    // because the views may not cover all of it. Otherwise each camera's clear flags decide.
    if (cameraViews().empty() || scaled) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Views are drawn in list order, so a later one lands on top of an earlier one where they
    // overlap.
    for (const CameraView* v : cameraViews()) drawView(*v, vw, vh);
    if (scaled) {
        // The scissor box also limits a blit, so it has to be off for the picture to fill the
        // window.
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_sceneTarget.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Only colour is copied, as the overlay does not test depth. At scale 0.5 a 1920 by 1080
        // window is stretched from 960 by 540 with linear filtering.
        glBlitFramebuffer(0, 0, vw, vh, 0, 0, W, H, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, W, H);
    }
    drawOverlay(W, H);
    glBindVertexArray(0);
    // Blocks until the GPU has finished the frame.
    if (m_options.finishEachFrame) glFinish();
    m_rendered = true;
}

// Returns true with the scaled target bound, or false when the caller has to draw straight to the
// window. The target is created on first use and again when the window or the scale changes its
// size.
bool GlRenderer::bindSceneTarget(int W, int H) {
    SceneTarget& t = m_sceneTarget;
    if (t.failed) return false;
    // Rounded to the nearest pixel and at least 1: a width of 1281 at scale 0.5 is 640.5, which
    // becomes 641.
    const int w = std::max(1, int(std::lround(float(W) * renderScale())));
    const int h = std::max(1, int(std::lround(float(H) * renderScale())));
    if (t.fbo && (t.width != w || t.height != h)) freeSceneTarget();
    if (!t.fbo) {
        glGenFramebuffers(1, &t.fbo);
        glGenRenderbuffers(1, &t.color);
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        t.width = w;
        t.height = h;
        // On refusal the window is bound again and the failure is remembered, so neither the
        // attempt nor the warning repeats each frame.
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::warning("GL: no offscreen target for the render scale; drawing at full size");
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            freeSceneTarget();
            t.failed = true;
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    return true;
}

// Zeroes the names and sizes so that bindSceneTarget() builds a new target next time. It leaves
// `failed` alone, and it may be called when there is no target.
void GlRenderer::freeSceneTarget() {
    SceneTarget& t = m_sceneTarget;
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    GLuint rbs[2] = {t.color, t.depth};
    if (t.color || t.depth) glDeleteRenderbuffers(2, rbs);
    t.fbo = t.color = t.depth = 0;
    t.width = t.height = 0;
}

// Draws one camera into its part of a W by H target. An unknown camera or an empty rectangle draws
// nothing.
void GlRenderer::drawView(const CameraView& v, int W, int H) {
    const CameraDesc* cam = camera(v.camera);
    if (!cam) return;
    const Vec4 vp = cam->viewport;
    // The viewport holds x, y, width and height as fractions of the target. Rounding the edges
    // rather than the width makes neighbours meet: at 101 pixels, both a left and a right half put
    // their shared edge at pixel 51.
    int x0 = int(std::lround(math::clamp01(vp.x) * float(W))), y0 = int(std::lround(math::clamp01(vp.y) * float(H)));
    int x1 = int(std::lround(math::clamp01(vp.x + vp.z) * float(W))), y1 = int(std::lround(math::clamp01(vp.y + vp.w) * float(H)));
    // Also keeps the height from being 0 in the aspect ratio below.
    if (x1 <= x0 || y1 <= y0) return;
    glViewport(x0, y0, x1 - x0, y1 - y0);
    // glClear() ignores the viewport, so the scissor box keeps this camera from wiping the others.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, x1 - x0, y1 - y0);
    // With depth writes off, the depth clear below would have no effect.
    glDepthMask(GL_TRUE);
    const MaterialDesc* skyMat = material(sky());
    // drawSky() uses the sky material without a null check, so this test has to come before the
    // call.
    const bool drawSkyNow = cam->clearFlags == ClearFlags::Skybox && skyMat;
    switch (cam->clearFlags) {
        // A skybox camera also clears to its background colour, which is what remains visible when
        // no sky material is set.
        case ClearFlags::Skybox:
        case ClearFlags::SolidColor:
            glClearColor(cam->backgroundColor.r, cam->backgroundColor.g, cam->backgroundColor.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        // Keeps the colours of earlier views but forgets their depth, so this view is drawn on top
        // of them.
        case ClearFlags::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
        case ClearFlags::Nothing: break;
    }
    glDisable(GL_SCISSOR_TEST);
    if (drawSkyNow) drawSky(*cam, v, float(x1 - x0) / float(y1 - y0));

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // cross(b - a, c - a) points outward, which is clockwise on screen
    glDisable(GL_BLEND);

    glUseProgram(m_mesh.id);
    const Mat4 viewProj = v.projection * v.view;
    glUniformMatrix4fv(m_mesh.viewProj, 1, GL_FALSE, viewProj.m);
    glUniform1i(m_mesh.tex, 0);
    const LightDesc& L = light();
    // The shader takes a dot product with a unit normal, so the light direction needs unit length
    // too.
    Vec3 ld = L.direction.normalized();
    glUniform3f(m_mesh.lightDir, ld.x, ld.y, ld.z);
    glUniform3f(m_mesh.lightColor, L.color.r * L.intensity, L.color.g * L.intensity, L.color.b * L.intensity);
    glUniform3f(m_mesh.ambient, L.ambient.r, L.ambient.g, L.ambient.b);
    setFogUniforms(m_mesh.fogMode, m_mesh.fogParams, m_mesh.fogColor, m_mesh.eye, cam->position);

    // Opaque meshes and terrain come first, because transparent surfaces blend with the colours
    // already there and are hidden by the depth already written. Effects come last and switch to
    // their own program.
    drawMeshes(v, cam->position, false);
    drawTerrain(v);
    drawMeshes(v, cam->position, true);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    drawEffects(v, cam->position);
    // drawEffects() can leave depth writes off, blending on and culling off, so the state is put
    // back for the next view.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

// Draws the gradient sky over the viewport set by drawView(). Colours missing from the material
// fall back in turn: top to the material's own colour, horizon to the camera background, ground to
// the horizon.
void GlRenderer::drawSky(const CameraDesc& cam, const CameraView& v, float aspect) {
    const MaterialDesc* m = material(sky());
    auto col = [&](const char* name, Color fallback) {
        auto it = m->colors.find(name);
        return it == m->colors.end() ? fallback : it->second;
    };
    Color top = col(kSkyTopColor, m->color), hor = col(kSkyHorizonColor, cam.backgroundColor);
    Color gnd = col(kSkyGroundColor, hor);
    float expo = 1.0f;
    // Kept above 0 because GLSL leaves pow(0, 0) undefined, and a ray at the horizon has a height
    // of 0.
    if (auto it = m->floats.find(kSkyExponent); it != m->floats.end()) expo = std::max(it->second, 0.01f);
    // The sky neither tests nor writes depth, so everything drawn afterwards can cover it.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    // The sky triangle winds counter-clockwise, so the clockwise front-face setting left by an
    // earlier view would cull it.
    glDisable(GL_CULL_FACE);
    glUseProgram(m_sky.id);
    const Mat4& V = v.view;
    // The rows of the view rotation are the camera axes in world space. Row 2 serves as forward
    // without a sign change, so view space looks along +z.
    glUniform3f(m_sky.right, V.at(0, 0), V.at(0, 1), V.at(0, 2));
    glUniform3f(m_sky.up, V.at(1, 0), V.at(1, 1), V.at(1, 2));
    glUniform3f(m_sky.forward, V.at(2, 0), V.at(2, 1), V.at(2, 2));
    // The field of view is vertical and in degrees, clamped so the tangent stays finite. At 90
    // degrees and an aspect of 2, u_tanHalf is (2, 1).
    float th = std::tan(math::clamp(cam.fieldOfView, 0.1f, 179.0f) * 0.5f * math::kDeg2Rad);
    glUniform2f(m_sky.tanHalf, th * aspect, th);
    glUniform3f(m_sky.top, top.r, top.g, top.b);
    glUniform3f(m_sky.horizon, hor.r, hor.g, hor.b);
    glUniform3f(m_sky.ground, gnd.r, gnd.g, gnd.b);
    glUniform1f(m_sky.exponent, expo);
    glBindVertexArray(m_skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    countDraw(1);
    glDepthMask(GL_TRUE);
}

// Collects the visible copies that belong to this pass, sorts them, uploads their matrices in one
// go, and draws each run of matching neighbours as one instanced call. drawView() has to have set
// the mesh program and its uniforms.
void GlRenderer::drawMeshes(const CameraView& v, Vec3 eye, bool transparentPass) {
    struct Item {
        MaterialId material;
        MeshId mesh;
        uint64_t look;  // materials that look alike share a draw
        // Points into the instance and batch records, which must not change until the matrices are
        // copied below.
        const Mat4* world;
        float dist;
    };
    std::vector<Item> items;
    // Splits the copies between the two passes. A missing material counts as opaque and is drawn
    // with the default one; a sky material is in neither pass.
    auto inPass = [&](MaterialId id) {
        const MaterialDesc* m = material(id);
        if (m && m->shader == ShaderKind::Sky) return false;
        return (m && m->shader == ShaderKind::Transparent) == transparentPass;
    };
    // Each copy draws its mesh, its far mesh or nothing, by its size on screen.
    const float focal = v.projection.at(1, 1);
    auto add = [&](MaterialId mat, MeshId mesh, const Mat4& world, float dist) {
        const MeshId drawn = meshAt(mesh, world, eye, focal);
        // A null handle means the copy is not drawn. Checking for a GPU copy here means the lookup
        // in the draw loop below finds an existing entry.
        if (drawn && m_meshes.count(drawn.key())) items.push_back({mat, drawn, materialLook(mat), &world, dist});
    };
    for (InstanceId id : v.instances) {
        const InstanceRecord* r = instances().get(id);
        if (r && inPass(r->desc.material)) add(r->desc.material, r->desc.mesh, r->desc.world, distance(eye, r->worldBounds.center));
    }
    for (const CameraView::BatchCopies& bc : v.batches) {
        const BatchRecord* r = batches().get(bc.batch);
        if (!r || !inPass(r->desc.material)) continue;
        for (uint32_t c : bc.copies) {
            // Skips copy numbers beyond the end of the batch instead of reading past it.
            if (c >= r->desc.worlds.size()) continue;
            // Only the transparent sort uses the distance, so the opaque pass does not compute it
            // for batches.
            float d = transparentPass && c < r->worldBounds.size() ? distance(eye, r->worldBounds[c].center) : 0.0f;
            add(r->desc.material, r->desc.mesh, r->desc.worlds[c], d);
        }
    }
    if (items.empty()) return;
    if (transparentPass) {
        // Far to near, so nearer surfaces blend over farther ones. The stable sort keeps copies at
        // equal distance in the order they were collected.
        std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.dist > b.dist; });
    } else {
        // Opaque order does not affect the picture, so copies are grouped by look, then mesh, then
        // material to make the runs long.
        std::stable_sort(items.begin(), items.end(),
                         [](const Item& a, const Item& b) {
            if (a.look != b.look) return a.look < b.look;
            return a.mesh != b.mesh ? a.mesh < b.mesh : a.material < b.material;
        });
    }
    // Matrices are stored in sorted order, so copy i starts at byte i * 64 of the buffer.
    m_stream.resize(items.size() * 16);
    for (size_t i = 0; i < items.size(); ++i) std::memcpy(&m_stream[i * 16], items[i].world->m, 64);
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_stream.size() * sizeof(float)), m_stream.data(), GL_STREAM_DRAW);
    bool blend = false;
    MaterialId boundMaterial;
    bool anyBound = false;
    size_t i = 0;
    while (i < items.size()) {
        size_t j = i + 1;
        // Two different materials share a draw only if their look numbers match and sameLook()
        // confirms it, so an equal number alone is not enough.
        auto sameDraw = [&](const Item& a, const Item& b) {
            if (a.mesh != b.mesh) return false;
            if (a.material == b.material) return true;
            const MaterialDesc *ma = material(a.material), *mb = material(b.material);
            return a.look == b.look && ma && mb && sameLook(*ma, *mb);
        };
        while (j < items.size() && sameDraw(items[j], items[i])) ++j;
        // Neighbouring runs can share a material and differ in mesh; the material is then not set
        // again.
        if (!anyBound || items[i].material != boundMaterial) {
            bindMaterial(material(items[i].material), blend);
            boundMaterial = items[i].material;
            anyBound = true;
        }
        const GpuMesh& g = m_meshes[items[i].mesh.key()];
        glBindVertexArray(g.vao);
        // The matrix pointers are moved to the first copy of this run, and they refer to the
        // buffer bound here. For a run starting at copy 3, the four columns begin at bytes 192,
        // 208, 224 and 240.
        glBindBuffer(GL_ARRAY_BUFFER, m_instanceBuffer);
        for (int c = 0; c < 4; ++c)
            glVertexAttribPointer(GLuint(4 + c), 4, GL_FLOAT, GL_FALSE, 64, reinterpret_cast<void*>(i * 64 + size_t(c) * 16));
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(j - i));
        countDraw(int64_t(g.indexCount / 3) * int64_t(j - i));
        i = j;
    }
    // The last material was transparent, so blending and depth writes go back to what the next
    // step expects.
    if (blend) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
}

// Uses the mesh program and the uniforms that drawView() set. Terrain known to the server but
// without a GPU copy is skipped.
void GlRenderer::drawTerrain(const CameraView& v) {
    bool blend = false;
    for (const CameraView::TerrainPick& pick : v.terrains) {
        const TerrainRecord* r = terrainRecord(pick.terrain);
        auto it = m_terrains.find(pick.terrain.key());
        if (!r || it == m_terrains.end()) continue;
        GpuTerrain& g = it->second;
        glBindVertexArray(g.vao);
        // One draw for the whole terrain: the picked chunk levels are concatenated into one index
        // list, re-uploaded only when the pick changes.
        if (!g.uploaded || g.lastPicks != pick.chunks) {
            m_indexScratch.clear();
            // Chunk and level index straight into the record, so the picks have to fit its arrays.
            // Chunks giving 96 and 24 indices make one list of 120, or 40 triangles.
            for (auto [chunk, lod] : pick.chunks) {
                const TerrainChunk& c = r->chunks[chunk];
                auto first = r->mesh.indices.begin() + long(c.lodFirstIndex[lod]);
                m_indexScratch.insert(m_indexScratch.end(), first, first + long(c.lodIndexCount[lod]));
            }
            // Attaches to the terrain's vertex array bound above, so that binding has to come
            // first.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m_indexScratch.size() * sizeof(uint32_t)), m_indexScratch.data(),
                         GL_DYNAMIC_DRAW);
            g.count = GLsizei(m_indexScratch.size());
            g.lastPicks = pick.chunks;
            g.uploaded = true;
        }
        if (g.count == 0) continue;
        const MaterialDesc* m = material(r->desc.material);
        bindMaterial(m, blend);
        // An identity matrix, one column per location, leaves the terrain vertices where they are.
        // These values belong to the context and not to the vertex array, so they are set before
        // each draw.
        glVertexAttrib4f(4, 1, 0, 0, 0);
        glVertexAttrib4f(5, 0, 1, 0, 0);
        glVertexAttrib4f(6, 0, 0, 1, 0);
        glVertexAttrib4f(7, 0, 0, 0, 1);
        glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
        countDraw(g.count / 3);
    }
    if (blend) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
}

namespace {

// Adds a square of side 2 * half as two triangles, spanned by the given axes. The v coordinate is
// 0 along the top edge, so the first row of an image appears at the top.
void pushQuad(std::vector<EffectVertex>& out, Vec3 c, Vec3 right, Vec3 up, float half, Color col) {
    Vec3 a = c - right * half - up * half, b = c + right * half - up * half, d = c - right * half + up * half, e = c + right * half + up * half;
    auto V = [&](Vec3 p, float u, float v) { return EffectVertex{{p.x, p.y, p.z}, {u, v}, {col.r, col.g, col.b, col.a}}; };
    out.insert(out.end(), {V(a, 0, 1), V(b, 1, 1), V(e, 1, 0), V(a, 0, 1), V(e, 1, 0), V(d, 0, 0)});
}

// Camera-facing ribbon through `pts`; width and colour per point.
void pushRibbon(std::vector<EffectVertex>& out, const std::vector<Vec3>& pts, const std::vector<float>& widths,
                const std::vector<Color>& colors, Vec3 eye) {
    // `widths` and `colors` need one entry per point. Fewer than two points have no direction and
    // add nothing.
    const size_t n = pts.size();
    if (n < 2) return;
    std::vector<Vec3> left(n), right(n);
    for (size_t i = 0; i < n; ++i) {
        // The direction at a point runs from its previous to its next neighbour, which smooths the
        // corners. The two ends use the one segment they have.
        Vec3 t = pts[std::min(i + 1, n - 1)] - pts[i > 0 ? i - 1 : 0];
        Vec3 side = cross(t, eye - pts[i]).normalized();
        // A side vector far below unit length means the cross product vanished, for example
        // because the ribbon points straight at the eye. The world up axis is tried next, then a
        // fixed axis, so the ribbon keeps its width.
        if (side.sqrLength() < 0.5f) side = cross(t, Vec3::up()).normalized();
        if (side.sqrLength() < 0.5f) side = Vec3::right();
        left[i] = pts[i] - side * (widths[i] * 0.5f);
        right[i] = pts[i] + side * (widths[i] * 0.5f);
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        // v runs from 0 to 1 by point number, not by length: with 5 points, the second segment
        // covers 0.25 to 0.5.
        float v0 = float(i) / float(n - 1), v1 = float(i + 1) / float(n - 1);
        auto V = [&](Vec3 p, float u, float v, const Color& c) { return EffectVertex{{p.x, p.y, p.z}, {u, v}, {c.r, c.g, c.b, c.a}}; };
        EffectVertex a = V(left[i], 0, v0, colors[i]), b = V(right[i], 1, v0, colors[i]);
        EffectVertex c = V(right[i + 1], 1, v1, colors[i + 1]), d = V(left[i + 1], 0, v1, colors[i + 1]);
        out.insert(out.end(), {a, b, c, a, c, d});
    }
}

}  // namespace

// Builds the vertices of all lines, trails and particles into one array, with a list of ranges
// that share a texture and blend mode. It then uploads the array once and draws the ranges in that
// order.
void GlRenderer::drawEffects(const CameraView& v, Vec3 eye) {
    if (v.particles.empty() && v.lines.empty() && v.trails.empty()) return;
    struct Batch {
        GLuint texture;
        bool additive;
        size_t first, count;
    };
    std::vector<Batch> drawList;
    std::vector<EffectVertex> verts;
    // The camera's right and up axes in world space, so particle quads face the screen.
    const Vec3 right{v.view.at(0, 0), v.view.at(0, 1), v.view.at(0, 2)}, up{v.view.at(1, 0), v.view.at(1, 1), v.view.at(1, 2)};
    // Records the vertices added since `first` as a batch, or nothing if there are none.
    auto close = [&](GLuint tex, bool additive, size_t first) {
        if (verts.size() > first) drawList.push_back({tex, additive, first, verts.size() - first});
    };
    // Lines and trails share one solid batch.
    size_t first = verts.size();
    for (LineId id : v.lines) {
        const LineDesc* l = line(id);
        if (!l) continue;
        std::vector<Vec3> pts = l->points;
        // Repeating the first point closes the loop. Two points make a single segment, so they are
        // left as they are.
        if (l->loop && pts.size() > 2) pts.push_back(pts.front());
        std::vector<float> w(pts.size());
        std::vector<Color> c(pts.size());
        for (size_t i = 0; i < pts.size(); ++i) {
            float t = pts.size() > 1 ? float(i) / float(pts.size() - 1) : 0.0f;
            w[i] = math::lerp(l->startWidth, l->endWidth, t);
            c[i] = lerp(l->startColor, l->endColor, t);
        }
        pushRibbon(verts, pts, w, c, eye);
    }
    for (TrailId id : v.trails) {
        const TrailRecord* r = trailStore().get(id);
        if (!r) continue;
        std::vector<Vec3> pts;
        for (const TrailPoint& p : r->points) pts.push_back(p.position);
        std::vector<float> w(pts.size());
        std::vector<Color> c(pts.size());
        for (size_t i = 0; i < pts.size(); ++i) {
            // Points run from tail to head, so t is reversed: with 5 points the first gets 1 and
            // the last 0. The start width and colour therefore sit at the head.
            float t = pts.size() > 1 ? 1.0f - float(i) / float(pts.size() - 1) : 0.0f;  // 0 at the head
            w[i] = math::lerp(r->desc.startWidth, r->desc.endWidth, t);
            c[i] = lerp(r->desc.startColor, r->desc.endColor, t);
        }
        pushRibbon(verts, pts, w, c, eye);
    }
    close(m_white, false, first);
    for (ParticleSystemId id : v.particles) {
        const ParticleRecord* p = particleSystems().get(id);
        if (!p) continue;
        const ParticleDesc& d = p->desc;
        first = verts.size();
        for (const Particle& q : p->live) {
            float t = math::clamp01(q.age / q.lifetime);
            // A negative end size means the size stays constant. Going from 2 to 0.5, a particle
            // halfway through its life has size 1.25.
            float size = math::lerp(d.size, d.endSize < 0 ? d.size : d.endSize, t);
            // Particles kept in local space are moved and turned with their system, while
            // world-space ones stay where they are.
            Vec3 pos = d.worldSpace ? q.position : d.position + d.rotation * q.position;
            pushQuad(verts, pos, right, up, size * 0.5f, lerp(d.color, d.endColor, t));
        }
        GLuint tex = textureOf(d.texture, m_disc);
        // Extends the previous batch when texture and blend mode match and the vertices follow
        // directly on. If that batch covers vertices 0 to 59 and this system adds 12, it grows to
        // 72 and no draw is added.
        if (!drawList.empty() && drawList.back().texture == tex && drawList.back().additive == d.additive &&
            drawList.back().first + drawList.back().count == first) {
            drawList.back().count = verts.size() - drawList.back().first;
        } else {
            close(tex, d.additive, first);
        }
    }
    if (verts.empty()) return;
    glUseProgram(m_effect.id);
    const Mat4 viewProj = v.projection * v.view;
    glUniformMatrix4fv(m_effect.viewProj, 1, GL_FALSE, viewProj.m);
    glUniform1i(m_effect.tex, 0);
    // Uniforms belong to a program, so the fog set for the mesh program has to be set again here.
    setFogUniforms(m_effect.fogMode, m_effect.fogParams, m_effect.fogColor, m_effect.eye, eye);
    glBindVertexArray(m_effectVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_effectVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(EffectVertex)), verts.data(), GL_STREAM_DRAW);
    // Quads and ribbons should show whichever way their triangles wind.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The depth test from drawView() stays on, so solid geometry hides effects, but effects do not
    // hide one another.
    glDepthMask(GL_FALSE);
    glActiveTexture(GL_TEXTURE0);
    for (const Batch& b : drawList) {
        // Additive batches add their light to the picture, while the others cover it by their
        // alpha.
        glBlendFunc(GL_SRC_ALPHA, b.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glDrawArrays(GL_TRIANGLES, GLint(b.first), GLsizei(b.count));
        countDraw(int64_t(b.count / 3));
    }
}

// Turns quads and text into one vertex array in command order, splitting it only where the image
// changes. Glyphs are added to the atlas on the way, so its changed rows are uploaded before
// anything is drawn.
void GlRenderer::drawOverlay(int W, int H) {
    if (overlay().empty()) return;
    // The reset waits until the next overlay starts, because vertices built in the full frame
    // still refer to glyph places in the atlas.
    if (m_atlas && m_atlas->overflowed()) m_atlas->reset();
    struct Batch {
        GLuint image;
        size_t first, count;
    };
    std::vector<Batch> list;
    std::vector<OverlayVertexGpu> verts;
    GLuint current = m_white;
    size_t batchStart = 0;
    // Ends the current batch when another image is needed. Text and plain quads do not sample the
    // image, so they skip this and join whichever batch is open.
    auto useImage = [&](GLuint img) {
        if (img == current) return;
        if (verts.size() > batchStart) list.push_back({current, batchStart, verts.size() - batchStart});
        batchStart = verts.size();
        current = img;
    };
    auto emit = [&](const std::vector<OverlayVertex>& tris, Color c, float mode) {
        for (const OverlayVertex& v : tris) verts.push_back({{v.pos.x, v.pos.y}, {v.uv.x, v.uv.y}, {c.r, c.g, c.b, c.a}, mode});
    };
    for (const OverlayCommand& cmd : overlay()) {
        const ScreenRect* clip = cmd.clipped ? &cmd.clip : nullptr;
        if (cmd.kind == OverlayCommand::Kind::Quad) {
            const OverlayQuad& q = cmd.quad;
            // A quad without a GPU texture gets 0 here and is drawn in mode 2 as plain colour.
            GLuint img = textureOf(q.texture, 0);
            if (img) useImage(img);
            emit(OverlayGeometry::triangles(q, clip), q.color, img ? 0.0f : 2.0f);
            continue;
        }
        if (!m_atlas) continue;
        TextLayoutResult laid = TextLayout::layout(fontMetrics(), cmd.text);
        for (const PlacedGlyph& g : laid.glyphs) {
            // Glyphs are requested at whole pixel sizes, and one the atlas does not return is left
            // out.
            const AtlasGlyph* ag = m_atlas->glyph(g.codepoint, int(std::lround(g.pixelSize)));
            if (!ag) continue;
            OverlayQuad q;
            // Whole-pixel positions line atlas texels up with screen pixels; in between, linear
            // filtering would blur the text.
            q.rect = {std::round(g.x) + float(ag->offsetX), std::round(g.baseline) + float(ag->offsetY), float(ag->width), float(ag->height)};
            q.uv = {ag->u0, ag->v0, ag->u1 - ag->u0, ag->v1 - ag->v0};
            emit(OverlayGeometry::triangles(q, clip), g.color, 1.0f);
        }
    }
    // The last batch has no image change after it, so it is closed here.
    if (verts.size() > batchStart) list.push_back({current, batchStart, verts.size() - batchStart});
    if (m_atlas && m_atlas->overflowed() && !m_atlasWarned) {
        Log::warning("GL: text atlas full this frame; some glyphs were skipped");
        m_atlasWarned = true;
    }
    if (verts.empty()) return;
    // Sends only the changed rows, at full atlas width. For rows 40 to 56 of a 1024-wide atlas,
    // that is 16 rows starting at byte 40960.
    if (m_atlas && m_atlas->dirtyEndRow() > m_atlas->dirtyFirstRow()) {
        glBindTexture(GL_TEXTURE_2D, m_fontTexture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        int y0 = m_atlas->dirtyFirstRow(), y1 = m_atlas->dirtyEndRow();
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, m_atlas->size(), y1 - y0, GL_RED, GL_UNSIGNED_BYTE,
                        m_atlas->pixels().data() + size_t(y0) * m_atlas->size());
        m_atlas->markClean();
    }
    glViewport(0, 0, W, H);
    // Without depth, the order of the commands alone decides what is on top.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(m_overlay.id);
    glUniform2f(m_overlay.screen, float(W), float(H));
    glUniform1i(m_overlay.image, 0);
    glUniform1i(m_overlay.font, 1);
    // The font stays on unit 1 for the whole overlay. Unit 0 is made active again before the loop,
    // so changing images does not replace it.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_fontTexture ? m_fontTexture : m_white);
    glBindVertexArray(m_overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_overlayVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(OverlayVertexGpu)), verts.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    for (const Batch& b : list) {
        glBindTexture(GL_TEXTURE_2D, b.image);
        glDrawArrays(GL_TRIANGLES, GLint(b.first), GLsizei(b.count));
        countDraw(int64_t(b.count / 3));
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// ---------------------------------------------------------------- read-back

bool GlRenderer::readPixels(ImageData& out) {
    // There is no frame size to read with until render() has run once.
    if (!m_rendered) {
        Log::error("GL: readPixels before any frame was rendered");
        return false;
    }
    const int W = m_lastWidth, H = m_lastHeight;
    std::vector<uint8_t> raw(size_t(W) * H * 4);
    // Reads the window itself, so a picture drawn at a lower render scale comes out at full size
    // with the overlay on it.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    out.width = W;
    out.height = H;
    out.rgba.resize(raw.size());
    // GL rows run bottom up; blending leaves alpha below 1, which the picture must not show.
    const size_t row = size_t(W) * 4;
    // Turns the rows over: with a height of 3, output row 0 comes from raw row 2.
    for (int y = 0; y < H; ++y) std::memcpy(&out.rgba[size_t(y) * row], &raw[size_t(H - 1 - y) * row], row);
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return glGetError() == GL_NO_ERROR;
}

// Writes the last frame as a four-channel PNG and returns false, after a log line, if reading or
// writing fails.
bool GlRenderer::saveScreenshot(const std::string& path) {
    ImageData img;
    if (!readPixels(img)) return false;
    if (!stbi_write_png(path.c_str(), img.width, img.height, 4, img.rgba.data(), img.width * 4)) {
        Log::error("GL: cannot write screenshot " + path);
        return false;
    }
    return true;
}

// Returns null when set-up fails, and the half-built renderer is then destroyed here. The caller
// has to be ready to use another renderer.
std::unique_ptr<RenderServer> createGlRenderer(Window& window, const GlRendererOptions& options) {
    auto r = std::make_unique<GlRenderer>(window, options);
    if (!r->init()) {
        Log::error("GL: renderer set-up failed; use the null renderer");
        return nullptr;
    }
    return r;
}

}  // namespace ws
