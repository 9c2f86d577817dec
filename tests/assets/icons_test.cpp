// SPDX-License-Identifier: GPL-3.0-or-later
// The application's icon: one drawing at every size of the icon theme, as a scalable SVG of plain
// paths, and the window's own icon the same picture.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "picture.h"

namespace {

constexpr int SIZES[] = {48, 64, 128, 256};

std::filesystem::path iconFile(int size) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    return generatedAsset("icons") / folder / "tarvo-solitaire.png";
}

// The picture redrawn at size x size with cairo's smooth downscaling.
Picture scaled(const std::filesystem::path& file, int size) {
    SurfacePtr src(cairo_image_surface_create_from_png(file.c_str()), cairo_surface_destroy);
    if (cairo_surface_status(src.get()) != CAIRO_STATUS_SUCCESS) return {};
    SurfacePtr out(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size), cairo_surface_destroy);
    cairo_t* cr = cairo_create(out.get());
    const double k = double(size) / cairo_image_surface_get_width(src.get());
    cairo_scale(cr, k, k);
    cairo_set_source_surface(cr, src.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    return fromSurface(out.get());
}

TEST(Icons, EverySizeIsTheSameFanOfCardsWithClearCorners) {
    for (int size : SIZES) {
        SCOPED_TRACE("size " + std::to_string(size));
        Picture p = loadPng(iconFile(size));
        ASSERT_EQ(p.w, size) << "missing, unreadable or of another size";
        ASSERT_EQ(p.h, size);
        int opaque = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) opaque += p.alpha(x, y) == 255;
        // A real picture with transparency around it, not an empty or filled square.
        EXPECT_GT(opaque, size * size / 4);
        EXPECT_LT(opaque, size * size * 9 / 10);
        for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
            EXPECT_EQ(p.alpha(x, y), 0);
        // The same drawing as the largest one, not merely something of the right size (the small
        // sizes differ by their one-pixel card borders; a mirrored fan differs by about 20).
        if (size != 256) {
            EXPECT_LT(difference(p, scaled(iconFile(256), size)), 12.0);
        }
    }
}

TEST(Icons, WindowIconIsTheThemeIcon) {
    Picture window = loadPng(generatedAsset("pictures") / "icon.png");
    Picture theme = loadPng(iconFile(64));
    ASSERT_EQ(window.w, 64);
    EXPECT_EQ(window.px, theme.px);
}

// Rendered by a separate SVG renderer, the scalable icon shows what the PNGs show, and it is made
// of paths only (an embedded bitmap would blur when the desktop scales it).
TEST(Icons, ScalableIconDrawsTheSamePictureInPlainPaths) {
    const std::filesystem::path svg = generatedAsset("icons") / "tarvo-solitaire.svg";
    std::ifstream in(svg);
    ASSERT_TRUE(in) << svg;
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str().find("<image"), std::string::npos);
    const std::filesystem::path rendered =
        std::filesystem::temp_directory_path() / ("tarvo-icon-" + std::to_string(getpid()) + ".png");
    const std::string command =
        "rsvg-convert -w 256 -h 256 -o '" + rendered.string() + "' '" + svg.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    Picture fromSvg = loadPng(rendered);
    std::filesystem::remove(rendered);
    Picture png = loadPng(iconFile(256));
    ASSERT_EQ(fromSvg.w, 256);
    EXPECT_LT(difference(fromSvg, png), 2.0);
}

}  // namespace
