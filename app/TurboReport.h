#pragma once
// What the user is told on the tray icon when the board did not take what a switch wrote, or
// when the saved normal settings could not be used at start-up.
#include <string>
#include <vector>

#include "app/DirectorPorts.h"

// At most three names, then "and N more", in the user's language; empty for no names.
std::string NotTakenText(const std::vector<std::string>& names, TextsPort& texts);

// A balloon naming the items, when there are any.
void ReportNotTaken(const std::vector<std::string>& names, TextsPort& texts, MainWindowPort& mainWindow);
