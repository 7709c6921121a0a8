#pragma once
// Draws cameras and canvases with OpenGL 3.3 core. Each frame is first
// turned into a draw list on the CPU; its hash tells the loop whether the
// picture changed, so an unchanged screen is never redrawn. Frames are drawn
// into an off-screen target, then copied to the window, so ReadPixels and
// screenshots always see the last finished frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/backend/sdl/TextRasterizer.h"
#include "engine/core/Math.h"
#include "engine/render/GraphicsDevice.h"

namespace engine {

class Camera;
class Canvas;
class GameObject;
class Graphic;
class Image;
class LineRenderer;
class Material;
class Mesh;
class Sprite;
class SpriteRenderer;
class Texture;
class Text;
class TextMesh;
class Texture2D;

class GlRenderer : public GraphicsDevice {
public:
    GlRenderer();
    ~GlRenderer() override;
    bool Init();           // needs a current GL context; false (logged) on failure
    void Resize(int width, int height);

    // Builds this frame's draw list (cameras and canvases); returns its hash.
    uint64_t Build();
    // Draws the list into the frame target and copies it to the window
    // framebuffer of the given size; with `onlyDamage`, only what changed is
    // copied (the caller then presents just that rectangle). Returns whether
    // the whole window was copied.
    bool Draw(int windowWidth, int windowHeight, bool onlyDamage = false);
    // The rectangle the last Draw repainted, in window pixels from the
    // bottom-left.
    void lastDamageRect(int& x, int& y, int& w, int& h) const { x = _dx; y = _dy; w = _dw; h = _dh; }

    void RenderCamera(Camera& cam) override;
    bool ReadPixels(RenderTexture* src, int x, int y, int w, int h, std::vector<uint8_t>& rgba) override;
    void ForgetTexture(const Texture& t) override;

    TextRasterizer& text() { return _text; }
    // Room for the texts of several screens (a full screen of text is well
    // under a megabyte): going back to one is instant, and memory stays flat
    // however long the countdown runs.
    static constexpr size_t kTextCacheBytes = 4u << 20;
    // The next Draw repaints everything (first frame, exposed window).
    void InvalidateAll() { _fullNext = true; }
    // Pixels repainted by the last Draw (for measurements and tests).
    int lastDamageArea() const { return _lastDamage; }
    // Draw calls of the last Draw, and the pixels they covered (each draw's
    // rectangle within what it could touch; over the window's area, the
    // overdraw).
    int lastDrawCalls() const { return _lastDrawCalls; }
    int64_t lastTouchedPixels() const { return _lastTouched; }
    // With `recordDraws` set, what each draw of the last Draw was (benchmarks).
    struct DrawRecord {
        bool camera = false, text = false, textured = false, blended = true;
        Rect bounds;
        int64_t touched = 0;
        double micros = 0;  // the draw alone, finished (only while recording)
    };
    bool recordDraws = false;
    // Draws a pixel of the window with each program, blend state and kind
    // of picture the first frames use, so the driver builds those
    // pipelines ahead (on whichever thread holds the context).
    void WarmUp(int windowW, int windowH);
    // Lets the off-screen frame (a window's worth of pixels, and its depth
    // buffer if a camera drew there) go while the screen stands still until
    // an input: the next frame then repaints the whole window into a new one.
    void ReleaseFrameTarget();
    // Called before GL work outside Draw (a camera drawn to a texture, a
    // read-back, a texture forgotten, text pictures dropped by Build): makes
    // sure this thread holds the context while the backend lends it out.
    std::function<void()> beforeGl;
    // Set while another thread holds the context: the list build then also
    // readies the pictures and texts the draw will upload.
    bool stageUploads = false;
    // Whole-window repaints in a row may go straight to the window (off for
    // a window that never presents: its draws would pile up unrasterised).
    bool directToWindow = true;
    const std::vector<DrawRecord>& lastDraws() const { return _records; }
    // The width the GPU keeps a picture at (smaller than its own while it is
    // only drawn smaller); 0 when it was never uploaded.
    int keptWidth(const Texture& t) const;
    int width() const { return _w; }
    int height() const { return _h; }
    uint64_t drawCount() const { return _drawCount; }

