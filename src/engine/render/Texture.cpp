/*
 * Loads pictures, keeps their pixels on the CPU and hands them out as late as possible. LoadImage
 * checks the headers, then either keeps a whole file's bytes with the decoding pending or decodes
 * them at once. Readers pass through EnsurePixels, which does the pending decode or repeats one
 * after ReleasePixels. Writers pass through Own, which also drops the file bytes, since these no
 * longer match the pixels. Render targets hold just a size here, and their pixels come back
 * through ReadPixels.
 */
#include "engine/render/Texture.h"

#include <filesystem>
#include <iterator>
#include <map>
#include <new>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/DecodeAhead.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/ImageSize.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {
uint32_t NextUid() {
    static uint32_t n = 0;
    return ++n;
}
// Weak pointers, so the cache shares a picture while somebody uses it but does not keep it alive.
std::map<std::string, std::weak_ptr<Texture2D>>& cache() {
    static std::map<std::string, std::weak_ptr<Texture2D>> c;
    return c;
}
// Adding 0.5 rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128, and values outside 0..1 are
// clamped first.
uint8_t ToByte(float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); }

// Files whose bytes did not decode when first drawn, by name, with a
// fingerprint of those bytes: loaded again unchanged, such a file is refused
// at once, as a missing one is, rather than shown and found broken again.
std::map<std::string, uint64_t>& Undecodables() {
    static std::map<std::string, uint64_t> files;
    return files;
}

