// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/app.h"

#include <map>
#include <set>

#include "controls/form.h"
#include "controls/keyboard.h"
#include "controls/toolbar.h"
#include "engine/solver.h"
#include "files/program.h"
#include "platform/assets.h"
#include "platform/error.h"
#include "platform/event_loop.h"
#include "platform/scale.h"
#include "platform/signals.h"
#include "platform/system.h"
#include "shell/loading.h"
#include "shell/shutdown.h"
#include "shell/startup.h"
#include "view/celebration.h"
#include "view/deal_animation.h"
#include "view/geometry.h"
#include "view/pointer.h"
#include "view/sounds.h"
#include "view/table_view.h"
#include "controls/window_size.h"
#include "platform/translate.h"

namespace {

void wireHandlers() {
    TForm1->pressHook = dispatchPress;
    TForm1->onChar = FormKeyPress;
    wireToolbar();
    TForm1->onCloseRequest = WMclose;
    TForm1->onPointerLost = tablePointerLost;
    TForm1->onResized = followWindowSize;
    TForm1->onScaleChanged = [] { loading::redrawForScale(plat::assetFolder()); };

    auto shiftOf = [](const plat::MouseEvent& e) {
        return ShiftState{e.shift, e.ctrl, e.alt, e.leftDown, e.rightDown, e.middleDown};
    };
    auto spriteAt = [](int x, int y) { return tableImage ? tableImage->hitTest(x, y) : -1; };
    Image321->onMouseDown = [=](const plat::MouseEvent& e) {
        // Presses on cards were handed over by the dispatcher; the table sees only the ones it passed on.
        ShiftState s = shiftOf(e);
        if (e.button == plat::MouseButton::Left) s.left = true;
        if (e.button == plat::MouseButton::Right) s.right = true;
        Image321MouseDown(e.button, s, e.x, e.y, spriteAt(e.x, e.y));
    };
    Image321->onMouseMove = [=](const plat::MouseEvent& e) {
        Image321MouseMove(shiftOf(e), e.x, e.y, spriteAt(e.x, e.y));
    };
    Image321->onMouseLeave = [] { Image321MouseLeave(); };
    Image321->onMouseUp = [=](const plat::MouseEvent& e) {
        Image321MouseUp(e.button, shiftOf(e), e.x, e.y, spriteAt(e.x, e.y));
    };
    setNoMoreMovesHook([](bool visible) {
        if (nmm) nmm->setVisible(visible);
    });
}

// Every file the game needs is there before anything shows, so a missing one is named at once.
// Each folder is read once rather than each file looked up: two hundred lookups cost as much as
// opening the window.
void checkAssetFiles(const std::string& assets) {
    std::vector<std::string> files = form::windowArtFiles(assets);
    for (int n = 0; n < PICTURE_COUNT; ++n)
        if (std::string path = picturePath(assets, n); !path.empty()) files.push_back(path);
    for (const std::string& f : soundFiles(assets)) files.push_back(f);
    std::map<std::string, std::set<std::string>> listed;  // folder -> its regular files' names
    for (const std::string& f : files) {
        const size_t slash = f.rfind('/');
        const std::string folder = f.substr(0, slash), name = f.substr(slash + 1);
        auto [it, fresh] = listed.try_emplace(folder);
        if (fresh)
            for (const std::string& n : plat::sys::regularFilesIn(folder)) it->second.insert(n);
        if (!it->second.contains(name))
            throw plat::Error(plat::withTexts(plat::tr("The file \"%s\" is missing."), {f}));
    }
}

// A clip, the font or a picture that failed while the splash showed.
void loadingFailed(const std::string& text) {
    Timer1.setEnabled(false);
    errorBox(text);
    appQuit(1);
}

}  // namespace

int appStart() {
    const std::string assets = plat::assetFolder();
    try {
        if (assets.empty()) throw plat::Error(plat::tr("The game's pictures and sounds were not found."));
        // Until the splash is on screen the game keeps to one thread: X's input method reads its
        // compose table a character at a time while the display opens, each read taking a lock once
        // a second thread has run (7 ms), and a thread competing with the display server for the
        // cores slows every answer the window waits for.
        // The scale first: the window is made at its pixels.
        plat::detectScale(scaleOverride);
        form::createWindow();
        checkAssetFiles(assets);
        form::createControls();
    } catch (const plat::Error& e) {
        errorBox(e.what());
        form::destroyForm();
        return 1;
    }
    // A logout, a system shutdown or Ctrl+C asks the window to close, like the window manager does.
    plat::closeOnTerminationSignals();
    // The table image takes its size with its base, once the pictures are in: nothing of it shows
    // before, and 5 MB of pixels are not touched before the first frame.
    tableImage = &Image321->image();
    wireHandlers();
    if (!FormCreate()) {
        appStop();
        return startupExitStatus;
    }
    try {
        // Stored without compression, it is copied from the file's rows in about half libpng's time.
        Image1->setPicture(plat::Bitmap::loadPng(form::splashArtFile(assets)));
    } catch (const plat::Error& e) {
        errorBox(e.what());
        appStop();
        return 1;
    }
    TForm1->show();
    // Put out now, not at the loop's first turn: on Wayland a shown window has no frame until then,
    // and the loading worker started below would compete with it for the cores.
    TForm1->present();
    // The splash is on screen now: its ticks count from here, and the rest loads beside it.
    FormShow();
    loading::start(assets, endOpeningIfDue, loadingFailed);
    return -1;
}

void appQuit(int status) { plat::quit(status); }

void appStop() {
    // Nothing the worker still hands over reaches a game that is going away.
    loading::stop();
    Timer1.setEnabled(false);
    Timer2.setEnabled(false);
    Timer3.setEnabled(false);
    Timer4.setEnabled(false);
    resetShutdownState();
    // Nothing of the game's is torn down under a running search thread.
    endSearchThreads();
    setNoMoreMovesHook(nullptr);
    tableImage = nullptr;
    form::destroyForm();
    unloadSounds();
}

int appMain() {
    const int status = appStart();
    if (status >= 0) return status;
    const int result = plat::runEventLoop();
    appStop();
    return result;
}
