#pragma once
// The display, the texts and the dialogs as the mode controller and the turbo action see them:
// each keeps its own interface, and these adapters turn it into their narrow ports.
#include "app/DirectorPorts.h"
#include "forms/OsdManipulator.h"
#include "forms/Setting.h"
#include "forms/SettingManipulator.h"
#include "forms/VdMultiLang.h"
#include "forms/Warndialog.h"

class FeedbackAdapter : public FeedbackPort {
public:
    explicit FeedbackAdapter(OsdManipulator& feedback) : m_feedback(feedback) {}
    void Initialize() override { m_feedback.Initialize(); }
    bool IsAnimating() override { return m_feedback.IsAnimating(); }
    void ShowTurboOn(bool showOsd, bool showStatus, Finished onFinished) override {
        m_feedback.ShowTurboOn(showOsd, showStatus, std::move(onFinished));
    }
    void ShowTurboOff(bool showOsd, bool showStatus, Finished onFinished) override {
        m_feedback.ShowTurboOff(showOsd, showStatus, std::move(onFinished));
    }
    void ShowWarning(Finished onFinished) override { m_feedback.ShowWarning(std::move(onFinished)); }
    void ShowStatus() override { m_feedback.ShowStatus(); }
    void HideStatus() override { m_feedback.HideStatus(); }

private:
    OsdManipulator& m_feedback;
};

class MultiLangTexts : public TextsPort {
public:
    std::string Text(const std::string& key) override { return kiln::VdMultiLang::Instance().Text(key); }
};

// The settings dialog made at start-up, bound to the settings store; Apply makes the mode
// controller take the stored role at once.
class SettingsDialogAdapter : public SettingsDialogPort {
public:
    SettingsDialogAdapter(SettingsStore& store, std::function<void()> refreshAction)
        : m_store(store), m_refreshAction(std::move(refreshAction)) {}
    void Initialize() override { SettingManipulator::Instance().Initialize(m_store, m_refreshAction); }
    void Open() override { SettingManipulator::Instance().Open(); }
    void Load() override { SettingManipulator::Instance().Load(); }
    HWND FormHandle() override { return g_SettingForm->Handle(); }

private:
    SettingsStore& m_store;
    std::function<void()> m_refreshAction;
};

// The warning dialog made at start-up; a program part made without it (a test's) shows none.
class WarningDialogAdapter : public WarningDialogPort {
public:
    void ShowWarning(const std::string& text) override {
        if (g_PwrBtnChangeFrom != nullptr) g_PwrBtnChangeFrom->ShowText(text);
    }
};
