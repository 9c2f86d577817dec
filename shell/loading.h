// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's pictures and clips, loaded on a worker thread while the splash shows, so that its
// ticks and the opening tune come on time while the rest is decoded. A display frame after the
// splash is on screen the worker decodes the window's icon, loads the clips (the opening tune
// first), checks the labels' font, and decodes the table's pictures and the window's; each part is
// handed to the UI thread (through the UI queue) as soon as it is ready. A failure is told in an
// error box that ends the program. The worker is timeless: on the virtual clock its work takes no
// time, so tests see every part arrive before the first tick. Of the card designs only the one in
// play is decoded; the loader installed in the table view decodes another when the settings panel
// chooses it.
#include <functional>
#include <string>

namespace loading {

// The splash is on screen: starts the worker for the asset folder a display frame (16 ms) later.
// On the UI thread, whenDone runs once the last part was handed over, or whenFailed with the
// error's text when a clip, the font or a picture failed.
void start(const std::string& assetFolder, std::function<void()> whenDone,
           std::function<void(const std::string&)> whenFailed);
// True once every part was handed over, and when nothing is being loaded.
bool done();
// Ends the worker, waits for it, and drops whatever it had still to hand over.
void stop();

// The screen's scale changed while the game runs: the table's pictures and the window's art are
// drawn again for the new draw scale on the worker and shown once all are in, with an open panel's
// pictures (until then the old ones are resampled). Nothing is done when they are at that scale
// already; a change during the start's load redraws after it; a change during a redraw starts it
// again.
void redrawForScale(const std::string& assetFolder);
// True while such a redraw runs.
bool redrawing();

// Tests: the next start holds the worker before it begins, until releaseHold().
void holdAfterSplash(bool on);
void releaseHold();

}  // namespace loading
