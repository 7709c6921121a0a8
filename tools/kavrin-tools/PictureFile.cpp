/*
 * Reads a picture file into memory, turns PNG bytes into a cairo surface and judges whether a name
 * can stand for one folder. ReadPicture resolves the path, loads the file, checks the size it
 * claims and then its format, and stops at the first problem, so its bytes are filled only on
 * success. PngSurface does the decoding and is meant for bytes that have passed those checks.
 */
#include "PictureFile.h"

#include <cairo.h>

#include <cstring>

#include "engine/core/FileLoader.h"
#include "engine/render/ImageSize.h"

namespace fs = std::filesystem;

namespace kavrin::tools {

PictureRead ReadPicture(const fs::path& file, const fs::path& contentRoot, const std::string& display) {
    PictureRead r;
    engine::FileLoader loader(contentRoot.string());
    std::error_code ec;
    const std::string url = fs::absolute(file, ec).lexically_normal().string();
    if (!loader.Resolve(url)) {
        r.problem = "it leads outside the folder " + contentRoot.lexically_normal().string() + ", a symbolic link out of it?";
        return r;
    }
    engine::FileResult read = loader.Load(url);
    if (!read.ok) {
        r.problem = read.reason;
        return r;
    }
    std::vector<uint8_t> bytes(read.data.begin(), read.data.end());
    // The claimed size is judged before decoding, because a small file can claim a picture that
    // takes a great deal of memory.
    if (std::string why = engine::ImageSizeProblem(bytes, display); !why.empty()) {
        // "Refused picture 'x': it claims ..." without its opening.
        const size_t at = why.find("': ");
        r.problem = at == std::string::npos ? why : why.substr(at + 3);
        return r;
    }
    if (!engine::MayDecode(bytes)) {
        r.problem = "it is no PNG or JPEG picture";
        return r;
    }
    r.bytes = std::move(bytes);
    return r;
}

namespace {
struct Reader {
    const std::vector<uint8_t>* bytes;
    size_t at = 0;
};

// Cairo asks for exactly the next length bytes, so a file cut short ends in a read error and not
// in a partial copy.
cairo_status_t ReadChunk(void* closure, unsigned char* data, unsigned int length) {
    auto* r = static_cast<Reader*>(closure);
    if (r->at + length > r->bytes->size()) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, r->bytes->data() + r->at, length);
    r->at += length;
    return CAIRO_STATUS_SUCCESS;
}
}  // namespace

// The caller owns the surface and frees it with cairo_surface_destroy. The reader may live on the
// stack, as cairo has read the whole stream when the call returns.
cairo_surface_t* PngSurface(const std::vector<uint8_t>& bytes) {
    if (engine::FormatOf(bytes) != engine::ImageFormat::Png) return nullptr;
    Reader reader{&bytes};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(ReadChunk, &reader);
    // On failure cairo returns a surface in an error state, not null, so its status has to be
    // asked.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}

std::string FolderNameProblem(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return "it names no folder";
    if (name.find_first_of("/\\") != std::string::npos) return "it holds a separator: a name is one folder, not a path";
    if (name.find('\0') != std::string::npos) return "it holds a NUL character";
    // The length is counted in bytes, so an accented letter in UTF-8 counts as two or more.
    if (name.size() > 255) return "it is " + std::to_string(name.size()) + " bytes long, more than a file name may be (255)";
    return {};
}

}  // namespace kavrin::tools
