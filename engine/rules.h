// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules of play and the actions that change the table: pressing a card, drawing, turning the
// waste back, sending to a foundation, completing a drop, and the executors of recorded moves.
// Every action is entered with busy set by the table's press or release handler and ends with
// pickedLayer = -1 and busy = 0 (the exceptions are said below).
#include "platform/window.h"

// Thoughtful: c and the cards above it descend by one rank in alternate colours. Klondike: false.
bool isValidRun(int c);
// May the n cards from c to the top of its pile be picked up as one run? c is face up, the run is
// valid in Thoughtful, and it has at most 16 cards. (Which waste or foundation card may move at
// all is the press's own question.)
bool canLiftRun(int c, int n);
// May the run of the move record (moveCards[1] at the bottom, moveCount cards) be put on pile t?
bool canDrop(int t);
// The same question for a run of count cards with card bottom at its bottom, asked before anything
// is picked up (the move record stays as it is).
bool canDropRun(int bottom, int count, int t);
// The foundation a single face-up card c goes to with the right button; NONE when none fits.
int chooseFoundation(int c);
// Carry out the move record: one card (moveCards[1]) / the whole run, from moveFrom onto moveTo.
void performRecordedMove();
void performRecordedRun();
// Turns the face-down top card c of a column face up (+5), pausing pauseMs between its sound and
// its flip; nothing can be undone after it.
void turnUpColumnTop(int c, int pauseMs);

// A press on card c with the given button. A left press on a movable face-up card picks its run up:
// dragging = 1, the move record holds the run and pileCount[moveFrom] is lowered by moveCount; busy
// and pickedLayer are then left to the press handler, which plays the pick-up sound and lifts the
// sprites. A right press that sends nothing (not a top card, or on a foundation) and a middle press
// on a face-up card only clear busy: their release clears pickedLayer.
void pressCard(int c, plat::MouseButton button);
// A press on the empty stock spot: the waste goes back onto the stock (err when there is none).
void recycleWaste();
// A dragged run was released onto pile t (NONE: no pile took it, it returns to moveFrom).
void completeDrop(int t);
// Restart the search after a move; the stock and waste order is read again when the cards came from
// the stock or the waste (from < 4). The first form takes the source from moveFrom.
void restartSearch();
void restartSearch(int from);
// The follow-ups of every table action: auto-play, then the hover refresh.
void followUps();
