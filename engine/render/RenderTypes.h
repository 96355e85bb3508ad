// Plain data shared by the render server, its backends and the scene components: ids, meshes,
// images, materials, cameras, lights, fog, effects and the 2D overlay draw list.
// Depends on engine/math and the handle type of engine/core only. Everything here is a value type; the server copies what it keeps.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/math/Affine2D.h"
#include "engine/math/Bounds.h"
#include "engine/math/Mat4.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace ws {

/// Render server handles: empty means "none"; a freed object's handle never matches again.
using MeshId = Handle<struct MeshTag>;
using TextureId = Handle<struct TextureTag>;
using MaterialId = Handle<struct MaterialTag>;
using InstanceId = Handle<struct InstanceTag>;
using BatchId = Handle<struct BatchTag>;
using CameraId = Handle<struct CameraTag>;
using ParticleSystemId = Handle<struct ParticleTag>;
using LineId = Handle<struct LineTag>;
using TrailId = Handle<struct TrailTag>;
using TerrainId = Handle<struct TerrainTag>;

/// Triangle mesh in the engine's left-handed space. Normals, uvs and colours are optional
/// (empty = computed smooth normals, uv 0, white); when present they match positions in size.
struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<Color> colors;
    std::vector<uint32_t> indices;  ///< three a triangle; cross(b - a, c - a) points outward

    size_t vertexCount() const { return positions.size(); }
    size_t triangleCount() const { return indices.size() / 3; }
    /// Box around every position (zero box when empty).
    Bounds bounds() const;
    /// Fills missing normals, uvs and colours and drops out-of-range indices; returns false when
    /// something had to be repaired (the repair is described in `problem`).
    bool validate(std::string* problem = nullptr);
};

/// A simpler mesh drawn instead of another when it is small on screen: when a sphere of `radius`
/// round `centre` (both in the mesh's space, scaled by the instance) covers less than `below` of
/// the view's height. Without a `far` mesh nothing is drawn then (a part the far mesh of another
/// part already shows).
struct MeshLod {
    MeshId far;
    float below = 0;
    Vec3 centre;
    float radius = 0;
};

/// RGBA8 pixels, rows top to bottom.
struct ImageData {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  ///< width * height * 4 bytes
    bool valid() const { return width > 0 && height > 0 && rgba.size() == size_t(width) * height * 4; }
};

enum class TextureFilter { Linear, Nearest };
enum class TextureWrap { Repeat, Clamp };

/// Sampling options of a texture.
struct TextureOptions {
    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Repeat;
    bool mipmaps = true;
};

/// Which program a material draws with.
enum class ShaderKind {
    Lit,          ///< sun + ambient lighting, fog, opaque
    Unlit,        ///< colour x texture, fog, opaque
    Sky,          ///< vertical gradient (kSkyTopColor / kSkyHorizonColor / kSkyGroundColor)
    Transparent,  ///< colour x texture, alpha blended after opaque geometry, no depth writes
};

/// Property names the built-in programs read besides the main colour and texture.
inline constexpr const char* kSkyTopColor = "_TopColor";
inline constexpr const char* kSkyHorizonColor = "_HorizonColor";
inline constexpr const char* kSkyGroundColor = "_GroundColor";
inline constexpr const char* kTintColor = "_TintColor";        ///< multiplies the main colour
inline constexpr const char* kEmission = "_Emission";          ///< 0..1: share of unlit colour on lit
inline constexpr const char* kSkyExponent = "_Exponent";       ///< sky gradient sharpness, default 1

/// Surface description. Named properties are kept for the game (and some read by the programs).
struct MaterialDesc {
    std::string name;
    ShaderKind shader = ShaderKind::Lit;
    Color color = Color::white();
    TextureId texture;
    Vec2 textureScale{1, 1};
    Vec2 textureOffset{0, 0};
    std::map<std::string, float> floats;
    std::map<std::string, Color> colors;
    std::map<std::string, TextureId> textures;
    bool doubleSided = false;
};

/// Hash of how a material draws (every field but the name); equal looks hash equal.
uint64_t lookKey(const MaterialDesc& m);
/// Draws exactly alike (every field but the name).
bool sameLook(const MaterialDesc& a, const MaterialDesc& b);

/// Directional sun. `direction` is where the light travels (towards the ground).
struct LightDesc {
    Vec3 direction{0.3f, -1.0f, 0.4f};
    Color color = Color::white();
    float intensity = 1.0f;
    Color ambient{0.35f, 0.38f, 0.42f, 1.0f};
};

/// Numbered as scene files write them: 1 linear, 2 exponential, 3 exponential squared.
enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

/// Distance fog applied to lit, unlit and transparent materials (not the sky).
struct FogDesc {
    bool enabled = false;
    FogMode mode = FogMode::ExponentialSquared;
    float density = 0.01f;
    float start = 0.0f;   ///< linear mode, metres
    float end = 300.0f;   ///< linear mode, metres
    Color color{0.5f, 0.5f, 0.5f, 1.0f};
    /// Fraction of the fog colour at distance d (0 = none, 1 = only fog); as the programs compute it.
    float amountAt(float d) const;
};

/// Numbered as scene files write them: 1 sky box, 2 solid colour, 3 depth only, 4 nothing.
enum class ClearFlags { Skybox = 1, SolidColor = 2, DepthOnly = 3, Nothing = 4 };

/// Number of object layers; cameras and instances use one bit each.
inline constexpr int kLayerCount = 32;

