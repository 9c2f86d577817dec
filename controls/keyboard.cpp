#include "controls/keyboard.h"

#include "controls/commands.h"
#include "controls/panels.h"
#include "controls/settings_panel.h"
#include "controls/stats_panel.h"
#include "controls/toolbar.h"
#include "engine/card_table.h"
#include "shell/shutdown.h"
#include "view/sounds.h"

void FormKeyPress(int ch) {
    if (ch >= 'a' && ch <= 'z') ch = ch - 'a' + 'A';
    switch (ch) {
    case 13:
    case 32:
        if (panelOpen) {
            playSound(Sound::Buton);
            if (openPanel == SETTINGS_PANEL) Image67MouseUp();
            else if (openPanel == STATISTICS_PANEL) Image70MouseUp();
            break;
        }
        setInfoText("New game");
        playSound(Sound::Buton);
        Image37MouseUp();
        break;
    case 'Y':
        setInfoText("Replay");
        playSound(replayAvailable ? Sound::Buton : Sound::err);
        Image40MouseUp();
        break;
    case 'S':
        setInfoText("Settings");
        playSound(Sound::Buton);
        Image49MouseUp();
        break;
    case 'T':
        setInfoText("Statistics");
        playSound(Sound::Buton);
        Image52MouseUp();
        break;
    case 'X':
        setInfoText("Exit");
        playSound(Sound::Buton);
        Image78MouseUp();
        break;
    default:
        break;  // the other keys arrive with the toolbar's commands
    }
}
