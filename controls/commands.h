// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The release commands of the toolbar's buttons (the keyboard reaches the same ones).

void Image37MouseUp();  // New game
void Image40MouseUp();  // Game replay
void Image46MouseUp();  // Undo: the engine's undoLastMove
void toggleAutoplay();  // the auto-play button
