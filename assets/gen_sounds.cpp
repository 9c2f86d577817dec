// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the game's fourteen clips as NAME.wav into the folder given as its argument.
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "audio/clips.h"
#include "tool_main.h"

int main(int argc, char** argv) {
    return runGenerator(argc, argv, "gen_sounds", [](const std::filesystem::path& out) {
        for (const clips::ClipSpec& clip : clips::all()) {
            synth::Buffer b = clip.build();
            // A clip that came out in another format or too loud is a fault of its recipe.
            if (b.rate != clip.rate || b.channels != clip.channels ||
                b.frames() != size_t(std::lround(clip.seconds * clip.rate)))
                throw std::runtime_error(clip.name + ": wrong format or length");
            if (b.peak() >= std::pow(10.0, -1.0 / 20))
                throw std::runtime_error(clip.name + ": peak at or above -1 dBFS");
            synth::writeWav((out / (clip.name + ".wav")).string(), b);
        }
    });
}
