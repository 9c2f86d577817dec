// SPDX-License-Identifier: GPL-3.0-or-later
// Lays every generated picture out on one sheet, each labelled, at 1:1, for reviewing the art:
// contact_sheet ASSET_FOLDER OUTPUT.png
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "art/canvas.h"
#include "art/catalogue.h"

namespace {

// The sheet width is fixed and its height is measured; margin, gap and label strip are in pixels.
constexpr int SHEET_W = 1780, MARGIN = 24, GAP = 12, LABEL_H = 18;

struct Item {
    cairo_surface_t* picture;
    std::string label;
    bool onBar = false;  // shown over the title bar's colour, as the game shows it
};

struct Section {
    std::string title;
    std::vector<Item> items;
};

// On failure cairo returns an error surface, which still has to be destroyed before the throw
// naming the file.
cairo_surface_t* load(const std::filesystem::path& file) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(file.string().c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        throw std::runtime_error("cannot read " + file.string());
    }
    return s;
}

// Places the sections row by row; with draw false it only measures the height.
int layout(cairo_t* cr, const std::vector<Section>& sections, bool draw) {
    const art::Font labelFont{"DejaVu Sans", false, 11};
    const art::Font titleFont{"DejaVu Sans", true, 16};
    int y = MARGIN;
    for (const Section& s : sections) {
        if (draw) {
            // The title baseline sits 16 px down, and 28 px is reserved for the title line.
            art::textPathBaseline(cr, titleFont, s.title, MARGIN, y + 16);
            cairo_set_source_rgb(cr, 0.08, 0.08, 0.1);
            cairo_fill(cr);
        }
        y += 28;
        int x = MARGIN, rowH = 0;
        for (const Item& it : s.items) {
            int w = cairo_image_surface_get_width(it.picture), h = cairo_image_surface_get_height(it.picture);
            // Wraps when the next picture would cross the right margin. The first picture of a row
            // is placed even if it is too wide, so the loop cannot stall.
            if (x > MARGIN && x + w > SHEET_W - MARGIN) {
                x = MARGIN;
                // The row height is its tallest picture, plus the label strip and the gap.
                y += rowH + LABEL_H + GAP;
                rowH = 0;
            }
            if (draw) {
                if (it.onBar) {
                    // Pictures marked onBar get a dark frame that reaches 4 px past each edge.
                    cairo_rectangle(cr, x - 4, y - 4, w + 8, h + 8);
                    cairo_set_source_rgb(cr, 0.14, 0.15, 0.17);
                    cairo_fill(cr);
                }
                cairo_set_source_surface(cr, it.picture, x, y);
                cairo_paint(cr);
                art::textPathBaseline(cr, labelFont, it.label, x, y + h + 13);
                cairo_set_source_rgb(cr, 0.1, 0.1, 0.12);
                cairo_fill(cr);
            }
            // The column advance is the wider of the picture and its label, so long labels do not
            // overlap the next item.
            x += std::max(w, int(art::measure(cr, labelFont, it.label).x_advance)) + GAP;
            rowH = std::max(rowH, h);
        }
        y += rowH + LABEL_H + GAP + 10;
    }
    // The measuring and drawing passes take the same steps, so the measured height matches what
    // gets drawn.
    return y + MARGIN;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ASSET_FOLDER OUTPUT.png\n", argv[0]);
        return 2;
    }
    // Every surface goes into loaded as it is read, so both the success path and the catch destroy
    // all of them, including those read before a failure.
    std::vector<cairo_surface_t*> loaded;
    try {
        const std::filesystem::path pictures = std::filesystem::path(argv[1]) / "pictures";
        auto picture = [&](const std::string& file, const std::string& label, bool onBar = false) {
            loaded.push_back(load(pictures / file));
            return Item{loaded.back(), label, onBar};
        };
        auto numbered = [&](int n) { return picture(art::pictureFile(n), std::to_string(n)); };
        auto range = [&](int from, int to) {
            std::vector<Item> items;
            for (int n = from; n <= to; ++n) items.push_back(numbered(n));
            return items;
        };

        std::vector<Section> sections;
        sections.push_back({"0  table felt", {numbered(0)}});
        const char* decks[3] = {"Deck One", "Deck Two (default)", "Deck Three"};
        const int first[3] = {11, 86, 138};
        // Each deck covers 52 pictures; Deck One is 11 to 62.
        for (int d = 0; d < 3; ++d)
            sections.push_back({std::to_string(first[d]) + "-" + std::to_string(first[d] + 51) + "  " + decks[d],
                                range(first[d], first[d] + 51)});
        std::vector<Item> backs = range(1, 8);
        for (Item& it : range(78, 85)) backs.push_back(it);
        sections.push_back({"card backs 1-8, 78-85", backs});
        std::vector<Item> others = range(9, 10);
        for (int n : {64, 68, 72, 73, 74, 75, 76, 77, 67}) others.push_back(numbered(n));
        sections.push_back({"joker, blank, highlight, preview frame, drag shadow, placeholders, panel shadow", others});

        std::vector<Item> window;
        for (const art::WindowArt& w : art::windowArtList()) {
            // Files starting with button_, nmm.png and version.png are shown on the bar colour.
            // The label drops the four-character extension.
            bool onBar = w.file.rfind("button_", 0) == 0 || w.file == "nmm.png" || w.file == "version.png";
            window.push_back(picture(w.file, w.file.substr(0, w.file.size() - 4), onBar));
        }
        sections.push_back({"window art", window});

        // A throwaway 4×4 surface gives a context for measuring text, so the sheet can be created
        // at its final height before anything is drawn.
        cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
        cairo_t* pcr = cairo_create(probe);
        int height = layout(pcr, sections, false);
        cairo_destroy(pcr);
        cairo_surface_destroy(probe);

        art::Canvas sheet(SHEET_W, height);
        // A light checkerboard shows transparency and soft shadows.
        for (int y = 0; y < height; y += 16)
            for (int x = 0; x < SHEET_W; x += 16) {
                cairo_rectangle(sheet.cr(), x, y, 16, 16);
                // The parity of (x + y)/16 alternates the squares between 0.70 and 0.74 grey.
                double v = ((x + y) / 16) % 2 ? 0.74 : 0.70;
                cairo_set_source_rgb(sheet.cr(), v, v, v);
                cairo_fill(sheet.cr());
            }
        layout(sheet.cr(), sections, true);
        sheet.savePng(argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "contact_sheet: %s\n", e.what());
        for (cairo_surface_t* s : loaded) cairo_surface_destroy(s);
        return 1;
    }
    for (cairo_surface_t* s : loaded) cairo_surface_destroy(s);
    return 0;
}
