#pragma once
// A picture an author's file names, read as the app reads pictures: through
// the content loader (inside the content folder, links that lead out of it
// refused, a regular file only) and held to the app's limit of pixels by the
// app's own size reader, before anything is decoded.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace kavrin::tools {

struct PictureRead {
    std::vector<uint8_t> bytes;  // the file, when it may be decoded
    std::string problem;         // otherwise why not, as a clause ("it is outside the content folder")
    bool ok() const { return problem.empty(); }
};

// `file` lies in the content folder `contentRoot`; `display` names it in the problem.
PictureRead ReadPicture(const std::filesystem::path& file, const std::filesystem::path& contentRoot, const std::string& display);

// A surface of PNG bytes read by ReadPicture; null when they are no PNG.
cairo_surface_t* PngSurface(const std::vector<uint8_t>& bytes);

// Why `name` cannot name one folder or file under the content folder ("" when
// it can): empty, "." or "..", a separator, or longer than a file name may be.
std::string FolderNameProblem(const std::string& name);

}  // namespace kavrin::tools
