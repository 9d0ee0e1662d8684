/*
 * Builds every part of the running program as members of one object and then records that object,
 * so Director::Instance and BtnActionTurbo::Instance answer with its members. Members are made in
 * declaration order, so each adapter exists before the turbo action and the mode controller that
 * take it.
 */
#include "app/ProgramParts.h"

#include "app/BtnActionNone.h"
#include "app/PowerButtonSetting.h"
#include "component/ExeFolder.h"
#include "kiln/veld/Source/LullLib.h"
#include "oc/BtnContronLib.h"

namespace {
ProgramParts* g_Parts = nullptr;
}  // namespace

// The settings callback only captures this; m_director, which is made last, is reached only when
// the callback runs.
ProgramParts::ProgramParts(MainWindowPort& mainWindow)
    : m_feedback(OsdManipulator::Instance()),
      m_settingsDialog(PowerButtonSetting::Instance(), [this] { m_director.RefreshAction(); }),
      m_autoStart(GetExePath()),
      m_turboAction(BtnContronLib::Instance(), PowerButtonSetting::Instance(), m_feedback, LullLib::Instance(), mainWindow,
                    m_texts),
      m_director({.powerButton = &PowerButtonSetting::Instance(), .engine = &BtnContronLib::Instance(), .feedback = &m_feedback,
                  .settingsDialog = &m_settingsDialog, .warningDialog = &m_warningDialog, .texts = &m_texts,
                  .mainWindow = &mainWindow, .autoStart = &m_autoStart, .noneAction = &BtnActionNone::Instance(),
                  .turboAction = &m_turboAction}) {
    // Until this line runs, the two Instance accessors below have no object to answer with.
    g_Parts = this;
}

Director& Director::Instance() { return g_Parts->Controller(); }

BtnActionTurbo& BtnActionTurbo::Instance() { return g_Parts->TurboAction(); }
