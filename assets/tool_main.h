// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The common frame of the generators: the output folder, created when missing, and for the
// generators that draw, an optional `--scale S` (the pixels per point to draw at, 1 by default);
// a failure is reported on stderr and ends the build step with a non-zero status.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <type_traits>

template <class Generate>
int runGenerator(int argc, char** argv, const char* name, Generate&& generate) {
    constexpr bool scales = std::is_invocable_v<Generate, const std::filesystem::path&, double>;
    double scale = 1;
    bool usage = argc != 2;
    if (scales && argc == 4 && std::strcmp(argv[2], "--scale") == 0) {
        char* end = nullptr;
        scale = std::strtod(argv[3], &end);
        usage = end == argv[3] || *end != '\0' || !std::isfinite(scale);
    }
    if (usage) {
        std::fprintf(stderr, scales ? "usage: %s OUTPUT_FOLDER [--scale S]\n" : "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    try {
        const std::filesystem::path out = argv[1];
        std::filesystem::create_directories(out);
        if constexpr (scales) generate(out, scale);
        else generate(out);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", name, e.what());
        return 1;
    }
    return 0;
}
