#pragma once
// The settings file "sol.ini".

void readSettings();
void writeSettings();
