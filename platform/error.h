// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <stdexcept>
#include <string>

namespace plat {
// Raised by platform operations that cannot go on: a missing asset, a file that cannot be written.
// what() is a text fit to show the player.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
}  // namespace plat
