// SPDX-License-Identifier: GPL-3.0-or-later
// The art drawn at the desktop's scale, on one core: how long each group of pictures takes to
// render from its vector source (what the loading worker would spend at run time), and how large
// and how quick to decode the same pictures are as PNG files (what shipping them from the build
// would cost). Prints figures; it never passes or fails.
//
//   art_bench [scale ...]     (default 1 1.5 2 3)
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <cairo.h>

#include "art/catalogue.h"
#include "art/render.h"

namespace {

namespace fs = std::filesystem;

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The median of `runs` timings of f, in milliseconds; small groups are timed more often.
double medianMs(int runs, const std::function<void()>& f) {
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        f();
        t.push_back(msSince(start));
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// Keeps the optimiser from dropping a picture nobody looks at.
size_t sink = 0;
void keep(const art::Image& img) { sink += img.pixels.size() + (img.empty() ? 0 : img.pixels[0]); }

std::vector<int> numbered(int from, int to) {
    std::vector<int> list;
    for (int n = from; n <= to; ++n) list.push_back(n);
    return list;
}

struct Group {
    const char* name;
    int runs;
    std::function<void(double)> render;
};

void renderNumbers(const std::vector<int>& numbers, double scale) {
    for (int n : numbers) keep(art::renderPicture(n, scale));
}

// The window art without the splash, which is a group of its own.
void renderWindowArt(double scale) {
    for (const std::string& name : art::windowArtNames())
        if (name != "splash") keep(art::renderWindowArt(name, scale));
}

// Writes every picture as the build does; returns the bytes on disk and the time to decode them all.
void pngFigures(double scale, uintmax_t& bytes, double& decodeMs, int& files) {
    const fs::path dir = fs::temp_directory_path() / ("tarvo_art_bench_" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::vector<fs::path> written;
    for (int n = 0; n < art::PICTURE_COUNT; ++n)
        if (!art::isEmptyEntry(n)) {
            written.push_back(dir / art::pictureFile(n));
            art::pictureCanvas(n, scale).savePng(written.back().string());
        }
    for (const std::string& name : art::windowArtNames()) {
        written.push_back(dir / (name + ".png"));
        const art::Canvas c = art::windowArtCanvas(name, scale);
        if (name == "splash") c.saveUncompressedPng(written.back().string());
        else c.savePng(written.back().string());
    }
    bytes = 0;
    for (const fs::path& f : written) bytes += fs::file_size(f);
    files = int(written.size());
    decodeMs = medianMs(3, [&] {
        for (const fs::path& f : written) {
            cairo_surface_t* s = cairo_image_surface_create_from_png(f.c_str());
            sink += size_t(cairo_image_surface_get_width(s));
            cairo_surface_destroy(s);
        }
    });
    fs::remove_all(dir);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<double> scales;
    for (int i = 1; i < argc; ++i) scales.push_back(std::atof(argv[i]));
    if (scales.empty()) scales = {1, 1.5, 2, 3};

    // One core: the figures say what one loading worker would take.
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    const bool pinned = sched_setaffinity(0, sizeof one, &one) == 0;
    std::printf("art_bench: %s; median of the runs shown\n\n", pinned ? "pinned to one core" : "NOT pinned");

    const std::vector<Group> groups = {
        {"52 faces of Deck One", 3, [](double s) { renderNumbers(numbered(11, 62), s); }},
        {"all three designs (156 faces)", 1, [](double s) {
             renderNumbers(numbered(11, 62), s);
             renderNumbers(numbered(86, 137), s);
             renderNumbers(numbered(138, 189), s);
         }},
        {"16 backs", 3, [](double s) {
             renderNumbers(numbered(1, 8), s);
             renderNumbers(numbered(78, 85), s);
         }},
        {"joker, blank, glow, shadows, placeholders", 3,
         [](double s) { renderNumbers({9, 10, 64, 67, 68, 72, 73, 74, 75, 76, 77}, s); }},
        {"felt, picture 0 (1024 x 698)", 3, [](double s) { keep(art::renderPicture(0, s)); }},
        {"felt, largest table (1920 x 1130)", 3, [](double s) { keep(art::renderFelt(1920, 1130, s)); }},
        {"window art (title bar, buttons, panel...)", 3, [](double s) { renderWindowArt(s); }},
        {"splash", 3, [](double s) { keep(art::renderSplash(s)); }},
    };

    std::printf("%-44s", "render time (ms)");
    for (double s : scales) std::printf("   s=%-6g", s);
    std::printf("\n");
    for (const Group& g : groups) {
        std::printf("%-44s", g.name);
        for (double s : scales) std::printf(" %9.1f", medianMs(g.runs, [&] { g.render(s); }));
        std::printf("\n");
        std::fflush(stdout);
    }
    std::printf("%-44s", "everything the game loads (ms)");
    for (double s : scales)
        std::printf(" %9.1f", medianMs(1, [&] {
                        renderNumbers(numbered(0, art::PICTURE_COUNT - 1), s);
                        for (const std::string& name : art::windowArtNames()) keep(art::renderWindowArt(name, s));
                    }));
    std::printf("\n\n");

    std::printf("%-44s", "as PNG files");
    for (double s : scales) std::printf("   s=%-6g", s);
    std::printf("\n");
    std::vector<uintmax_t> bytes(scales.size());
    std::vector<double> decode(scales.size());
    int files = 0;
    for (size_t i = 0; i < scales.size(); ++i) pngFigures(scales[i], bytes[i], decode[i], files);
    std::printf("%-44s", (std::to_string(files) + " files on disk (MB)").c_str());
    for (uintmax_t b : bytes) std::printf(" %9.2f", double(b) / 1e6);
    std::printf("\n%-44s", "decoding them all (cairo, ms)");
    for (double d : decode) std::printf(" %9.1f", d);
    std::printf("\n");
    return sink == 42 ? 1 : 0;
}
