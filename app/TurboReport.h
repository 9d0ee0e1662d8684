#pragma once
// What the user is told on the tray icon when the board did not take what a switch wrote, or
// when another program changed normal values while the program was not running.
#include <string>
#include <vector>

#include "app/DirectorPorts.h"

// The text of `key` with at most three names, then "and N more", in the user's language; empty
// for no names.
std::string NamesText(const std::string& key, const std::vector<std::string>& names, TextsPort& texts);
inline std::string NotTakenText(const std::vector<std::string>& names, TextsPort& texts) {
    return NamesText("SettingsNotTaken", names, texts);
}

// A balloon naming the items, when there are any.
void ReportNotTaken(const std::vector<std::string>& names, TextsPort& texts, MainWindowPort& mainWindow);

// A balloon naming the items whose normal value another program changed, when there are any.
void ReportChangedNormal(const std::vector<std::string>& names, TextsPort& texts, MainWindowPort& mainWindow);
