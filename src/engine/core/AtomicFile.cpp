/*
 * Replaces files through a neighbouring ".tmp" using plain POSIX calls, and finds unused names for
 * files set aside. Fail builds its message from errno, so nothing may disturb errno between a
 * failed call and Fail. Once the temporary file exists, a failed step removes it again.
 */
#include "AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {

namespace fs = std::filesystem;

namespace {

bool Fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
}

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // write may take only part of the bytes: if 4 of 10 are taken, the next round starts at
        // offset 4.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write of 0 counts as failure, or the loop might never end.
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error) {
    const fs::path target(path);
    fs::path folder = target.parent_path();
    std::error_code ec;
    if (!folder.empty()) fs::create_directories(folder, ec);
    // In the same folder because rename cannot cross file systems.
    const std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(error, "cannot create " + tmp);
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // close may overwrite errno before the message is built.
    const int savedErrno = errno;
    ::close(fd);
    if (!written) {
        errno = savedErrno;
        Fail(error, "cannot write " + tmp);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        Fail(error, "cannot rename " + tmp + " to " + path);
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename lives in the folder: without this a power cut may bring
    // back the old file, or none.
    const std::string dir = folder.empty() ? "." : folder.string();
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failing to open the folder is not reported: the new file is already in place.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

std::string FreeSideName(const std::string& path, const std::string& suffix) {
    std::error_code ec;
    std::string name = path + suffix;
    for (int i = 1; fs::exists(name, ec) && i < 1000; ++i) name = path + suffix + "." + std::to_string(i);
    return name;
}

}  // namespace engine
