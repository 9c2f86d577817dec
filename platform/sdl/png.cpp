// PNG files through SDL2_image, converted to and from straight-alpha 0xAARRGGBB.
#include <SDL.h>
#include <SDL_image.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

#include "platform/bitmap.h"
#include "platform/error.h"
#include "platform/file_io.h"
#include "platform/sdl/bitmap_surface.h"

namespace plat {

namespace {

void initImage() {
    static const bool done = [] {
        IMG_Init(IMG_INIT_PNG);
        return true;
    }();
    (void)done;
}

}  // namespace

Bitmap bitmapFromSurface(SDL_Surface* surface, const std::string& what) {
    // ARGB8888 is a native-endian 32-bit 0xAARRGGBB; SDL turns palettes and colour keys into alpha.
    SurfacePtr converted(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!converted) throw Error(what + ": " + SDL_GetError());
    SDL_Surface* s = converted.get();
    Bitmap b(s->w, s->h);
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    for (int y = 0; y < b.height(); ++y)
        std::memcpy(b.row(y), static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch),
                    size_t(b.width()) * sizeof(uint32_t));
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return b;
}

Bitmap Bitmap::loadPng(const std::string& path) {
    initImage();
    SurfacePtr loaded(IMG_Load(path.c_str()));
    if (!loaded) throw Error("Cannot load the picture \"" + path + "\": " + IMG_GetError());
    return bitmapFromSurface(loaded.get(), "Cannot read the picture \"" + path + "\"");
}

std::vector<Bitmap> Bitmap::loadPngs(const std::vector<std::string>& paths) {
    initImage();
    std::vector<Bitmap> out(paths.size());
    std::vector<std::exception_ptr> errors(paths.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < paths.size(); i = next++) {
            try {
                out[i] = loadPng(paths[i]);
            } catch (...) {
                errors[i] = std::current_exception();
            }
        }
    };
    const unsigned helpers = std::min<unsigned>(std::max(1u, std::thread::hardware_concurrency()), 8) - 1;
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < helpers; ++t) threads.emplace_back(work);
    work();
    for (auto& t : threads) t.join();
    for (auto& e : errors)
        if (e) std::rethrow_exception(e);
    return out;
}

namespace {

// An SDL stream that appends what is written to a byte vector, so the encoded picture can go
// through the one crash-safe file writer.
size_t appendToVector(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* out = static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size * count);
    return count;
}

int closeVectorStream(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

// Encoded in memory, then written crash-safely: a crash leaves either the old file or the new one.
bool Bitmap::savePng(const std::string& path) const {
    if (empty()) return false;
    initImage();
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(data()), w_, h_, 32, w_ * 4,
                                                     SDL_PIXELFORMAT_ARGB8888));
    if (!s) return false;
    std::vector<uint8_t> encoded;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return false;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->write = appendToVector;
    rw->close = closeVectorStream;
    rw->hidden.unknown.data1 = &encoded;
    const bool ok = IMG_SavePNG_RW(s.get(), rw, 1) == 0;
    return ok && writeFileAtomically(path, encoded.data(), encoded.size()) == 0;
}

}  // namespace plat