uint64_t Fingerprint(const std::vector<uint8_t>& bytes) {
    uint64_t h = 1469598103934665603ull;  // 64-bit FNV-1a
    for (uint8_t c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

// Compares content as well as name, so a file replaced by a good one under the same name is tried
// again. Pictures without a name are neither recorded nor matched, as they would all share one
// entry.
bool KnownUndecodable(const std::vector<uint8_t>& bytes, const std::string& source) {
    if (source.empty()) return false;
    auto it = Undecodables().find(source);
    return it != Undecodables().end() && it->second == Fingerprint(bytes);
}

// Memory running out while a picture decodes makes a picture that does not
// decode, not the end of the app.
bool Decode(const std::vector<uint8_t>& bytes, DecodedImage& img) {
    try {
        return ImageCodec::current().Decode(bytes, img);
    } catch (const std::bad_alloc&) {
        // Drops whatever the codec had filled in before memory ran out.
        img = {};
        return false;
    }
}
}  // namespace

Texture::Texture() : _uid(NextUid()) {}
Texture::~Texture() {
    if (GraphicsDevice* d = GraphicsDevice::current()) d->ForgetTexture(*this);
}

Texture2D::Texture2D(int w, int h) { Resize(w, h); }

std::vector<uint8_t>& Texture2D::pixels() {
    Own();
    return _pixels;
}

const std::vector<uint8_t>& Texture2D::pixels() const {
    EnsurePixels();
    return _pixels;
}

// Needs both the file bytes and the pixels: without the bytes nothing could bring the pixels back,
// and a picture still pending has none to drop.
bool Texture2D::ReleasePixels() {
    if (_encoded.empty() || _pixels.empty()) return false;
    _pixels.clear();
    _pixels.shrink_to_fit();
    _released = true;
    return true;
}

// Released pixels count as present, because they can be decoded again from the file bytes.
bool Texture2D::hasPixels() const {
    DecodePending();
    return !_pixels.empty() || _released;
}

void Texture2D::DecodePending() const {
    if (!_pending) return;
    // Cleared before decoding, so a failure is not tried and logged again at each later access.
    _pending = false;
    DecodedImage img;
    const bool decoded = DecodeAhead::Take(_encoded, img) || Decode(_encoded, img);
    // A decoded size other than the header's counts as damage, since width() and height() have
    // already been reporting the header's size.
    if (decoded && img.width == _width && img.height == _height) {
        // A codec that reads sizes only gives no pixels: the picture draws white.
        if (img.rgba.size() == static_cast<size_t>(_width) * _height * 4) _pixels = std::move(img.rgba);
        return;
    }
    // Damaged inside though whole on the outside: said once, then it is a
    // picture that draws nothing, its owner falls back as for a missing one,
    // and the bytes are of no more use.
    Log::Warning("Cannot decode picture " + (_source.empty() ? name : _source));
    // Must come before _encoded is cleared below, as the fingerprint is taken from those bytes.
    if (!_source.empty()) Undecodables()[_source] = Fingerprint(_encoded);
    _undecodable = true;
    _pixels.clear();
    _encoded.clear();
    _encoded.shrink_to_fit();
    // Posted rather than called, so the owner's code does not run in the middle of whatever asked
    // for the pixels.
    if (_onUndecodable) Engine::Get().Post(std::move(_onUndecodable));
    _onUndecodable = nullptr;
}

// Holds one fallback, a later call replacing the earlier. LoadImage and Resize discard it, so it
// has to be set after loading.
void Texture2D::OnUndecodable(std::function<void()> fallback) {
    if (_undecodable) {
        Engine::Get().Post(std::move(fallback));
        return;
    }
    _onUndecodable = std::move(fallback);
}

void Texture2D::EnsurePixels() const {
    DecodePending();
    if (!_released) return;
    // Cleared before the attempt, so a failed decode is not repeated on each read.
    _released = false;
    DecodedImage img;
    if (Decode(_encoded, img) && img.width == _width && img.height == _height &&
        img.rgba.size() == static_cast<size_t>(_width) * _height * 4) {
        _pixels = std::move(img.rgba);
        return;
    }
    // The same bytes decoded once; if the codec now fails, the picture reads
    // as missing (white) rather than as a wrong size.
    Log::Warning("Cannot decode picture " + name + " again");
    _pixels.clear();
}

void Texture2D::Own() {
    // The pixels must be decoded before the bytes go; the other way round, a pending or released
    // picture would lose its content.
    EnsurePixels();
    _encoded.clear();
    _encoded.shrink_to_fit();
}

// Forgets everything tied to an earlier file, so no pending decode can later overwrite the new
// blank pixels. Negative sizes become 0.
void Texture2D::Resize(int w, int h) {
    _released = false;
    _pending = false;
    _undecodable = false;
    _onUndecodable = nullptr;
    _encoded.clear();
    _encoded.shrink_to_fit();
    _width = std::max(0, w);
    _height = std::max(0, h);
    _pixels.assign(static_cast<size_t>(_width) * _height * 4, 0);
    Touch();
}

Color Texture2D::GetPixel(int x, int y) const {
    EnsurePixels();
    if (_pixels.empty() || _width <= 0 || _height <= 0) return Colors::white;
    // At width 100, x = 150 reads column 99.
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    const uint8_t* p = &_pixels[(static_cast<size_t>(y) * _width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// Points outside the picture are ignored, not clamped as in GetPixel. The version stays the same
// until Apply, so many pixels can be set for one upload.
void Texture2D::SetPixel(int x, int y, Color c) {
    Own();
    if (x < 0 || y < 0 || x >= _width || y >= _height || _pixels.empty()) return;
    uint8_t* p = &_pixels[(static_cast<size_t>(y) * _width + x) * 4];
    p[0] = ToByte(c.r); p[1] = ToByte(c.g); p[2] = ToByte(c.b); p[3] = ToByte(c.a);
}

bool Texture2D::LoadImage(const std::vector<uint8_t>& bytes, const std::string& source) {
    return LoadImage(std::vector<uint8_t>(bytes), source);
}

// Every refusal returns before a member is changed, so a failed load leaves the previous picture
// intact.
bool Texture2D::LoadImage(std::vector<uint8_t>&& bytes, const std::string& source) {
    if (std::string problem = ImageSizeProblem(bytes, source); !problem.empty()) {
        Log::Warning(problem);
        return false;
    }
    if (KnownUndecodable(bytes, source)) return false;
    if (LooksWholePngOrJpeg(bytes)) {
        const ImageSize size = *ReadImageSize(bytes);
        // The limit checked above keeps each side at 8192 or less, so the narrowing to int loses
        // nothing.
        _width = static_cast<int>(size.width);
        _height = static_cast<int>(size.height);
        _pixels.clear();
        _pixels.shrink_to_fit();
        _pending = true;
    } else {
        DecodedImage img;
        if (!Decode(bytes, img) || img.width <= 0 || img.height <= 0) return false;
        _width = img.width;
        _height = img.height;
        _pixels = std::move(img.rgba);
        _pending = false;
    }
    _released = false;
    _undecodable = false;
    _onUndecodable = nullptr;
    // Moved last, because both branches above still read the bytes.
    _encoded = std::move(bytes);
    _source = source;
    Touch();
    return true;
}

std::shared_ptr<Texture2D> Texture2D::FromFile(const std::string& file) {
    auto& c = cache();
    // A dead or new entry locks to null and falls through to loading; the entry is filled in once
    // that succeeds.
    if (auto hit = c[file].lock()) return hit;
    std::optional<std::vector<uint8_t>> bytes = ReadPictureFile(file);
    if (!bytes) {
        Log::Warning("Cannot read picture " + file);
        return nullptr;
    }
    auto t = std::make_shared<Texture2D>();
    if (!t->LoadImage(std::move(*bytes), file)) {
        Log::Warning("Cannot decode picture " + file);
        return nullptr;
    }
    t->name = std::filesystem::path(file).stem().string();
    c[file] = t;
    return t;
}

std::shared_ptr<Texture2D> Texture2D::Load(const std::string& path) {
    auto file = Resources::FindFile(path, {"png", "jpg", "jpeg"});
    if (!file) {
        Log::Warning("Picture not found: " + path);
        return nullptr;
    }
    return FromFile(*file);
}

void Texture2D::ReadPixels(Rect src, int destX, int destY) {
    int w = static_cast<int>(src.width), h = static_cast<int>(src.height);
    // Sizes are truncated to whole pixels first, so a width of 0.9 copies nothing and leaves the
    // file bytes in place.
    if (w <= 0 || h <= 0) return;
    Own();
    // A picture whose codec gave no pixels gets a transparent buffer here, so the copy below has
    // somewhere to write.
    if (_pixels.size() != static_cast<size_t>(_width) * _height * 4) _pixels.assign(static_cast<size_t>(_width) * _height * 4, 0);
    std::vector<uint8_t> rgba;
    GraphicsDevice* d = GraphicsDevice::current();
    if (!d || !d->ReadPixels(RenderTexture::active, static_cast<int>(src.x), static_cast<int>(src.y), w, h, rgba))
        rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    // Clips to this texture pixel by pixel: with destX = -2 and w = 5, source columns 2 to 4 land
    // in columns 0 to 2.
    for (int y = 0; y < h; ++y) {
        int ty = destY + y;
        if (ty < 0 || ty >= _height) continue;
        for (int x = 0; x < w; ++x) {
            int tx = destX + x;
            if (tx < 0 || tx >= _width) continue;
            std::copy_n(&rgba[(static_cast<size_t>(y) * w + x) * 4], 4, &_pixels[(static_cast<size_t>(ty) * _width + tx) * 4]);
        }
    }
    Touch();
}

std::vector<uint8_t> Texture2D::EncodeToJPG(int quality) const {
    if (_width <= 0 || _height <= 0) return {};
    EnsurePixels();
    // Without pixels the picture draws white, so it is encoded as white too.
    if (_pixels.empty()) {
        std::vector<uint8_t> white(static_cast<size_t>(_width) * _height * 4, 255);
        return ImageCodec::current().EncodeJPG(_width, _height, white, quality);
    }
    return ImageCodec::current().EncodeJPG(_width, _height, _pixels, quality);
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    if (_width <= 0 || _height <= 0) return {};
    EnsurePixels();
    if (_pixels.empty()) {
        std::vector<uint8_t> white(static_cast<size_t>(_width) * _height * 4, 255);
        return ImageCodec::current().EncodePNG(_width, _height, white);
    }
    return ImageCodec::current().EncodePNG(_width, _height, _pixels);
}

RenderTexture* RenderTexture::active = nullptr;

// At least 1 x 1, so a target has no empty size even when asked for 0.
RenderTexture::RenderTexture(int w, int h, int d) : depth(d) {
    _width = std::max(1, w);
    _height = std::max(1, h);
}

RenderTexture::~RenderTexture() {
    // Otherwise ReadPixels would go on using a pointer to a destroyed target. The base destructor
    // then tells the device to forget the texture.
    if (active == this) active = nullptr;
}

void RenderTexture::Release() {
    _created = false;
    if (GraphicsDevice* d = GraphicsDevice::current()) d->ForgetTexture(*this);
}

void RenderTexture::SetSize(int w, int h) {
    _width = std::max(1, w);
    _height = std::max(1, h);
    Touch();
}

}  // namespace engine
