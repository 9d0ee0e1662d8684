// Entry point of the tray program: one copy only, hidden forms, the mode controller, the message loop.
#include "app/Main.h"
#include "component/Application.h"
#include "component/DynamicLink.h"
#include "component/Handles.h"
#include "forms/Osd.h"
#include "forms/OsdManipulator.h"
#include "forms/Status.h"

namespace {
constexpr const char* kSingleInstanceMutex = "CA8AF0C9-3D87-4499-B9B3-CFDB86B10304";
}

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    KeepCurrentFolderOutOfDllSearch();
    // Held, owned, for the life of the process.
    UniqueHandle instanceLock(CreateMutexA(nullptr, TRUE, kSingleInstanceMutex));
    if (GetLastError() == ERROR_ALREADY_EXISTS) return 0;
    try {
        Application().ShowMainForm = false;
        Application().Title = "Vantor";
        Application().Initialize();
        TMainForm* mainForm = Application().CreateForm<TMainForm>();
        Application().CreateForm<TStatusForm>();
        Application().CreateForm<TOsdForm>();
        mainForm->StartUp();
        Application().Run();
    } catch (const std::exception& e) {
        Application().ShowException(e);
    }
    OsdManipulator::Instance().WaitForAnimationEnd();
    Application().DestroyForms();
    return 0;
}
