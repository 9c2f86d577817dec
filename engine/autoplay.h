#pragma once
// Auto-play: face-down column tops turn up and fitting cards go to the foundations by themselves.

void autoPlay();
bool turnUpColumns();
bool sweepToFoundations();
