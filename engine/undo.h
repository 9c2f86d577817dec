// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One-step undo of the last move.
#include <cstdint>

extern uint8_t undoCount;      // cards the move moved; 0 = nothing to undo
extern uint8_t undoFrom;       // the pile they came from
extern uint8_t undoTo;         // the pile they went to
extern uint8_t undoCards[17];  // 1-based: a run's bottom card first, a draw's first card first

// Copies the move record into the undo record and arms it (lastMoveScore is the move's own).
void takeUndoSnapshot();
// The Undo command: puts the recorded move back, takes its points off the score and charges the
// win bonus. Refused silently while anything else holds the table or nothing can be undone.
void undoLastMove();
void resetUndoState();
