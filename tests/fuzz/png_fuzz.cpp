// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures: any bytes are either copied from stored rows or left to libpng, never a crash, and a
// copied picture is what libpng makes of the same bytes whenever libpng reads them. Each input is
// tried as it is and with its chunks' CRCs made right, so that changes get past the CRC checks to
// the chunks, blocks and rows behind them.
#include <zlib.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/core/stored_png.h"
#include "platform/error.h"

namespace {

void check(std::span<const uint8_t> bytes) {
    plat::detail::MemoryPngInput in(bytes);
    const std::optional<plat::Bitmap> copied = plat::detail::decodeStoredPng(in);
    if (!copied) return;
    try {
        if (!(plat::detail::decodePngWithLibpng(bytes, "") == *copied)) std::abort();
    } catch (const plat::Error&) {
        // libpng also checks the zlib stream's own checksum, which the copy leaves to the CRCs.
    }
}

std::vector<uint8_t> withRightCrcs(const uint8_t* data, size_t size) {
    std::vector<uint8_t> out(data, data + size);
    for (size_t at = 8; at + 12 <= out.size();) {
        const size_t length = size_t(out[at]) << 24 | size_t(out[at + 1]) << 16 | size_t(out[at + 2]) << 8 | out[at + 3];
        if (length > out.size() - at - 12) break;
        const uLong crc = crc32(0, out.data() + at + 4, unsigned(length + 4));
        for (int i = 0; i < 4; ++i) out[at + 8 + length + size_t(i)] = uint8_t(crc >> (24 - 8 * i));
        at += 12 + length;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    check({data, size});
    check(withRightCrcs(data, size));
    return 0;
}
