// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Generated pictures as the asset tests read them: decoded PNGs in straight alpha, and a measure of
// how far two of them differ.
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

// A folder of the generated assets (pictures, sounds, icons).
inline std::filesystem::path generatedAsset(const char* folder) {
    const char* dir = std::getenv("TARVO_TEST_ASSET_DIR");
    return std::filesystem::path(dir ? dir : "") / folder;
}

// A decoded picture, in straight (un-premultiplied) RGBA for easy checks.
struct Picture {
    int w = 0, h = 0;
    std::vector<uint32_t> px;  // 0xAARRGGBB, straight alpha
    uint8_t alpha(int x, int y) const { return px[size_t(y) * w + x] >> 24; }
    int channel(int x, int y, int shift) const { return (px[size_t(y) * w + x] >> shift) & 0xFF; }
    int red(int x, int y) const { return channel(x, y, 16); }
    int green(int x, int y) const { return channel(x, y, 8); }
    int blue(int x, int y) const { return channel(x, y, 0); }
    double luminance(int x, int y) const {
        return 0.299 * red(x, y) + 0.587 * green(x, y) + 0.114 * blue(x, y);
    }
    // Mean luminance of the opaque-weighted picture.
    double meanLuminance() const {
        double sum = 0, weight = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double a = alpha(x, y) / 255.0;
                sum += luminance(x, y) * a;
                weight += a;
            }
        return weight > 0 ? sum / weight : 0;
    }
};

// The pixels of a cairo image surface, un-premultiplied.
inline Picture fromSurface(cairo_surface_t* s) {
    Picture p;
    cairo_surface_flush(s);
    p.w = cairo_image_surface_get_width(s);
    p.h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    bool hasAlpha = cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32;
    p.px.resize(size_t(p.w) * p.h);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            uint32_t v = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride)[x];
            uint32_t a = hasAlpha ? v >> 24 : 255;
            auto un = [a](uint32_t c) { return a ? std::min<uint32_t>(255, (c * 255 + a / 2) / a) : 0; };
            p.px[size_t(y) * p.w + x] = a << 24 | un((v >> 16) & 0xFF) << 16 | un((v >> 8) & 0xFF) << 8 | un(v & 0xFF);
        }
    return p;
}

using SurfacePtr = std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)>;

// Loads a PNG; a missing or unreadable file gives an empty picture.
inline Picture loadPng(const std::filesystem::path& file) {
    SurfacePtr s(cairo_image_surface_create_from_png(file.c_str()), cairo_surface_destroy);
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return {};
    return fromSurface(s.get());
}

// Mean absolute difference per channel between two pictures of the same size (alpha included).
inline double difference(const Picture& a, const Picture& b) {
    double sum = 0;
    for (size_t i = 0; i < a.px.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
            sum += std::abs(int((a.px[i] >> shift) & 0xFF) - int((b.px[i] >> shift) & 0xFF));
    return sum / (a.px.size() * 4.0);
}
