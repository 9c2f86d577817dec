#pragma once
// One-step undo of the last move.
#include <cstdint>

extern uint8_t undoCount;
extern uint8_t undoFrom;
extern uint8_t undoTo;
extern uint8_t undoCards[17];

// Copies the move record into the undo record.
void takeUndoSnapshot();
// The Undo command: puts the recorded move back (the toolbar's Image46MouseUp calls it).
void undoLastMove();
void resetUndoState();
