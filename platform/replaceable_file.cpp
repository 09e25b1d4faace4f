/*
 * Judges by the kind of entry under a name whether it may be written over, and returns the reason
 * when it may not.
 */
#include "platform/replaceable_file.h"

#include <sys/stat.h>
#include <cerrno>
#include <cstring>

#include <fmt/format.h>

namespace orv {

std::string whyNotReplaceable(const std::filesystem::path& file) {
    struct stat st {};
    // lstat: a symbolic link is judged itself, not the file it points to.
    if (::lstat(file.c_str(), &st) != 0) {
        // A name that does not exist yet is free to use; any other error, such as a folder that
        // may not be searched, is itself the reason.
        if (errno == ENOENT) return {};
        return std::strerror(errno);
    }
    const char* kind = nullptr;
    if (S_ISREG(st.st_mode)) return {};
    if (S_ISLNK(st.st_mode)) kind = "a symbolic link";
    else if (S_ISDIR(st.st_mode)) kind = "a folder";
    else if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) kind = "a device";
    else if (S_ISFIFO(st.st_mode)) kind = "a pipe";
    else if (S_ISSOCK(st.st_mode)) kind = "a socket";
    else kind = "not a regular file";
    return fmt::format("it is {}; only a new file or a regular file is written over", kind);
}

}  // namespace orv
