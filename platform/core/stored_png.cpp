// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/stored_png.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

namespace plat::detail {

bool MemoryPngInput::read(uint8_t* out, size_t n) {
    if (n > bytes_.size() - at_) return false;
    std::memcpy(out, bytes_.data() + at_, n);
    at_ += n;
    return true;
}

FilePngInput::FilePngInput(int fd) : fd_(fd) {
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) size_ = size_t(st.st_size);
}

bool FilePngInput::read(uint8_t* out, size_t n) {
    while (n > 0) {
        if (at_ == end_) {
            const ssize_t got = ::read(fd_, buffer_, sizeof buffer_);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;
            at_ = 0;
            end_ = size_t(got);
        }
        const size_t k = std::min(n, end_ - at_);
        std::memcpy(out, buffer_ + at_, k);
        at_ += k;
        out += k;
        n -= k;
    }
    return true;
}

namespace {

constexpr uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t bigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// A PNG's chunks one after the other, each one's CRC kept up as its data is read.
class Chunks {
public:
    explicit Chunks(PngInput& in) : in_(in) {}

    // The next chunk's header; false when there is none or its length is not a PNG's.
    bool next() {
        uint8_t header[8];
        if (!in_.read(header, sizeof header)) return false;
        left_ = bigEndian32(header);
        std::memcpy(type_, header + 4, 4);
        crc_ = crc32(crc32(0, nullptr, 0), type_, 4);
        return left_ <= 0x7FFFFFFF;
    }
    std::string_view type() const { return {reinterpret_cast<const char*>(type_), 4}; }
    bool critical() const { return !(type_[0] & 0x20); }
    size_t left() const { return left_; }

    // Copies the next n bytes of this chunk's data (at most what is left of it).
    bool read(uint8_t* out, size_t n) {
        if (n > left_ || !in_.read(out, n)) return false;
        crc_ = crc32(crc_, out, unsigned(n));
        left_ -= n;
        return true;
    }

    // Reads the rest of this chunk and its CRC: false when reading fails or the CRC does not match.
    bool finish() {
        uint8_t skipped[4096];
        while (left_ > 0)
            if (!read(skipped, std::min(left_, sizeof skipped))) return false;
        uint8_t stored[4];
        return in_.read(stored, sizeof stored) && bigEndian32(stored) == crc_;
    }

private:
    PngInput& in_;
    uint8_t type_[4] = {};
    size_t left_ = 0;
    uLong crc_ = 0;
};

// Ancillary chunks that leave the stored pixels as they are. Any other (gamma, colour profile,
// transparency key...) changes what libpng makes of them, so such a file is libpng's.
bool leavesPixelsAlone(std::string_view type) {
    for (std::string_view harmless : {"tEXt", "zTXt", "iTXt", "tIME", "pHYs"})
        if (type == harmless) return true;
    return false;
}

// Skips the ancillary chunks that change nothing, up to the next other one. A damaged ancillary
// chunk is dropped, as libpng does; a critical one's CRC is checked where it is read.
bool skipHarmlessChunks(Chunks& chunks) {
    while (!chunks.critical()) {
        if (!leavesPixelsAlone(chunks.type())) return false;
        chunks.finish();
        if (!chunks.next()) return false;
    }
    return true;
}

// The zlib stream that the IDAT chunks carry between them, read across the chunks' seams.
class IdatStream {
public:
    explicit IdatStream(Chunks& chunks) : chunks_(chunks) {}
    // Copies the next n bytes to out; false when fewer are left.
    bool read(uint8_t* out, size_t n) {
        while (n > 0) {
            if (chunks_.left() == 0 && !nextIdat()) return false;
            const size_t k = std::min(n, chunks_.left());
            if (!chunks_.read(out, k)) return false;
            out += k;
            n -= k;
        }
        return true;
    }
    // At the end of the last IDAT chunk, intact; the chunk after it has been read.
    bool atEnd() { return chunks_.left() == 0 && chunks_.finish() && chunks_.next() && chunks_.type() != "IDAT"; }

private:
    bool nextIdat() { return chunks_.finish() && chunks_.next() && chunks_.type() == "IDAT"; }
    Chunks& chunks_;
};

// What a zlib stream of stored deflate blocks holds, read across the blocks' seams.
class StoredBlocks {
public:
    explicit StoredBlocks(IdatStream& in) : in_(in) {}
    // Copies the next n bytes of content to out; false when fewer are left, or a block is
    // compressed or malformed.
    bool read(uint8_t* out, size_t n) {
        while (n > 0) {
            if (left_ == 0 && !nextBlock()) return false;
            const size_t k = std::min(n, left_);
            if (!in_.read(out, k)) return false;
            out += k;
            n -= k;
            left_ -= k;
        }
        return true;
    }
    // Past the last block, with only empty blocks skipped on the way.
    bool atEnd() {
        while (left_ == 0 && !final_)
            if (!nextBlock()) return false;
        return left_ == 0;
    }

private:
    // A block's three header bits, padding to the byte, LEN and its complement. The blocks before
    // were stored too, so it starts on a byte.
    bool nextBlock() {
        uint8_t header[5];
        if (final_ || !in_.read(header, sizeof header)) return false;
        final_ = header[0] & 1;
        if ((header[0] >> 1 & 3) != 0) return false;  // compressed: libpng's
        left_ = size_t(header[1] | header[2] << 8);
        return size_t(header[3] | header[4] << 8) == (~left_ & 0xFFFF);
    }

