#include "engine/undo.h"

#include <cstring>

uint8_t undoCount;
uint8_t undoFrom;
uint8_t undoTo;
uint8_t undoCards[17];

void takeUndoSnapshot() {
    // The undo record is filled here once undo itself lands.
}

void undoLastMove() {
    // The Undo command lands with its own issue.
}

void resetUndoState() {
    undoCount = undoFrom = undoTo = 0;
    std::memset(undoCards, 0, sizeof undoCards);
}
