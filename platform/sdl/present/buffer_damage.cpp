// SPDX-License-Identifier: GPL-3.0-or-later
// What each buffer lacks of the frame (see buffer_damage.h).
#include "platform/sdl/present/buffer_damage.h"

#include <algorithm>

namespace plat::detail {

namespace {

// Beyond this many separate rectangles one bounding box is cheaper to track and to copy.
constexpr size_t MAX_RECTS = 16;

}  // namespace

void BufferDamage::reset(int w, int h) {
    whole_ = Rect{0, 0, w, h};
    lacks_.clear();
}

int BufferDamage::add() {
    lacks_.push_back(whole_.empty() ? std::vector<Rect>{} : std::vector<Rect>{whole_});
    return count() - 1;
}

void BufferDamage::changed(const Rect& changed) {
    const Rect r = changed.intersect(whole_);
    if (r.empty()) return;
    for (std::vector<Rect>& lacks : lacks_) {
        if (std::any_of(lacks.begin(), lacks.end(), [&](const Rect& l) { return l.intersect(r) == r; })) continue;
        std::erase_if(lacks, [&](const Rect& l) { return r.intersect(l) == l; });
        lacks.push_back(r);
        lacks = mergeRects(std::move(lacks));
        if (lacks.size() > MAX_RECTS) {
            Rect all;
            for (const Rect& l : lacks) all = all.unite(l);
            lacks.assign(1, all);
        }
    }
}

}  // namespace plat::detail
