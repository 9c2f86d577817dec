// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The benchmarks' one way of reading a spread of measurements.
#include <algorithm>
#include <vector>

// The value at fraction q (0..1) of the sorted measurements, nearest rank; 0 when there are none.
inline double percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(q * double(v.size() - 1) + 0.5))];
}
