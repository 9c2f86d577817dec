// SPDX-License-Identifier: GPL-3.0-or-later
// PNG files through libpng's simplified interface, straight to and from straight-alpha 0xAARRGGBB:
// it takes every colour type, bit depth and transparency and writes our pixel order directly, with
// no intermediate surface to convert. Files stored without compression are copied from their rows
// instead (stored_png.cpp).
#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "platform/bitmap.h"
#include "platform/scale.h"
#include "platform/core/stored_png.h"
#include "platform/error.h"
#include "platform/file_io.h"
#include "platform/translate.h"

namespace plat {

namespace {

// A native-endian 0xAARRGGBB word is B, G, R, A in memory on little-endian machines.
constexpr uint32_t PIXEL_FORMAT = std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;

struct ImageFreer {
    png_image& image;
    ~ImageFreer() { png_image_free(&image); }
};

// Reads the picture that begin_read found the header of.
Bitmap finishRead(png_image& image, const std::string& failed) {
    if (image.width == 0 || image.height == 0 || image.width > detail::PNG_MAX_SIDE ||
        image.height > detail::PNG_MAX_SIDE)
        throw Error(failed + tr("its size is out of range"));
    image.format = PIXEL_FORMAT;
    Bitmap b;
    b.setSizeForOverwrite(int(image.width), int(image.height), 1);
    b.prefault();
    if (!png_image_finish_read(&image, nullptr, b.data(), 0, nullptr)) throw Error(failed + image.message);
    return b;
}

// The picture's file, opened once: read as a descriptor for the stored-row copy, then, for any
// other file, handed to libpng as a stream from its start.
class OpenFile {
public:
    explicit OpenFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~OpenFile() {
        if (stream_)
            std::fclose(stream_);
        else if (fd_ >= 0)
            ::close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    int fd() const { return fd_; }
    // Null when the file cannot be rewound (errno tells why).
    FILE* rewoundStream() {
        if (!stream_ && ::lseek(fd_, 0, SEEK_SET) == 0) stream_ = ::fdopen(fd_, "rb");
        return stream_;
    }

private:
    int fd_;
    FILE* stream_ = nullptr;
};

}  // namespace

namespace detail {

Bitmap decodePngWithLibpng(std::span<const uint8_t> file, const std::string& failed) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    const ImageFreer freer{image};
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) throw Error(failed + image.message);
    return finishRead(image, failed);
}

}  // namespace detail

namespace {
Bitmap decodeFile(const std::string& path);
}  // namespace

std::string scaledPicturePath(const std::string& path, int s) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0) return "";
    return path.substr(0, slash) + "@" + std::to_string(s) + path.substr(slash);
}

Bitmap Bitmap::loadPng(const std::string& path) {
    // The picture drawn for the scale where there is one; else the largest drawn below it (or the
    // 1x one), resampled where it is drawn.
    for (int s = drawScale(); s > 1; --s) {
        const std::string scaled = scaledPicturePath(path, s);
        if (!scaled.empty() && ::access(scaled.c_str(), R_OK) == 0) {
            Bitmap b = decodeFile(scaled);
            b.setScale(s);
            return b;
        }
    }
    return decodeFile(path);
}

namespace {
Bitmap decodeFile(const std::string& path) {
    const std::string failed = withTexts(tr("Cannot load the picture \"%s\": "), {path});
    OpenFile file(path);
    if (file.fd() < 0) throw Error(failed + systemErrorText(errno));
    {
        detail::FilePngInput in(file.fd());
        if (std::optional<Bitmap> stored = detail::decodeStoredPng(in)) return std::move(*stored);
    }
    FILE* stream = file.rewoundStream();
    if (!stream) throw Error(failed + systemErrorText(errno));
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    const ImageFreer freer{image};
    if (!png_image_begin_read_from_stdio(&image, stream)) throw Error(failed + image.message);
    return finishRead(image, failed);
}
}  // namespace

std::vector<Bitmap> Bitmap::loadPngs(const std::vector<std::string>& paths) {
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

// Encoded in memory, then written crash-safely: a crash leaves either the old file or the new one.
bool Bitmap::savePng(const std::string& path) const {
    if (empty()) return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(pixelWidth());
    image.height = png_uint_32(pixelHeight());
    image.format = PIXEL_FORMAT;
    const ImageFreer freer{image};
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, data(), 0, nullptr)) return false;
    std::vector<uint8_t> encoded(size);
    if (!png_image_write_to_memory(&image, encoded.data(), &size, 0, data(), 0, nullptr)) return false;
    return writeFileAtomically(path, encoded.data(), size) == 0;
}

}  // namespace plat