    IdatStream& in_;
    size_t left_ = 0;
    bool final_ = false;
};

}  // namespace

std::optional<Bitmap> decodeStoredPng(PngInput& in) {
    uint8_t signature[sizeof SIGNATURE];
    if (!in.read(signature, sizeof signature) || !std::equal(SIGNATURE, SIGNATURE + sizeof SIGNATURE, signature))
        return std::nullopt;
    Chunks chunks(in);
    uint8_t ihdr[13];
    if (!chunks.next() || chunks.type() != "IHDR" || chunks.left() != sizeof ihdr || !chunks.read(ihdr, sizeof ihdr) ||
        !chunks.finish())
        return std::nullopt;
    const uint32_t width = bigEndian32(ihdr), height = bigEndian32(ihdr + 4);
    const uint8_t depth = ihdr[8], colourType = ihdr[9];
    const bool plain = ihdr[10] == 0 && ihdr[11] == 0 && ihdr[12] == 0;  // deflate, base filters, not interlaced
    if (depth != 8 || (colourType != 2 && colourType != 6) || !plain) return std::nullopt;
    if (width == 0 || height == 0 || width > PNG_MAX_SIDE || height > PNG_MAX_SIDE) return std::nullopt;
    const int channels = colourType == 2 ? 3 : 4;
    std::vector<uint8_t> row(1 + size_t(width) * size_t(channels));  // a filter byte, then the pixels
    // Stored rows take at least their own size in the file.
    if (row.size() * height > in.size()) return std::nullopt;

    if (!chunks.next() || !skipHarmlessChunks(chunks) || chunks.type() != "IDAT") return std::nullopt;
    IdatStream idat(chunks);
    // The zlib header: deflate with a window of at most 32 KB, no preset dictionary.
    uint8_t header[2];
    if (!idat.read(header, sizeof header)) return std::nullopt;
    if ((header[0] & 0x0F) != 8 || header[0] >> 4 > 7 || (header[0] << 8 | header[1]) % 31 != 0 || header[1] & 0x20)
        return std::nullopt;
    // Row by row through a small buffer straight into the picture.
    StoredBlocks content(idat);
    Bitmap picture;
    picture.setSizeForOverwrite(int(width), int(height), 1);
    for (uint32_t y = 0; y < height; ++y) {
        if (!content.read(row.data(), row.size()) || row[0] != 0) return std::nullopt;  // short, or filtered
        // Stored, as its first row shows (a compressed file is libpng's): all of it is about to be written.
        if (y == 0) picture.prefault();
        const uint8_t* s = row.data() + 1;
        uint32_t* d = picture.row(int(y));
        if (channels == 3)
            for (uint32_t x = 0; x < width; ++x, s += 3) d[x] = argb(0xFF, s[0], s[1], s[2]);
        else
            for (uint32_t x = 0; x < width; ++x, s += 4) d[x] = argb(s[3], s[0], s[1], s[2]);
    }
    // The stream's Adler-32 follows. It is not checked: the chunks' CRCs cover the same bytes, and
    // computing it would cost as much again as the copy.
    uint8_t adler[4];
    if (!content.atEnd() || !idat.read(adler, sizeof adler) || !idat.atEnd()) return std::nullopt;
    if (!skipHarmlessChunks(chunks) || chunks.type() != "IEND" || !chunks.finish()) return std::nullopt;
    return picture;
}

}  // namespace plat::detail
