// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the application's icon for the desktop's icon theme into the folder given as its argument:
// tarvo-solitaire.svg and NxN/tarvo-solitaire.png at the theme's usual sizes.
#include <cairo-svg.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "art/window_art.h"
#include "tool_main.h"

namespace {

constexpr const char* NAME = "tarvo-solitaire";
// Each size gets its own NxN folder.
constexpr int SIZES[] = {48, 64, 128, 256};

void saveSvg(const std::filesystem::path& file, double size) {
    // Drawing straight onto an SVG surface keeps the icon as vectors, at a nominal size in px.
    cairo_surface_t* s = cairo_svg_surface_create(file.c_str(), size, size);
    cairo_svg_surface_restrict_to_version(s, CAIRO_SVG_VERSION_1_1);
    cairo_svg_surface_set_document_unit(s, CAIRO_SVG_UNIT_PX);
    cairo_t* cr = cairo_create(s);
    art::drawAppIcon(cr, size);
    cairo_destroy(cr);
    // Finishing flushes the SVG to the file. The status is read afterwards, so write errors show
    // up, and the surface is destroyed before any throw.
    cairo_surface_finish(s);
    const cairo_status_t status = cairo_surface_status(s);
    cairo_surface_destroy(s);
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(file.string() + ": " + cairo_status_to_string(status));
}

}  // namespace

int main(int argc, char** argv) {
    return runGenerator(argc, argv, "gen_icons", [](const std::filesystem::path& out) {
        saveSvg(out / (std::string(NAME) + ".svg"), 256);
        for (int size : SIZES) {
            const std::filesystem::path folder = out / (std::to_string(size) + "x" + std::to_string(size));
            // Creates the size folder before the PNG is written into it.
            std::filesystem::create_directories(folder);
            art::appIcon(size).savePng((folder / (std::string(NAME) + ".png")).string());
        }
    });
}
