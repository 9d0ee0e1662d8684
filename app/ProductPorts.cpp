// The collaborators the running program's mode controller talks to.
#include "app/BtnActionNone.h"
#include "app/BtnActionTurbo.h"
#include "app/Director.h"
#include "app/Main.h"
#include "app/PowerButtonSetting.h"
#include "app/ProductPorts.h"
#include "app/StartWithWindows.h"
#include "component/ExeFolder.h"

// Made on the first call and never deleted, so the returned reference holds for the whole process
// and every caller shares one object.
TextsPort& ProductTexts() {
    static auto* texts = new MultiLangTexts();
    return *texts;
}

// Each adapter is made once, on the first call, and every later call returns a new set of pointers
// to those same objects. The settings dialog's callback looks up the mode controller only when it
// runs, not here.
DirectorPorts ProductDirectorPorts() {
    static auto* settingsDialog =
        new SettingsDialogAdapter(PowerButtonSetting::Instance(), [] { Director::Instance().RefreshAction(); });
    static auto* warningDialog = new WarningDialogAdapter();
    static auto* engine = new TurboEngineAdapter(BtnContronLib::Instance());
    static auto* feedback = new FeedbackAdapter(OsdManipulator::Instance());
    static auto* autoStart = new StartWithWindows(GetExePath());

    DirectorPorts ports;
    ports.powerButton = &PowerButtonSetting::Instance();
    ports.engine = engine;
    ports.feedback = feedback;
    ports.settingsDialog = settingsDialog;
    ports.warningDialog = warningDialog;
    ports.texts = &ProductTexts();
    // g_MainForm is read at each call, so the set carries whatever pointer it holds at that
    // moment.
    ports.mainWindow = g_MainForm;
    ports.autoStart = autoStart;
    ports.noneAction = &BtnActionNone::Instance();
    ports.turboAction = &BtnActionTurbo::Instance();
    return ports;
}
