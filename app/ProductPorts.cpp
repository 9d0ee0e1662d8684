// The collaborators the running program's mode controller talks to.
#include "app/BtnActionNone.h"
#include "app/Director.h"
#include "app/Main.h"
#include "app/StandIns.h"

DirectorPorts ProductDirectorPorts() {
    static auto* feedback = new DoNothingFeedback();
    static auto* settingsDialog = new DoNothingSettingsDialog();
    static auto* warningDialog = new DoNothingWarningDialog();
    static auto* texts = new DoNothingTexts();
    static auto* turboAction = new ImmediateTurboAction(BtnContronLib::Instance(), PowerButtonSetting::Instance(), *g_MainForm);

    DirectorPorts ports;
    ports.powerButton = &PowerButtonSetting::Instance();
    ports.engine = &BtnContronLib::Instance();
    ports.feedback = feedback;
    ports.settingsDialog = settingsDialog;
    ports.warningDialog = warningDialog;
    ports.texts = texts;
    ports.mainWindow = g_MainForm;
    ports.noneAction = &BtnActionNone::Instance();
    ports.turboAction = turboAction;
    return ports;
}
