#pragma once
// The command line's requests carried out in the running copy: each through the same path as
// the tray menu's item (the mode controller's switch, the settings dialog's opening, the close
// command), on the GUI thread; a switch is waited for here, on the server's thread.
#include "app/CommandServer.h"

#include <windows.h>

class Director;

// The program's state as `/status` reports it; GUI thread only.
ProgramStatus ReadProgramStatus();

class ProgramCommands : public CommandHandler {
public:
    ProgramCommands(Director& director, HWND mainWindow) : m_director(director), m_mainWindow(mainWindow) {}
    CommandAnswer Handle(const CommandRequest& request) override;

private:
    CommandAnswer Turbo(const CommandRequest& request);
    CommandAnswer AfterSwitch(bool wanted);

    Director& m_director;
    HWND m_mainWindow;
};
