// Entry point of the tray program: one copy only, hidden forms, the mode controller, the message loop.
#include "app/CommandClient.h"
#include "app/CommandServer.h"
#include "app/Main.h"
#include "app/ProgramCommands.h"
#include "app/ProgramParts.h"
#include "component/Application.h"
#include "component/DynamicLink.h"
#include "component/Handles.h"
#include "forms/Osd.h"
#include "forms/OsdManipulator.h"
#include "forms/Setting.h"
#include "forms/SettingAnimation.h"
#include "forms/Settingshadow.h"
#include "forms/Status.h"
#include "forms/Warndialog.h"
#include "forms/Warnshadow.h"
#include "oc/BtnContronLib.h"

#include <cstdlib>

namespace {

// The forms after the main form, in their order. The dialogs' contents are made when first needed.
TSettingShadowForm* CreateRemainingForms() {
    Application().CreateForm<TSettingForm>();
    TSettingShadowForm* settingShadow = Application().CreateForm<TSettingShadowForm>();
    Application().CreateForm<TStatusForm>();
    Application().CreateForm<TOsdForm>();
    Application().CreateForm<TPwrBtnChangeFrom>();
    Application().CreateForm<TPwrBtnChangeShadow>();
    return settingShadow;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    KeepCurrentFolderOutOfDllSearch();
    if (__argc > 1) return RunCommandLine(std::vector<std::string>(__argv + 1, __argv + __argc));
    // Held, owned, for the life of the process.
    UniqueHandle instanceLock(CreateMutexA(nullptr, TRUE, kSingleInstanceMutex));
    if (GetLastError() == ERROR_ALREADY_EXISTS) return 0;
    TMainForm* mainForm = nullptr;
    try {
        Application().ShowMainForm = false;
        Application().Title = "Vantor";
        Application().Initialize();
        mainForm = Application().CreateForm<TMainForm>();
        TSettingShadowForm* settingShadow = CreateRemainingForms();
        // Never destroyed: the feedback thread and late messages may reach them until the process ends.
        ProgramParts& parts = *new ProgramParts(*mainForm);
        mainForm->StartUp(parts.Controller(), parts.Texts());
        settingShadow->PrepareWindow();
        ProgramCommands commands(parts.Controller(), mainForm->Handle());
        const CommandServer commandServer(commands);
        Application().Run();
    } catch (const std::exception& e) {
        Application().ShowException(e);
    }
    // Nothing new begins; a switch under way completes; the dialog's animations stop at their
    // next step. Both hand their steps to this thread, which serves them until the last has
    // ended: only then do the forms go.
    if (mainForm != nullptr) mainForm->StopEvents();
    OsdManipulator::Instance().WaitForAnimationEnd();
    SettingAnimations().Stop();
    BtnContronLib::Instance().FinishForEnd();
    Application().DestroyForms();
    return 0;
}