/// A view into the world, drawn in increasing `depth`.
struct CameraDesc {
    Vec3 position;
    Quat rotation;
    float fieldOfView = 60.0f;  ///< vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    float depth = 0.0f;
    uint32_t cullingMask = 0xffffffffu;
    std::array<float, kLayerCount> layerCullDistances{};  ///< 0 = use the far plane
    ClearFlags clearFlags = ClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    /// Normalised viewport: x, y from the lower left, width, height, all fractions of the target.
    Vec4 viewport{0, 0, 1, 1};
    bool enabled = true;
    bool operator==(const CameraDesc&) const = default;
};

/// One drawn object.
struct InstanceDesc {
    MeshId mesh;
    MaterialId material;
    Mat4 world;
    int layer = 0;
    bool visible = true;
    bool castsShadow = true;  ///< kept for the game; nothing casts shadows yet
};

/// Many copies of one mesh with one material, drawn in one call; culled per copy.
struct BatchDesc {
    MeshId mesh;
    MaterialId material;
    std::vector<Mat4> worlds;
    int layer = 0;
    bool visible = true;
};

/// Chunked height-grid terrain drawn with distance levels of detail.
struct TerrainDesc {
    std::vector<float> heights;  ///< width * length samples, row by row along z, metres
    int width = 0;               ///< samples along x
    int length = 0;              ///< samples along z
    float spacing = 1.0f;        ///< metres between samples
    Vec3 origin;                 ///< world position of sample (0, 0)
    int chunkCells = 32;         ///< cells along a chunk side (power of two)
    int lodCount = 4;            ///< each level halves the resolution
    float lodDistance = 60.0f;   ///< level n is used up to lodDistance * 2^n metres from the camera
    MaterialId material;
    int layer = 0;
    Color color = Color::white();  ///< vertex colour of the mesh
};

/// Particle emitter, simulated on the CPU (also headless).
struct ParticleDesc {
    Vec3 position;
    Quat rotation;             ///< particles leave along the local +z axis
    float rate = 10.0f;        ///< particles per second while playing
    int burst = 0;             ///< particles emitted at once when play starts
    float lifetime = 2.0f;     ///< seconds
    float speed = 2.0f;        ///< metres per second
    float spreadAngle = 25.0f; ///< half-angle of the emission cone, degrees
    float size = 0.3f;         ///< metres
    float endSize = -1.0f;     ///< size at death; negative = same as `size`
    Color color = Color::white();
    Color endColor{1, 1, 1, 0};
    Vec3 gravity{0, 0, 0};     ///< metres per second squared
    float duration = 5.0f;     ///< seconds of emission per cycle
    bool looping = true;
    bool playOnCreate = false;
    int maxParticles = 1000;
    bool worldSpace = true;    ///< false: particles follow the emitter
    int layer = 0;
    TextureId texture;         ///< none = a soft round sprite
    bool additive = false;
    bool visible = true;
};

/// Polyline drawn as a camera-facing ribbon.
struct LineDesc {
    std::vector<Vec3> points;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    bool loop = false;
    int layer = 0;
    bool visible = true;
};

/// Ribbon left behind by a moving point; points fade after `time` seconds.
struct TrailDesc {
    float time = 1.0f;           ///< seconds a point lives
    float minVertexDistance = 0.1f;
    float startWidth = 0.2f;
    float endWidth = 0.0f;
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};
    int layer = 0;
    bool emitting = true;
    bool visible = true;
};

/// Counters of the last drawn (or culled, headless) frame.
struct RenderStats {
    int drawCalls = 0;
    int64_t triangles = 0;
    int instancesVisible = 0;
    int batchCopiesVisible = 0;
    int terrainChunksDrawn = 0;
    int particles = 0;
    int overlayCommands = 0;
};

// ---------------------------------------------------------------- 2D overlay

/// Screen rectangle in pixels, origin top left, y down.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const ScreenRect&) const = default;
    float right() const { return x + width; }
    float bottom() const { return y + height; }
    bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

enum class OverlayFillMethod { Horizontal, Vertical, Radial360 };

/// How an image is cut by its fill amount. Origin: Horizontal 0 = left, 1 = right; Vertical
/// 0 = bottom, 1 = top; Radial360 0 = bottom, 1 = right, 2 = top, 3 = left.
struct FillDesc {
    OverlayFillMethod method = OverlayFillMethod::Horizontal;
    float amount = 1.0f;  ///< 0..1
    int origin = 0;
    bool clockwise = true;
};

/// A textured or coloured quad (texture none = solid colour).
struct OverlayQuad {
    ScreenRect rect;
    ScreenRect uv{0, 0, 1, 1};  ///< texture coordinates, v down from the top row
    TextureId texture;
    Color color = Color::white();
    bool filled = false;  ///< apply `fill`
    FillDesc fill;
    /// Maps the (filled) rectangle onto the screen: turned quads. Identity by default.
    Affine2D transform;
    /// When its radius is positive, only pixels inside this circle are drawn (after `transform`).
    Circle2D circleClip;
};

/// A run of text laid out in a rectangle, with optional rich-text markup.
struct OverlayText {
    std::string text;  ///< UTF-8
    ScreenRect rect;
    float pixelSize = 16.0f;
    Color color = Color::white();
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wrap = true;
    bool richText = true;
    float lineSpacing = 1.0f;
};

/// One entry of the overlay list. Clip: pixels outside `clip` are not drawn (when `clipped`).
struct OverlayCommand {
    enum class Kind { Quad, Text } kind = Kind::Quad;
    OverlayQuad quad;
    OverlayText text;
    bool clipped = false;
    ScreenRect clip;
};

}  // namespace ws
