// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fast way in for PNG files written without compression or row filters, such as the splash,
// which has to be on screen before anything else is ready.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/bitmap.h"

namespace plat::detail {

// Far beyond any picture of the game's; a damaged header cannot ask for gigabytes.
constexpr uint32_t PNG_MAX_SIDE = 16384;

// Where a PNG's bytes come from, in order.
class PngInput {
public:
    virtual ~PngInput() = default;
    // Copies the next n bytes to out; false when fewer are left or reading failed.
    virtual bool read(uint8_t* out, size_t n) = 0;
    // How many bytes there are at most: a header cannot ask for more memory than the file could fill.
    virtual size_t size() const = 0;
};

class MemoryPngInput final : public PngInput {
public:
    explicit MemoryPngInput(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    bool read(uint8_t* out, size_t n) override;
    size_t size() const override { return bytes_.size(); }

private:
    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
};

// An open file read a block at a time: the file is never held whole, so no memory is faulted in
// for it.
class FilePngInput final : public PngInput {
public:
    explicit FilePngInput(int fd);
    bool read(uint8_t* out, size_t n) override;
    size_t size() const override { return size_; }

private:
    int fd_;
    size_t size_ = 0;
    uint8_t buffer_[65536];
    size_t at_ = 0, end_ = 0;
};

// The picture of an 8-bit RGB or RGBA PNG whose zlib stream is all stored blocks and whose rows are
// all unfiltered, copied straight from its rows. Nullopt for any other file, and for one whose
// chunks do not add up or whose CRCs do not match: libpng reads those and reports what is wrong.
std::optional<Bitmap> decodeStoredPng(PngInput& in);

// Any PNG in memory through libpng; throws plat::Error starting with `failed`.
Bitmap decodePngWithLibpng(std::span<const uint8_t> file, const std::string& failed);

}  // namespace plat::detail
