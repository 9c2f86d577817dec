#include "controls/keyboard.h"

#include "controls/commands.h"
#include "controls/toolbar.h"
#include "engine/card_table.h"
#include "view/sounds.h"

void FormKeyPress(int ch) {
    if (ch >= 'a' && ch <= 'z') ch = ch - 'a' + 'A';
    switch (ch) {
    case 13:
    case 32:
        if (panelOpen) break;  // closing the panels comes with the panels
        setInfoText("New game");
        playSound(Sound::Buton);
        Image37MouseUp();
        break;
    case 'Y':
        setInfoText("Replay");
        playSound(replayAvailable ? Sound::Buton : Sound::err);
        Image40MouseUp();
        break;
    default:
        break;  // the other keys arrive with the toolbar's commands
    }
}
