#pragma once
// A local file read by URL ("file://" + path), advanced step by step like a
// download so callers can wait for it in a sequence. Reads never leave the
// content folder.
#include <string>

namespace kavrin {

class FileRequest {
public:
    // A `text` request is for a JSON or text file: one above the loader's
    // size limit is refused unread.
    explicit FileRequest(std::string url, bool text = false);
    // Advances the request; the whole file is read in one step.
    void Advance();
    bool isDone() const { return _done; }
    const std::string& url() const { return _url; }
    const std::string& text() const { return _data; }  // the bytes read
    const std::string& error() const { return _error; }  // empty on success

    // "file://" is prefixed to a plain path.
    static std::string ToUrl(const std::string& pathOrUrl);

private:
    std::string _url;
    std::string _data;
    std::string _error;
    bool _done = false;
    bool _text = false;
};

}  // namespace kavrin
