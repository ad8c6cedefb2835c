// SPDX-License-Identifier: MIT
// The game's renderer: OpenGL ES 3.0 (through libepoxy) on a context GlContext opened. It owns GPU meshes
// and textures and draws one frame from lists the scene fills each frame:
//   beginFrame(w, h)
//   for each camera: setCamera(...), drawMesh / drawShadow / drawParticles ...   (3D, world metres)
//   drawRect / drawRoundedRect / drawText / shadowed groups / clips ...           (2D, screen pixels)
//   endFrame()  -> draws everything and returns the frame's stats (then GlContext::swap)
// Calls between beginFrame and endFrame only record; all GL work happens in endFrame, which sorts opaque
// meshes front to back and transparent ones back to front, and batches the 2D pass in painter's order.
//
// World: X right, Y up, Z forward, metres. A camera looks along its rotation's +Z with +Y up and sees +X
// on its right. Lighting: ambient (a little brighter from above) plus one sun (lambert with a touch of
// wrap), linear fog, and a sky gradient behind everything. The renderer holds no scene objects: it knows
// meshes, textures, materials and rectangles only.
#pragma once

#include "platform/log.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/render/font.h"
#include "engine/render/image.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/render_types.h"
#include "engine/render/texture_gen.h"

namespace rh::gfx {

using ::rh::Log;

// What a camera does with its part of the screen before drawing.
enum class CameraClear {
  Sky,         // the sky gradient (and fresh depth)
  SolidColor,  // Camera::background (and fresh depth)
  DepthOnly,   // keep the colour below (an overlay camera), fresh depth
  Nothing,     // keep colour and depth
};

struct Camera {
  Vec3 position;
  Quat rotation;      // looks along rotation * +Z
  float fovDeg = 60;  // vertical field of view
  float nearPlane = 0.3f;
  float farPlane = 1000;
  Rect viewport{0, 0, 1, 1};  // fractions of the screen, origin bottom-left (x, y, width, height)
  CameraClear clear = CameraClear::Sky;
  Color background{0.53f, 0.74f, 0.93f, 1};  // for SolidColor
};

struct Environment {
  Color skyTop{0.30f, 0.58f, 0.93f};
  Color skyHorizon{0.80f, 0.90f, 0.98f};
  Color ambient{0.46f, 0.50f, 0.58f};
  Vec3 sunDirection{-0.45f, -0.80f, 0.40f};  // the way sunlight travels: from the sun down onto the ground
  Color sunColor{1.00f, 0.95f, 0.86f};
  bool fog = true;
  Color fogColor{0.80f, 0.90f, 0.98f};  // match skyHorizon so far things melt into the sky
  float fogStart = 60;                  // metres from the camera
  float fogEnd = 320;
};

// How brightly emissive materials glow under this light: nothing under a bright sun (a day
// picture is the same with or without lamps), fully once the sun is down to a fifth.
inline float lampGlow(const Environment& env) {
  float sun = 0.3f * env.sunColor.r + 0.59f * env.sunColor.g + 0.11f * env.sunColor.b;
  float g = (0.8f - sun) / 0.6f;
  return g < 0 ? 0 : g > 1 ? 1 : g;
}

struct Material {
  Color color = Color::white();  // multiplies the vertex colour (and the texture)
  TextureHandle texture;         // none = white
  Vec2 textureOffset{0, 0};      // uv' = uv * textureScale + textureOffset (scroll it to animate)
  Vec2 textureScale{1, 1};
  bool unlit = false;        // colour as is: no sun, no ambient (fog still applies)
  bool transparent = false;  // alpha blended, no depth write, drawn after opaque, back to front
  bool doubleSided = false;  // no back-face culling
  Color emission = Color::black();  // a lamp's own light, added as the sun goes down (see lampGlow)
};

// A camera-facing square in the world (rain, snow, oil stream, confetti, coins, stars).
struct Particle {
  Vec3 position;
  float size = 0.1f;  // metres, edge length
  Color color = Color::white();
  float rotationDeg = 0;  // about the view axis
  float stretch = 1;      // height over width (falling rain draws as streaks)
};

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
// Where a fill starts: Horizontal uses Left/Right, Vertical Bottom/Top, Radial360 any (the side the
// sweep starts from, going round the rectangle's centre).
enum class FillOrigin { Left, Right, Bottom, Top };

struct Fill {
  FillMethod method = FillMethod::None;
  float amount = 1;  // 0..1 of the rectangle shown
  FillOrigin origin = FillOrigin::Left;
  bool clockwise = true;  // Radial360 only, as seen on screen
};

struct RectStyle {
  Color color = Color::white();
  TextureHandle texture;  // none = plain colour
  Rect uv{0, 0, 1, 1};    // part of the texture, v down (0 = the picture's top row)
  Fill fill;
  float cornerRadius = 0;  // pixels; rounded, antialiased corners
  float softness = 0;      // pixels of blur across the edge (soft shadows and glows)
};

struct TextureOptions {
  bool repeat = true;  // wrap UVs (else clamp to the edge)
  bool mipmaps = true;
  bool smooth = true;  // linear filtering (else nearest, for pixel art)
};

struct FrameStats {
  int drawCalls = 0;
  int triangles = 0;
  int meshesDrawn = 0;
  int meshesCulled = 0;  // outside their camera's view
  int uiBatches = 0;
  int cameras = 0;
  double cpuMs = 0;  // beginFrame to the end of endFrame, this thread's CPU time (GL submission included)
  double driverMs = 0;  // the part of cpuMs spent inside the driver's draw, clear and upload calls
  // With the overdraw view on: fragments shaded per pixel of the screen, by part of the frame
  // (every camera's parts summed); all zero otherwise.
  struct Overdraw {
    float opaque = 0, sky = 0, shadows = 0, transparent = 0, particles = 0, interface = 0;
    float total() const { return opaque + sky + shadows + transparent + particles + interface; }
  } overdraw;
};

// Where a world point lands on a screen of the given pixel size for a camera: pixels, top-left origin,
// y down. Nothing when the point is behind the camera. Same maths as the renderer; needs no GL.
std::optional<Vec2> worldToScreen(const Camera& camera, Vec2 screenSize, Vec3 world);

// The program cache's folder inside a cache folder ("" for none).
std::string programCacheIn(const std::string& cacheDir);

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Compiles the shaders and makes the built-in textures. Needs a current GL ES 3.0 context. False (with
  // "RENDER: ..." lines in the log) when a shader fails. With `programCache` (a folder, such as the
  // player's cache folder's "shader-cache"), linked programs are kept there and loaded on the next start
  // instead of compiled; a cache file the driver refuses or that is damaged is compiled and rewritten.
  bool init(Log* log = nullptr, const std::string& programCache = {});
  // How the last init came by its programs.
  struct ProgramStats {
    int loaded = 0, compiled = 0, stored = 0, rejected = 0;
  };
  ProgramStats programStats() const;
  // Frees every GPU object; call while the context is still current. The destructor does it too.
  void shutdown();
  bool ready() const;

  // Meshes: uploaded once, drawn by handle. An empty mesh gives an invalid handle.
  MeshHandle uploadMesh(const MeshData& mesh);
  bool updateMesh(MeshHandle handle, const MeshData& mesh);
  void releaseMesh(MeshHandle handle);
  bool isValid(MeshHandle handle) const;
  Bounds meshBounds(MeshHandle handle) const;

  // Textures: RGBA8, rows top to bottom.
  TextureHandle createTexture(const Image& image, const TextureOptions& options = {});
  TextureHandle createTexture(int width, int height, const uint8_t* rgba, const TextureOptions& options = {});
  // Decodes a PNG/JPG file; an invalid handle (and a log line) when it cannot.
  TextureHandle loadTexture(const std::string& path, const TextureOptions& options = {});
  // One of the pictures generated in code, made on first use and kept until shutdown.
  TextureHandle generatedTexture(GeneratedTexture kind);
  bool updateTexture(TextureHandle handle, const Image& image);
  void releaseTexture(TextureHandle handle);
  bool isValid(TextureHandle handle) const;
  Vec2 textureSize(TextureHandle handle) const;
  // Frees the GPU atlases of a font (call before destroying a Font that was drawn).
  void releaseFont(const Font& font);

  // ---- the frame ----
  void beginFrame(int viewportWidth, int viewportHeight);
  // Starts a camera's pass: the 3D draws that follow belong to it. Cameras draw in the order set.
  void setCamera(const Camera& camera);
  // Sky, light and fog for the whole frame (kept from frame to frame).
  void setEnvironment(const Environment& environment);
  const Environment& environment() const;

  void drawMesh(MeshHandle mesh, const Mat4& model, const Material& material);
  // A soft dark blob on the ground under a vehicle: groundPoint on the ground, size = (width, length)
  // in metres, heading in degrees about Y (0 = length along +Z), strength = darkness at the centre.
  void drawShadow(Vec3 groundPoint, Vec2 size, float headingDeg, float strength = 0.7f);
  // Camera-facing billboards (texture none = a soft round dot); sorted back to front. Additive for
  // sparkles and glows.
  void drawParticles(std::span<const Particle> particles, TextureHandle texture = {}, bool additive = false);

  // ---- the 2D pass: screen pixels, origin top-left, drawn after every camera in call order ----
  void drawRect(const Rect& rect, const RectStyle& style);
  void drawRect(const Rect& rect, Color color, TextureHandle texture = {}, Rect uv = {0, 0, 1, 1},
                const Fill& fill = {});
  void drawRoundedRect(const Rect& rect, float radius, Color color, float softness = 0);
  // Lays the text out with Font::layout (the same call the UI measures with) and draws it. The font must
  // stay alive until endFrame.
  void drawText(const Font& font, int size, std::string_view text, const Rect& box, TextAlign align,
                Color color, bool wrap = false);
  // Draws a layout made earlier by font.layout(...).
  void drawTextLayout(const Font& font, const TextLayout& layout, Color color);
  // Everything drawn between these two is drawn twice: first moved by offset (pixels) in the shadow
  // colour (times each element's own alpha), then as is on top. Groups may nest.
  void beginShadowed(Vec2 offset, Color shadowColor);
  void endShadowed();
  // The same as a group: draws what `draw` draws with its drop shadow under it.
  void drawShadowed(Vec2 offset, Color shadowColor, const std::function<void()>& draw);
  // Clips the 2D draws that follow to a rectangle (intersected with the clip already in force).
  void pushClip(const Rect& rect);
  void popClip();

  FrameStats endFrame();

  // The overdraw view: the frame shows how many fragments each pixel shaded (black for none, then
  // blue, green, yellow, orange and red, white for six or more), and endFrame counts them per part
  // of the frame in FrameStats::overdraw. Links the shaders again (counting twins of every program),
  // so it is for a debug view or a measurement, not for every frame. False when a shader fails,
  // then the view is off.
  bool setOverdraw(bool on);
  bool overdraw() const;
  const FrameStats& lastStats() const;

  // worldToScreen() for the camera set last in this frame and the frame's size.
  std::optional<Vec2> worldToScreen(Vec3 world) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace rh::gfx
