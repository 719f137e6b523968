// The settings file "config.ini" (window size, key layout, pad layout, timer display) and,
// through the records, "option.ini".
#pragma once

#include <cstddef>

constexpr std::size_t SETTINGS_FILE_SIZE = 8;

// Reads both files at start-up.
void LoadSettings();
// Writes both files at shut-down; a file that cannot be written keeps its old content.
void SaveSettings();
// The settings from the bytes of a settings file, as LoadSettings takes them: fields the bytes
// do not hold keep their values.
void ReadSettingsImage(const unsigned char* bytes, std::size_t size);
