// Writes the game's fourteen clips as NAME.wav into the folder given as its argument.
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "audio/clips.h"
#include "tool_main.h"

int main(int argc, char** argv) {
    return runGenerator(argc, argv, "gen_sounds", [](const std::filesystem::path& out) {
        for (const clips::ClipSpec& spec : clips::all()) {
            synth::Buffer b = spec.build();
            // A clip that came out in another format or too loud is a fault of its recipe.
            if (b.rate != spec.rate || b.channels != spec.channels ||
                b.frames() != size_t(std::lround(spec.seconds * spec.rate)))
                throw std::runtime_error(spec.name + ": wrong format or length");
            if (b.peak() >= std::pow(10.0, -1.0 / 20))
                throw std::runtime_error(spec.name + ": peak at or above -1 dBFS");
            synth::writeWav((out / (spec.name + ".wav")).string(), b);
        }
    });
}
