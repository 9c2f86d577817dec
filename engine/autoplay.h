// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Auto-play: face-down column tops turn up and fitting cards go to the foundations by themselves.
// The pieces serve on their own too: the sweep follows every right-button send and runs inside
// Hint whether the option is on or not, and the turn-up is Hint's first step.

// One cascade after an action: turn-ups, then sweeps, again after 100 ms while a sweep sent a card.
// Does nothing while the option is off. Holds busy for the whole cascade.
void autoPlay();
// Turns up every face-down column top, left to right (+5 each). Whether it turned any.
bool turnUpColumns();
// One pass over the waste piles and the columns (1, 2, 3, 8..14), each sending at most its top card.
bool sweepPass();
// Passes until one sends nothing. Whether any card went up.
bool sweepToFoundations();
// Sends pile p's top card to the foundation that takes it, as an undoable move (+10).
bool sendToFoundation(int p);
