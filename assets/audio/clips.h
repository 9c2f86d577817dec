// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's fourteen clips, each built at its own format and exact length.
#include <string>
#include <vector>

#include "audio/synth.h"

namespace clips {

struct ClipSpec {
    std::string name;
    int rate;
    int channels;
    double seconds;
    synth::Buffer (*build)();
};

const std::vector<ClipSpec>& all();

}  // namespace clips
