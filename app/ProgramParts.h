#pragma once
// Where the running program is put together: every port over the engine, the display, the settings
// and the dialogs, the turbo action and the mode controller, made once after the forms and handed
// on. Nothing below reaches for another part by itself, so a press crosses one set of ports.
#include "app/BtnActionTurbo.h"
#include "app/Director.h"
#include "app/ProductPorts.h"
#include "app/StartWithWindows.h"

class ProgramParts {
public:
    // Needs the forms; the process-wide accessors answer the parts made here from then on.
    explicit ProgramParts(MainWindowPort& mainWindow);
    ProgramParts(const ProgramParts&) = delete;
    ProgramParts& operator=(const ProgramParts&) = delete;

    Director& Controller() { return m_director; }
    BtnActionTurbo& TurboAction() { return m_turboAction; }
    TextsPort& Texts() { return m_texts; }

private:
    MultiLangTexts m_texts;
    FeedbackAdapter m_feedback;
    SettingsDialogAdapter m_settingsDialog;
    WarningDialogAdapter m_warningDialog;
    StartWithWindows m_autoStart;
    BtnActionTurbo m_turboAction;
    Director m_director;
};
