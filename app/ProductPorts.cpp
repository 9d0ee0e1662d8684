// The collaborators the running program's mode controller talks to.
#include "app/BtnActionNone.h"
#include "app/BtnActionTurbo.h"
#include "app/Director.h"
#include "app/Main.h"
#include "app/PowerButtonSetting.h"
#include "app/StandIns.h"
#include "forms/OsdManipulator.h"
#include "oc/BtnContronLib.h"

DirectorPorts ProductDirectorPorts() {
    static auto* settingsDialog = new DoNothingSettingsDialog();
    static auto* warningDialog = new DoNothingWarningDialog();
    static auto* texts = new DoNothingTexts();

    DirectorPorts ports;
    ports.powerButton = &PowerButtonSetting::Instance();
    ports.engine = &BtnContronLib::Instance();
    ports.feedback = &OsdManipulator::Instance();
    ports.settingsDialog = settingsDialog;
    ports.warningDialog = warningDialog;
    ports.texts = texts;
    ports.mainWindow = g_MainForm;
    ports.noneAction = &BtnActionNone::Instance();
    ports.turboAction = &BtnActionTurbo::Instance();
    return ports;
}
