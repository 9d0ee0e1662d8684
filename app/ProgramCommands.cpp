/*
 * Carries out command-line requests on the command server's thread by running each piece of work
 * on the GUI thread through Synchronize and turning the result into a CommandAnswer. Handle
 * refuses everything once the application has terminated, then dispatches by kind: status comes
 * from ReadProgramStatus, settings and turbo go through the mode controller, and exit posts the
 * close message to the main window. A turbo request that asks to wait polls the feedback display's
 * busy flag here, then reads the status again to report whether the switch took and which items
 * the board did not take.
 */
#include "app/ProgramCommands.h"

#include "app/Director.h"
#include "app/PowerButtonSetting.h"
#include "component/Application.h"
#include "forms/OsdManipulator.h"
#include "kiln/veld/Source/BiosInterface.h"
#include "oc/Broadcast.h"
#include "oc/BtnContronLib.h"
#include "oc/VdOcItemSet.h"

namespace {

// Switches take a fade of 2.5 s, the warning display 12.5 s; the client gives up first.
constexpr DWORD kSwitchPollMs = 20;

// Synchronize blocks until the call has run, which is why result can be captured by reference; if
// the application window is already gone the call never runs, and the default-constructed value is
// returned, e.g. false for a bool.
template <typename Call>
auto OnGuiThread(Call call) {
    decltype(call()) result{};
    Application().Synchronize([&] { result = call(); });
    return result;
}

CommandAnswer Said(AnswerResult result, const std::string& message) {
    CommandAnswer answer;
    answer.result = result;
    answer.messages.push_back(message);
    return answer;
}

std::string TurboWord(bool on) { return on ? "on" : "off"; }

ItemStatus ReadItem(const BiosItem& item, const char* unit) {
    ItemStatus status;
    status.id = item.Id();
    status.name = item.Name();
    status.unit = unit;
    status.read = ReadItemValue(item.Id(), status.index);
    if (status.read) status.text = item.IndexToString(status.index);
    return status;
}

// Slots that the primary item set lacks are skipped, so the list keeps the table's order but can
// hold fewer than four entries.
std::vector<ItemStatus> ReadPrimaryItems() {
    const struct {
        OcSlot slot;
        const char* unit;
    } slots[] = {{kSlotFsb, "MHz"}, {kSlotVcore, "V"}, {kSlotDram, "V"}, {kSlotNbCore, "V"}};
    std::vector<ItemStatus> items;
    for (const auto& s : slots)
        if (const BiosItem* item = VdOcPrimaryItemSet::Instance().Slot(s.slot)) items.push_back(ReadItem(*item, s.unit));
    return items;
}

}  // namespace

ProgramStatus ReadProgramStatus() {
    BtnContronLib& engine = BtnContronLib::Instance();
    PowerButtonSetting& settings = PowerButtonSetting::Instance();
    ProgramStatus s;
    s.turboOn = engine.IsTurboOn();
    s.turboButton = settings.GetButtonAction() == 1;
    const uint32_t type = settings.GetProfileType();
    // Types below the engine's preset count name presets, and higher types name a profile file.
    // With 3 presets, type 2 reports the third preset's name and type 3 reports the stored profile
    // name.
    s.profileIsFile = type >= engine.PresetCount();
    s.profile = s.profileIsFile ? settings.GetProfileName() : engine.PresetName(type);
    s.osd = settings.GetOsdEnabled();
    s.statusWindow = settings.GetStatusEnabled();
    s.switching = OsdManipulator::Instance().IsAnimating();
    s.items = ReadPrimaryItems();
    // A switch holds the engine through its writes and the service's answer (up to 10 s) while
    // it makes this list anew: the status does not wait for it.
    if (!s.switching) s.notTaken = engine.NotTaken();
    return s;
}

// The terminated flag is read through the GUI thread, the thread that sets it.
CommandAnswer ProgramCommands::Handle(const CommandRequest& request) {
    // Once the program is ending nothing new begins; a switch under way still finishes.
    if (OnGuiThread([] { return Application().Terminated(); })) return Said(AnswerResult::Refused, "Vantor is ending.");
    switch (request.kind) {
    case CommandKind::Status: {
        CommandAnswer answer;
        answer.status = OnGuiThread(ReadProgramStatus);
        return answer;
    }
    case CommandKind::Settings:
        Application().Synchronize([this] { m_director.OnMenuSettings(); });
        return Said(AnswerResult::Done, "The settings dialog is open.");
    case CommandKind::Exit:
        // Posted rather than synchronized, so the reply goes out without waiting for the main
        // window to handle the close.
        PostMessageA(m_mainWindow, WM_USER, BroadcastSignature, 0);  // the close command
        return Said(AnswerResult::Done, "Vantor is ending.");
    case CommandKind::Turbo: return Turbo(request);
    }
    // Reached only for a kind outside the cases above.
    return Said(AnswerResult::BadRequest, "Unknown command.");
}

CommandAnswer ProgramCommands::Turbo(const CommandRequest& request) {
    const TurboSwitch result = OnGuiThread([&] { return m_director.SwitchTurbo(request.target); });
    // Toggle wants the opposite of what the switch found, so wasOn true means off is wanted; On
    // and Off each want their own value.
    const bool wanted = request.target == TurboTarget::Toggle ? !result.wasOn : request.target == TurboTarget::On;
    switch (result.outcome) {
    case TurboOutcome::SwitchUnderWay:
        return Said(AnswerResult::Refused, "A switch is under way; nothing was changed. Try again when it is over.");
    case TurboOutcome::NotTurboButton:
        return Said(AnswerResult::Refused, "The button is not the turbo button; choose the turbo role in the settings first.");
    case TurboOutcome::SessionEnding: return Said(AnswerResult::Refused, "The session is ending; no switch starts.");
    case TurboOutcome::AlreadyThere: return Said(AnswerResult::Done, "Turbo is already " + TurboWord(wanted) + ".");
    case TurboOutcome::Started: break;
    }
    // Without wait, the answer returns as soon as the switch has started, before its result is
    // known.
    if (!request.wait) return Said(AnswerResult::Done, "Switching turbo " + TurboWord(wanted) + ".");
    return AfterSwitch(wanted);
}

// The feedback thread's busy flag clears once its switch is done: that is what there is to wait on.
CommandAnswer ProgramCommands::AfterSwitch(bool wanted) {
    while (OsdManipulator::Instance().IsAnimating()) Sleep(kSwitchPollMs);
    // The loop above polls every 20 ms on the server's thread, which leaves the GUI thread free to
    // run the switch; the status is then read afresh.
    CommandAnswer answer;
    answer.status = OnGuiThread(ReadProgramStatus);
    const ProgramStatus& s = *answer.status;
    // A state different from the wanted one means the switch did not take.
    if (s.turboOn != wanted) {
        answer.result = AnswerResult::Refused;
        answer.messages.push_back("Turbo stays " + TurboWord(s.turboOn) + ": the turbo profile cannot be used.");
        return answer;
    }
    answer.messages.push_back("Turbo is " + TurboWord(wanted) + ".");
    if (s.notTaken.empty()) return answer;
    answer.result = AnswerResult::NotTaken;
    std::string names;
    // Names are joined with ", ": items A and B give "A, B".
    for (const std::string& name : s.notTaken) names.append(names.empty() ? "" : ", ").append(name);
    answer.messages.push_back("Items the board did not take: " + names);
    return answer;
}