    struct Vtx { float x, y, z, u, v, r, g, b, a; };
    struct Cmd {
        int first = 0, count = 0;
        std::shared_ptr<Texture> tex;     // null: white (or the text picture)
        TextPicture* text = nullptr;
        float gray = 0;
        Color emissive{0, 0, 0, 0};
        Color matColor{1, 1, 1, 1};
        std::shared_ptr<Texture> mask;
        bool clip = false;
        int cx = 0, cy = 0, cw = 0, ch = 0;
        uint64_t hash = 0;   // pixels-relevant state (set by Build)
        uint64_t shapeHash = 0;  // the same without which text picture it shows
        Rect bounds;         // screen area its vertices cover
        bool opaqueVertices = false;  // every vertex colour has alpha 1 (set by Build)
        bool whiteVertices = false;   // every vertex colour is opaque white (set by Build)
        int reduction = 0;            // halvings its picture can be kept at (canvas draws; set by Build)
    };
    struct Pass {
        Camera* camera = nullptr;        // null: the canvases
        std::shared_ptr<RenderTexture> target;
        Matrix4 viewProj{1.0f};
        int vx = 0, vy = 0, vw = 0, vh = 0;
        bool clearColor = false, clearDepth = false;
        Color background{0, 0, 0, 1};
        std::vector<Cmd> cmds;
    };

private:
    struct GlTex {
        uint32_t id = 0;
        uint64_t version = 0;
        int w = 0, h = 0;
        int shift = 0;  // kept halved this many times (drawn smaller than its size)
        bool repeat = false;
        bool opaque = false;
    };
    static constexpr int kMaxReduction = 4;
    int ReductionFor(const Cmd& c, float uSpan, float vSpan) const;
    static void Reduce(const std::vector<uint8_t>& px, int w, int h, int shift, std::vector<uint8_t>& out, int& rw, int& rh);
    struct GlTarget { uint32_t fbo = 0, color = 0, depth = 0; int w = 0, h = 0; };

    void BuildCameraPass(Camera& cam, Pass& pass);
    void EmitSprite(Pass& pass, const SpriteRenderer& sr, const Matrix4& m, Cmd base);
    void EmitLine(Pass& pass, const LineRenderer& lr, const Matrix4& m, Cmd base);
    void EmitTextMesh(Pass& pass, const TextMesh& tm, const Matrix4& m, Cmd base);
    void EmitMesh(Pass& pass, const Mesh& mesh, const Matrix4& m, Cmd base);
    void BuildCanvas(Canvas& canvas);
    void BuildNode(GameObject* go, bool clip, Rect clipRect);
    void EmitGraphic(Graphic* g, bool clip, Rect clipRect);
    void EmitText(Text& text, const Matrix4& m, const Rect& r, Color col, Cmd base);
    void EmitImage(Image& img, const Matrix4& m, Rect r, Color col, Cmd base);
    void EmitFilled(const Image& img, const Matrix4& m, Rect r, Rect uv, Color col, Cmd base);
    void EmitSliced(const Sprite& sp, const Matrix4& m, const Rect& r, Color col, const Cmd& base);
    void EmitQuad(Pass& p, const Matrix4& m, Rect local, Rect uv, Color c, Cmd base);
    void ApplyMaterial(Cmd& cmd, const Material* m);
    void DrawPass(const Pass& p, uint32_t fallbackFbo, int fbW, int fbH);
    void BeginPass(const Pass& p, uint32_t fallbackFbo);
    void DrawCmd(const Pass& p, const Cmd& c, uint32_t texture, bool blending);
    int64_t TouchedPixels(const Pass& p, const Cmd& c) const;
    uint32_t TextureId(const Cmd& c, bool ui = false);  // ui: a canvas draw, whose picture may be kept reduced
    static bool Undecodable(const Cmd& c);
    bool TextureOpaque(const Cmd& c) const;  // after TextureId or Stage: every texel has alpha 1
    uint32_t BindTexture(const std::shared_ptr<Texture>& t, int shift = 0);
    // A picture's pixels made ready for the GPU (decoded, reduced, in the
    // GPU's channel order, their opacity known) by the list build, so that
    // the upload at draw time is only the copy: at start-up the list is
    // built while a worker holds the context.
    struct Staged {
        uint64_t version = 0;
        int shift = 0, w = 0, h = 0;
        bool opaque = true;
        uint64_t frame = 0;  // the last list build that asked for it
        std::vector<uint8_t> px;
    };
    std::unordered_map<uint32_t, Staged> _staged;
    void Stage(const std::shared_ptr<Texture>& t, int shift);
    void StageUploads();
    static void Prepare(const Texture2D& t, int shift, Staged& out);
    // The flat opaque colour a canvas draw lays over the whole window, if
    // it is one (a single uniform axis-aligned quad spanning the window).
    bool WindowFlat(const Cmd& c, const std::vector<Vtx>& verts, Color& color) const;
    GlTarget& TargetFor(RenderTexture& rt);
    void EnsureFrameTarget();
    void EnsureFrameDepth();
    void FoldDims();
    void CopyToWindow(int winW, int winH, bool whole);
    void RenderPasses(uint32_t fbo, bool full, bool cameraOnScreen);
    bool _targetStale = false;  // the last frames went straight to the window
    bool _everythingBefore = false;  // the last Draw repainted the whole window
    int _drawnW = 0, _drawnH = 0;    // the size the last Draw was for
    void Upload(const std::vector<Vtx>& v);

