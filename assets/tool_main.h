#pragma once
// The common frame of the generators: one argument, the output folder, created when missing;
// a failure is reported on stderr and ends the build step with a non-zero status.
#include <cstdio>
#include <exception>
#include <filesystem>

template <class Generate>
int runGenerator(int argc, char** argv, const char* name, Generate&& generate) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    try {
        const std::filesystem::path out = argv[1];
        std::filesystem::create_directories(out);
        generate(out);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", name, e.what());
        return 1;
    }
    return 0;
}
