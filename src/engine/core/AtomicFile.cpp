/*
 * Replaces a file by writing a temporary neighbour, syncing it and renaming it over the target,
 * and picks numbered names for copies set aside. System call failures travel through errno, which
 * Fail turns into text, so nothing may disturb errno between the failing call and Fail.
 * FreeSideName only deletes old copies and returns a name; creating the new copy is up to the
 * caller.
 */
#include "AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

namespace {

bool Fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
}

// write may take only part of the bytes or be interrupted by a signal, so it loops until all are
// handed over. Empty input succeeds without a write, leaving an empty file.
bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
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
    // The error is not examined here: if the folder is still missing, the open below fails and
    // reports it.
    if (!folder.empty()) fs::create_directories(folder, ec);
    const std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(error, "cannot create " + tmp);
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // close may overwrite errno, which must still describe the failed write or sync.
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
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

std::string FreeSideName(const std::string& path, const std::string& suffix, int keep) {
    std::error_code ec;
    const fs::path base(path + suffix);
    const fs::path folder = base.parent_path().empty() ? fs::path(".") : base.parent_path();
    const std::string stem = base.filename().string();
    // The copies there now, by number (the plain name is number 0).
    std::vector<long> taken;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name == stem) {
            taken.push_back(0);
        } else if (name.size() > stem.size() + 1 && name.compare(0, stem.size() + 1, stem + ".") == 0) {
            const std::string digits = name.substr(stem.size() + 1);
            // Nine digits fit even a 32-bit long. Names with a leading zero are left alone: ".01"
            // would read as 1, and the removal below would then aim at ".1".
            if (digits.size() <= 9 && digits.find_first_not_of("0123456789") == std::string::npos && digits[0] != '0')
                taken.push_back(std::stol(digits));
        }
    }
    std::sort(taken.begin(), taken.end());
    const size_t room = keep > 1 ? static_cast<size_t>(keep - 1) : 0;
    // Removes the lowest numbers but leaves the list itself intact, so the highest is still known
    // below. With keep 3 and copies 0, 1 and 2, room is 2: copy 0 goes and the new name ends in
    // ".3".
    for (size_t i = 0; taken.size() > room + i; ++i) {
        const long n = taken[i];
        fs::remove(n == 0 ? base : fs::path(base.string() + "." + std::to_string(n)), ec);
    }
    if (taken.empty()) return base.string();
    return base.string() + "." + std::to_string(taken.back() + 1);
}

}  // namespace engine
