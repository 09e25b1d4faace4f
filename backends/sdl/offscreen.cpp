#include "backends/sdl/offscreen.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

#include <sys/stat.h>

#include <fmt/format.h>

#include "platform/replaceable_file.h"

namespace orv {

Offscreen::Offscreen(int width, int height, RenderSettings settings)
    : Offscreen(width, height, width, height, std::move(settings)) {}

Offscreen::Offscreen(int width, int height, int logicalWidth, int logicalHeight, RenderSettings settings) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_)
        throw std::runtime_error(fmt::format("Cannot make a {}x{} screen: {}", width, height, SDL_GetError()));
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    if (!sdl_) {
        SDL_FreeSurface(surface_);
        throw std::runtime_error(fmt::format("Cannot draw off screen: {}", SDL_GetError()));
    }
    if (logicalWidth != width || logicalHeight != height) SDL_RenderSetLogicalSize(sdl_, logicalWidth, logicalHeight);
    renderer_ = std::make_unique<SdlRenderer>(sdl_, std::move(settings));
}

Offscreen::~Offscreen() {
    renderer_.reset();  // its textures belong to the SDL renderer
    SDL_DestroyRenderer(sdl_);
    SDL_FreeSurface(surface_);
}

void Offscreen::draw(World& world) {
    renderer_->draw(world);
    // SDL may queue drawing commands; presenting flushes them into the surface that savePng() and
    // pixel() read.
    SDL_RenderPresent(sdl_);
}

namespace {

// An SDL stream that appends whatever is written to it to a byte buffer.
SDL_RWops* bufferStream(std::vector<unsigned char>& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    // The stream only borrows the vector, which must outlive it.
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* self) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::vector<unsigned char>*>(self->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* self, Sint64, int whence) -> Sint64 {
        auto* bytes = static_cast<std::vector<unsigned char>*>(self->hidden.unknown.data1);
        // The position is always the end of the buffer, so a seek reports the current size,
        // ignores the offset, and refuses to seek from the start.
        return whence == RW_SEEK_END || whence == RW_SEEK_CUR ? static_cast<Sint64>(bytes->size()) : -1;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        auto* bytes = static_cast<std::vector<unsigned char>*>(self->hidden.unknown.data1);
        const auto* from = static_cast<const unsigned char*>(data);
        bytes->insert(bytes->end(), from, from + size * count);
        // SDL expects the number of items written, not the number of bytes.
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

// Writes the bytes to a new file beside `file`, then puts it in place: a full disk or a folder that
// cannot be written leaves no empty or cut-off picture under the name, and is reported. Only a new
// name or a regular file is replaced, never a link, a device or anything else.
bool writeWhole(const std::filesystem::path& file, const std::vector<unsigned char>& bytes, std::string& why) {
    if (why = whyNotReplaceable(file); !why.empty()) return false;
    // A name of its own, made here: an existing file or link of that name is never written through.
    std::string temp = file.string() + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    ::fchmod(fd, 0644);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    const int writeError = done == bytes.size() ? 0 : errno;
    const bool synced = writeError == 0 && ::fsync(fd) == 0;
    const int syncError = synced ? 0 : errno;
    const bool closed = ::close(fd) == 0;
    // Asked again: something may have been put under the name while the picture was written.
    if (std::string late = whyNotReplaceable(file); !late.empty()) {
        why = late;
        ::unlink(temp.c_str());
        return false;
    }
    if (writeError != 0 || !synced || !closed || std::rename(temp.c_str(), file.c_str()) != 0) {
        const int e = writeError != 0 ? writeError : (syncError != 0 ? syncError : errno);
        why = std::strerror(e != 0 ? e : EIO);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool Offscreen::savePng(const std::filesystem::path& file, std::string* error) const {
    std::vector<unsigned char> bytes;
    SDL_RWops* stream = bufferStream(bytes);
    std::string why;
    // The 1 makes SDL_image close the stream when it finishes; the bytes stay in the vector.
    if (!stream || IMG_SavePNG_RW(surface_, stream, 1) != 0) why = IMG_GetError();
    else if (bytes.empty()) why = "no picture was made";
    else if (writeWhole(file, bytes, why)) return true;
    if (error) *error = fmt::format("Cannot write the screenshot {}: {}", file.string(), why);
    return false;
}

Color Offscreen::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return Color::clear();
    auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    Uint32 value = reinterpret_cast<const Uint32*>(row)[x];
    Uint8 r, g, b, a;
    SDL_GetRGBA(value, surface_->format, &r, &g, &b, &a);
    return {static_cast<float>(r) / 255, static_cast<float>(g) / 255, static_cast<float>(b) / 255,
            static_cast<float>(a) / 255};
}

int Offscreen::width() const { return surface_->w; }
int Offscreen::height() const { return surface_->h; }

}  // namespace orv
