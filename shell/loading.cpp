// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/loading.h"

#include <memory>
#include <vector>

#include "controls/form.h"
#include "controls/panels.h"
#include "platform/error.h"
#include "platform/event_loop.h"
#include "platform/scale.h"
#include "platform/text.h"
#include "platform/ui_queue.h"
#include "platform/worker.h"
#include "view/geometry.h"
#include "view/sounds.h"
#include "view/table_view.h"
#include "platform/translate.h"

namespace loading {
namespace {

// Pictures decoded between two checkpoints: small enough that an end asked for is not kept
// waiting, large enough to keep both cores busy.
constexpr size_t PICTURES_PER_PART = 24;

plat::Worker worker;
plat::Timer startTimer;
constexpr int FIRST_FRAME_MS = 16;
// UI thread only: a part posted by an earlier start (or after stop) finds another generation.
int generation = 0;
bool pending = false;
bool redrawPending = false;   // a redraw for a new scale runs
bool redrawAfterStart = false;  // the scale changed during the start's load
std::string assets;           // the folder the last start loaded from
bool holdNext = false;
std::function<void()> whenDone;
std::function<void(const std::string&)> whenFailed;
// The clips loaded and not yet handed over. Players are made and destroyed only where no other
// thread does the same (they share the mixer's registry): the worker fills a slot before posting
// its number; the UI thread empties it, or clears them all once the worker has ended.
std::unique_ptr<plat::SoundPlayer> loadedClips[SOUND_COUNT];

template <class T>
std::shared_ptr<T> shared(T&& value) {
    return std::make_shared<T>(std::move(value));
}

// Hands fn to the UI thread; it runs there only if no start or stop came in between.
void post(int gen, std::function<void()> fn) {
    plat::postToUi([gen, fn = std::move(fn)] {
        if (gen == generation) fn();
    });
}

void finish() {
    pending = false;
    showLoadedPictures();
    if (auto done = whenDone) done();
    if (redrawAfterStart) {
        redrawAfterStart = false;
        redrawForScale(assets);
    }
}

void fail(const std::string& text) {
    pending = false;
    ++generation;  // nothing else of this load arrives
    if (auto failed = whenFailed) failed(text);
}

// The pictures the list is to hold now (read on the UI thread: the worker sees only the list). The
// shadow behind a panel is not among them: the panels decode it while one is open.
std::vector<int> pictureNumbers() {
    std::vector<int> numbers;
    for (int n = 0; n < PICTURE_COUNT; ++n)
        if (!isEmptyPicture(n) && n != PANEL_SHADOW_PICTURE && pictureWanted(n)) numbers.push_back(n);
    return numbers;
}

// A card design's faces decoded on the worker for the settings panel's choice: which design, and
// where the worker leaves them (read on the UI thread in its post, or once the worker has ended).
struct DesignJob {
    int design = 0;  // 0: none runs
    std::shared_ptr<DecodedPictures> result;
};
DesignJob designJob;

void endDesignJob(const std::shared_ptr<DecodedPictures>& result) {
    if (designJob.result != result) return;  // Apply took them over already
    designJob = {};
    if (result->pictures.empty()) return;  // failed: Apply fetches them again and says why
    const bool atScale = result->pictures.front().scale() == plat::drawScale();
    if (pictureWanted(result->numbers.front())) installPictures(std::move(*result));
    // Another design may have been ticked meanwhile.
    if (atScale) followDesignChoice();
}

void prepareDesign(int d) {
    // A load under way ends by following the choice again.
    if (pending || redrawPending || designJob.design != 0) return;
    worker.join();  // a finished load's thread, ending after its last post
    const int gen = generation;
    auto result = std::make_shared<DecodedPictures>();
    designJob = {d, result};
    worker.setTimeless(true);
    worker.start([d, gen, result, folder = assets](plat::Worker&) {
        try {
            *result = decodePictures(folder, designPictures(d));
        } catch (const plat::Error&) {
            *result = {};
        }
        post(gen, [result] { endDesignJob(result); });
    });
}

// Apply shows design d now: the worker's decoding, waited for when it is this design's, else the
// design decoded here.
void fetchDesign(int d) {
    if (designJob.design == d) {
        worker.join();
        const auto result = designJob.result;
        designJob = {};
        if (!result->pictures.empty() && result->pictures.front().scale() == plat::drawScale()) {
            installPictures(std::move(*result));
            return;
        }
    }
    try {
        installPictures(decodePictures(assets, designPictures(d)));
    } catch (const plat::Error& e) {
        fail(e.what());
    }
}

// Decodes the pictures numbered part by part, each handed over as it is ready, then the window's
// art, which is handed over with `last`.
void decodePicturesAndArt(plat::Worker& w, const std::string& assets, const std::vector<int>& numbers, int gen,
                          std::function<void()> last) {
    for (size_t i = 0; i < numbers.size(); i += PICTURES_PER_PART) {
        if (!w.checkpoint()) return;
        const std::vector<int> part(numbers.begin() + long(i),
                                    numbers.begin() + long(std::min(numbers.size(), i + PICTURES_PER_PART)));
        auto decoded = shared(decodePictures(assets, part));
        post(gen, [decoded] { installPictures(std::move(*decoded)); });
    }
    if (!w.checkpoint()) return;
    auto art = shared(form::decodeWindowArt(assets));
    post(gen, [art, last = std::move(last)] {
        form::installWindowArt(std::move(*art));
        last();
    });
}

// The pictures again at the new draw scale. The sprites keep their own copies, so the pictures
// installed part by part show nowhere until the last part is in and the table is shown anew.
void redraw(plat::Worker& w, const std::string& assets, const std::vector<int>& numbers, int gen) {
    try {
        decodePicturesAndArt(w, assets, numbers, gen, [] {
            showLoadedPictures();
            redrawPanelPictures();
            redrawPending = false;
            // A design ticked during the redraw is drawn at the new scale now.
            followDesignChoice();
        });
    } catch (const plat::Error&) {
        // A picture that loaded at the start and fails now: the old ones, resampled, stay.
        post(gen, [] { redrawPending = false; });
    }
}

void work(plat::Worker& w, const std::string& assets, const std::vector<int>& numbers, int gen) {
    if (!w.checkpoint()) return;  // where a test holds it
    // The taskbar's icon first; without it the system's own icon is no reason to stop.
    try {
        auto icon = shared(plat::Bitmap::loadPng(form::iconArtFile(assets)));
        post(gen, [icon] { form::installIcon(*icon); });
    } catch (const plat::Error&) {
    }
    try {
        // The opening tune is the first clip: it is due on the splash's second tick.
        for (int s = 0; s < SOUND_COUNT; ++s) {
            if (!w.checkpoint()) return;
            loadedClips[s] = loadClip(assets, Sound(s));
            post(gen, [s] { installClip(Sound(s), std::move(loadedClips[s])); });
        }
        if (!w.checkpoint()) return;
        // The labels come with the table; without their font nothing could be written.
        for (bool bold : {false, true})
            if (plat::findFontFile("Arial", bold).empty())
                throw plat::Error(plat::tr("The font \"Arial\" (Liberation Sans) was not found."));
        decodePicturesAndArt(w, assets, numbers, gen, finish);
    } catch (const plat::Error& e) {
        post(gen, [text = std::string(e.what())] { fail(text); });
    }
}

}  // namespace

void start(const std::string& assetFolder, std::function<void()> done,
           std::function<void(const std::string&)> failed) {
    stop();
    const int gen = ++generation;
    pending = true;
    assets = assetFolder;
    whenDone = std::move(done);
    whenFailed = std::move(failed);
    installDesignLoader({prepareDesign, fetchDesign});
    // The designs neither in play nor chosen stay out of the list until the settings panel asks.
    const std::vector<int> numbers = pictureNumbers();
    // One display frame later: until then the display server (and a compositor) have both cores
    // to put the splash on screen; the opening tune is not due before the second tick.
    startTimer.setInterval(FIRST_FRAME_MS);
    startTimer.onTimer = [assetFolder, numbers, gen, hold = holdNext] {
        startTimer.setEnabled(false);
        worker.setTimeless(true);
        worker.start([assetFolder, numbers, gen](plat::Worker& w) { work(w, assetFolder, numbers, gen); }, hold);
    };
    startTimer.setEnabled(true);
}

bool done() { return !pending; }

void redrawForScale(const std::string& assetFolder) {
    if (pending) {
        redrawAfterStart = true;
        return;
    }
    if (pictureList(FIRST_BACKS).scale() == plat::drawScale() && !redrawPending) return;
    worker.terminate();
    worker.join();
    designJob = {};  // the redraw draws the designs wanted now
    const int gen = ++generation;
    redrawPending = true;
    worker.setTimeless(true);
    worker.start([assetFolder, numbers = pictureNumbers(), gen](plat::Worker& w) { redraw(w, assetFolder, numbers, gen); });
}

bool redrawing() { return redrawPending; }

void stop() {
    startTimer.setEnabled(false);
    ++generation;
    pending = false;
    redrawPending = redrawAfterStart = false;
    worker.terminate();
    worker.join();
    designJob = {};
    installDesignLoader({});
    for (auto& clip : loadedClips) clip.reset();
}

void holdAfterSplash(bool on) { holdNext = on; }
void releaseHold() { worker.resume(); }

}  // namespace loading