    TextRasterizer _text;
    void KeepSpare(const TextRasterizer::Evicted& t);
    static constexpr size_t kSpareTexts = 8;
    std::vector<TextRasterizer::Evicted> _spareText;  // text textures let go, kept for a text of their size
    std::vector<Pass> _passes;
    std::vector<Vtx> _verts;
    Pass* _ui = nullptr;
    int _w = 1, _h = 1;
    uint64_t _frame = 0, _drawCount = 0;
    uint32_t _vao = 0, _vbo = 0, _white = 0, _copyVao = 0, _copyVbo = 0;
    // A shader program, linked on first use, with its uniforms' places.
    struct Program {
        const char* fragment = nullptr;
        uint32_t id = 0;
        bool failed = false;
        int mvp = -1, matColor = -1, dim = -1, hasMask = -1, gray = -1, emissive = -1;
        uint64_t pass = 0;  // the pass whose matrix it holds
    };
    bool Ready(Program& p);
    Program* UseProgramFor(const Cmd& c, bool plain, bool solid, float dim, bool white, const Matrix4& viewProj,
                           Program*& current);
    void VertexLayout();
    // The material program; plain pictures and flat colours with a material
    // colour; and, for a white material, flat colours, tinted pictures and
    // pictures drawn as they are.
    Program _general, _plain, _solid, _color, _texColor, _texture;
    uint64_t _passSerial = 0;
    std::vector<Vtx> _dimmedVerts;  // this Draw's vertices with black dims folded into their colours
    std::vector<char> _vertsDimmed; // per canvas draw: its colours in _dimmedVerts carry its dim
    std::vector<float> _dims;   // per canvas draw: the amount of window-wide black dims folded into it
    std::vector<char> _hidden;  // canvas draws hidden behind later opaque ones (this Draw)
    bool FindHidden(bool staging = false);  // staging: GL-free, opacity from staged pixels
    GlTarget _screen;
    std::unordered_map<uint32_t, GlTex> _textures;
    std::unordered_map<uint32_t, GlTarget> _targets;
    bool _reportedWorldCanvas = false;
    // Damage tracking: only what changed since the last Draw is repainted.
    Rect Damage();
    struct Drawn {
        uint64_t hash = 0, shapeHash = 0;
        Rect bounds;
        std::shared_ptr<const std::vector<uint32_t>> columns;  // a text's, else null
    };
    std::vector<Drawn> _prevUi;
    // A text that changed in place: adds only the columns whose pixels differ.
    bool AddChangedColumns(const Cmd& now, const Drawn& before, Rect& out) const;
    uint64_t _camHash = 0, _prevCamHash = 1;
    bool _fullNext = true;
    bool _scissorDamage = false;
    int _dx = 0, _dy = 0, _dw = 0, _dh = 0;
    int _lastDamage = 0;
    int _lastDrawCalls = 0;
    int64_t _lastTouched = 0;
    std::vector<DrawRecord> _records;
    void Scissor(bool on, int x, int y, int w, int h);
};

}  // namespace engine
