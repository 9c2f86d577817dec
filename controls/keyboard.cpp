#include "controls/keyboard.h"

#include "controls/toolbar.h"
#include "engine/card_table.h"
#include "engine/undo.h"
#include "platform/message_box.h"
#include "shell/startup.h"
#include "view/sounds.h"

std::string systemDataText() {
    // The labels keep their trailing spaces: they line the values up in the box's font.
    return std::string("Computer:  ") + (tabletPC ? "Tablet PC" : "Desktop PC") + "\r\n" +
           "Mouse:       " + (mousePresent ? "Enabled" : "Disabled") + "\r\n" + "Windows:   " + windowsName();
}

namespace {
// Info text, then the sound, then the button's release command, as if it had been released.
void command(const char* info, Sound sound, int button) {
    if (info) setInfoText(info);
    playSound(sound);
    buttonMouseUp(button);
}
}  // namespace

void FormKeyPress(int ch) {
    int k = ch;
    if (k >= 'a' && k <= 'z') k = k - 'a' + 'A';
    switch (k) {
    case 27: command(nullptr, Sound::Buton, 16); break;
    case 'M': command(nullptr, Sound::Buton, 17); break;
    case 13:
    case 32:
        if (panelOpen) {
            const int open = openPanelNumber();
            playSound(Sound::Buton);
            if (open == 1) buttonMouseUp(13);
            if (open == 3) buttonMouseUp(14);
        } else {
            command("New game", Sound::Buton, 3);
        }
        break;
    case 'H': command("Hint", Sound::Buton, 5); break;
    case 'S': command("Settings", Sound::Buton, 7); break;
    case 'A':
        playSound(Sound::Buton);
        buttonMouseUp(1);
        setInfoText(autoplay ? "Autoplay is ON" : "Autoplay is OFF");
        break;
    case 8: command("Undo", undoAvailable && undoCount > 0 ? Sound::Buton : Sound::err, 6); break;
    case 'X': command("Exit", Sound::Buton, 18); break;
    case 'T': command("Statistics", Sound::Buton, 8); break;
    case 'Y': command("Replay", replayAvailable ? Sound::Buton : Sound::err, 4); break;
    case 'I':
        plat::messageBox(plat::BoxKind::Information, "System Data", systemDataText(), plat::BoxButtons::Ok);
        break;
    default: break;
    }
}
