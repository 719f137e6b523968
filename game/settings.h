// The settings file "config.ini": window size, key layout, pad layout and timer display.
#pragma once

void LoadSettings();
void SaveSettings();
