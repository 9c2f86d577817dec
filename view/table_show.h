// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The view's side of what the table shows and plays: the rules' steps drawn on the table image and
// played on the sound players.

// Installs the view as the rules' table (every start of the module state does it).
void installViewTable();
