#pragma once
// One-step undo of the last move.
#include <cstdint>

extern uint8_t undoCount;
extern uint8_t undoFrom;
extern uint8_t undoTo;
extern uint8_t undoCards[17];

// Copies the move record into the undo record.
void takeUndoSnapshot();
void Image46MouseUp();  // the Undo command
void resetUndoState();
