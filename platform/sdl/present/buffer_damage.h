// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What each of a presenter's buffers still lacks of the frame. A buffer handed to the compositor
// holds the frame as it was then; while it is away the frame changes, and before it is shown again
// only those changes are copied in. Every buffer collects the rectangles changed since it was last
// filled (its age, as the union of the damage since); a new buffer, or any after a size change,
// lacks the whole frame. Pure bookkeeping: no display involved.
#include <vector>

#include "platform/bitmap.h"

namespace plat::detail {

class BufferDamage {
public:
    // The frame is now w x h pixels: the buffers are gone (they had the old size).
    void reset(int w, int h);
    // One more buffer, lacking the whole frame; returns its index.
    int add();
    // Buffer i is gone; those after it move down one index.
    void remove(int i) { lacks_.erase(lacks_.begin() + i); }
    int count() const { return int(lacks_.size()); }
    // These pixels of the frame changed: every buffer lacks them until it is filled.
    void changed(const Rect& r);
    // What buffer i must have copied in to show the frame as it is now: rectangles within the
    // frame, joined where their bounding box wastes little.
    const std::vector<Rect>& lacks(int i) const { return lacks_.at(size_t(i)); }
    // Buffer i now holds the whole frame.
    void filled(int i) { lacks_.at(size_t(i)).clear(); }

private:
    Rect whole_;
    std::vector<std::vector<Rect>> lacks_;
};

}  // namespace plat::detail
