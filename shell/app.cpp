#include "shell/app.h"

#include "controls/form.h"
#include "controls/keyboard.h"
#include "controls/toolbar.h"
#include "engine/deal.h"
#include "engine/solver.h"
#include "platform/assets.h"
#include "platform/error.h"
#include "platform/event_loop.h"
#include "platform/message_box.h"
#include "platform/text.h"
#include "shell/sounds.h"
#include "shell/startup.h"
#include "view/celebration.h"
#include "view/pointer.h"
#include "view/table_view.h"

namespace {

void wireHandlers() {
    TForm1->pressHook = dispatchPress;
    TForm1->onChar = FormKeyPress;
    // The orderly exit comes with shutdown; until then closing the window ends the program.
    TForm1->onCloseRequest = [] { appQuit(0); };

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
    Image321->onMouseUp = [=](const plat::MouseEvent& e) {
        Image321MouseUp(e.button, shiftOf(e), e.x, e.y, spriteAt(e.x, e.y));
    };
    setNoMoreMovesHook([](bool visible) {
        if (nmm) nmm->setVisible(visible);
    });
}

void fail(const std::string& text) {
    plat::messageBox(plat::BoxKind::Error, "Tarvo Solitaire", text, plat::BoxButtons::Ok);
}

}  // namespace

int appStart() {
    const std::string assets = plat::assetFolder();
    try {
        if (assets.empty()) throw plat::Error("The game's pictures and sounds were not found.");
        for (bool bold : {false, true})
            if (plat::findFontFile("Arial", bold).empty())
                throw plat::Error("The font \"Arial\" (Liberation Sans) was not found.");
        loadPictureList(assets);
        form::loadWindowArt(assets);
        loadSounds(assets);
        form::createForm();
    } catch (const plat::Error& e) {
        fail(e.what());
        form::destroyForm();
        return 1;
    }
    tableImage = &Image321->image();
    tableImage->setSize(1024, 698);
    wireHandlers();
    if (!FormCreate()) {
        appStop();
        return startupExitStatus;
    }
    TForm1->show();
    FormShow();
    return -1;
}

void appQuit(int status) { plat::quit(status); }

void appStop() {
    Timer1.setEnabled(false);
    Timer2.setEnabled(false);
    Timer3.setEnabled(false);
    Timer4.setEnabled(false);
    stopSearch();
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
