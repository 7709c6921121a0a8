#include "frontend/FileRequest.h"

#include <utility>

#include "content/AdventureFolders.h"
#include "engine/core/Engine.h"
#include "engine/core/FileLoader.h"

namespace kavrin {

FileRequest::FileRequest(std::string url, bool text) : _url(ToUrl(url)), _text(text) {}

std::string FileRequest::ToUrl(const std::string& pathOrUrl) {
    if (pathOrUrl.find("://") != std::string::npos) return pathOrUrl;
    return "file://" + pathOrUrl;
}

void FileRequest::Advance() {
    if (_done) return;
    // The loader is rooted at the content folder: a URL that points elsewhere
    // (an absolute path outside it, "..") is refused with an error text.
    // (An installed adventure's own content folder for its files.)
    engine::FileLoader loader(AdventureFolders::RootHolding(_url));
    // The request only reports; callers decide what goes to the log.
    if (!loader.Exists(_url)) {
        _error = loader.Resolve(_url) ? "Cannot read '" + _url + "': no such file"
                                      : "Refused to read '" + _url + "': it is outside the content folder";
        _done = true;
        return;
    }
    engine::FileResult r = _text ? loader.LoadText(_url) : loader.Load(_url);
    if (r.ok)
        _data = std::move(r.data);
    else
        _error = r.error.empty() ? "cannot read " + _url : r.error;
    _done = true;
}

}  // namespace kavrin
