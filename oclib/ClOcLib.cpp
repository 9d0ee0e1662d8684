// The exports of ClOcLib.dll, over the same item set, ratio and profile code as the tray program.
// The item set is built on first use and kept until the process ends; calls come from one
// thread at a time, so nothing here is locked.
#include "oclib/ClOcLib.h"

#include <windows.h>

#include <cstring>

#include "kiln/veld/Source/BiosInterface.h"
#include "oc/BroadcastMessage.h"
#include "oc/ClOcItemProfile.h"
#include "oc/OcSettings.h"
#include "oc/SysCtrlPipe.h"
#include "oc/VdOcItemSet.h"
#include "oclib/VdAcpiBinding.h"

static_assert(sizeof(ClOcItemInfo) == 52, "the record callers allocate is 52 bytes");

namespace {

UINT g_broadcastMessage = 0;

// Tells the tray program (and anyone listening) that another program changed the settings.
void PostOcChanged() { PostOcSettingsChanged(g_broadcastMessage, 0); }

BiosItem* SlotItem(size_t slot) { return VdOcPrimaryItemSet::Instance().Slot(slot); }

// Built in a record of our own and copied whole, so the caller's 52 bytes are all that is
// written; a name of 32 bytes or more keeps its first 31 characters.
int32_t Query(size_t slot, ClOcItemInfo* out) {
    if (!out) return 0;
    const BiosItem* item = SlotItem(slot);
    if (!item) return 0;
    ClOcItemInfo info = {};
    info.indexCount = item->GetIndexCount();
    info.minDenominator = 1;
    info.stepDenominator = 1;
    if (info.indexCount > 0) item->IndexToRational(0, info.minNumerator, info.minDenominator);
    if (info.indexCount > 1) {
        item->IndexToRational(1, info.stepNumerator, info.stepDenominator);
        // 32-bit arithmetic as the item's own, without signed overflow.
        info.stepNumerator = int32_t(uint32_t(info.stepNumerator) - uint32_t(info.minNumerator));
    }
    const char* name = item->Name();
    std::memcpy(info.name, name, strnlen(name, sizeof info.name - 1));
    std::memcpy(out, &info, sizeof info);
    return 1;
}

int32_t Get(size_t slot, uint32_t* index) {
    if (!index) return 0;
    const BiosItem* item = SlotItem(slot);
    uint32_t value = 0;
    if (!item || !ReadItemValue(item->Id(), value)) return 0;
    *index = value;
    return 1;
}

// Only a change is written, and only a written change is announced.
int32_t Set(size_t slot, uint32_t index) {
    const BiosItem* item = SlotItem(slot);
    if (!item || WriteChange(item->Id(), index) != ChangeOutcome::Written) return 0;
    NotifySysCtrlServiceDirect();
    PostOcChanged();
    return 1;
}

// The ratio's pairs stand where the ratio item stands in group 3. A board that lists no item
// gives nothing to save, and an earlier file under that name stays.
int32_t SaveProfile(const char* path) {
    if (!path) return 0;
    VdOcPrimaryItemSet::Instance();
    const ClOcItemValueList list = CaptureCurrentValues(RatioPairs::AtRatioItem);
    return !list.empty() && WriteProfileFile(path, list) ? 1 : 0;
}

// Nothing of a file that is not a whole profile of this board is written, and nothing is announced.
int32_t LoadProfile(const char* path) {
    if (!path) return 0;
    VdOcPrimaryItemSet::Instance();
    ClOcItemValueList items;
    if (LoadBoardProfile(path, items) != ProfileFault::None) return 0;
    VdOcPrimaryItemSet::Instance().Apply(items);
    PostOcChanged();
    return 1;
}

// No exception crosses an export: the caller gets the function's failure value instead.
template <typename Body>
int32_t Guarded(int32_t failure, Body body) noexcept {
    try {
        return body();
    } catch (...) {
        return failure;
    }
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    if (!BindVdAcpiBeside(self)) return FALSE;
    g_broadcastMessage = RegisterBroadcastMessage();
    return TRUE;
}

int32_t CLOCLIB_API ClOcQueryFsbFrquencyInfo(ClOcItemInfo* info) { return Guarded(0, [&] { return Query(kSlotFsb, info); }); }
int32_t CLOCLIB_API ClOcQueryDramVoltInfo(ClOcItemInfo* info) { return Guarded(0, [&] { return Query(kSlotDram, info); }); }
int32_t CLOCLIB_API ClOcQueryVcoreVoltInfo(ClOcItemInfo* info) { return Guarded(0, [&] { return Query(kSlotVcore, info); }); }
int32_t CLOCLIB_API ClOcQueryNbCoreVoltInfo(ClOcItemInfo* info) { return Guarded(0, [&] { return Query(kSlotNbCore, info); }); }

int32_t CLOCLIB_API ClOcGetFsbFrquency(uint32_t* index) { return Guarded(0, [&] { return Get(kSlotFsb, index); }); }
int32_t CLOCLIB_API ClOcGetDramVolt(uint32_t* index) { return Guarded(0, [&] { return Get(kSlotDram, index); }); }
int32_t CLOCLIB_API ClOcGetVcoreVolt(uint32_t* index) { return Guarded(0, [&] { return Get(kSlotVcore, index); }); }
int32_t CLOCLIB_API ClOcGetNbCoreVolt(uint32_t* index) { return Guarded(0, [&] { return Get(kSlotNbCore, index); }); }

int32_t CLOCLIB_API ClOcSetFsbFrquency(uint32_t index) { return Guarded(0, [&] { return Set(kSlotFsb, index); }); }
int32_t CLOCLIB_API ClOcSetDramVolt(uint32_t index) { return Guarded(0, [&] { return Set(kSlotDram, index); }); }
int32_t CLOCLIB_API ClOcSetVcoreVolt(uint32_t index) { return Guarded(0, [&] { return Set(kSlotVcore, index); }); }
int32_t CLOCLIB_API ClOcSetNbCoreVolt(uint32_t index) { return Guarded(0, [&] { return Set(kSlotNbCore, index); }); }

int32_t CLOCLIB_API ClOcSaveCurrentOcProfile(const char* path) { return Guarded(0, [&] { return SaveProfile(path); }); }
int32_t CLOCLIB_API ClOcLoadProfile(const char* path) { return Guarded(0, [&] { return LoadProfile(path); }); }

int32_t CLOCLIB_API ClOcIsFrugalMode(void) { return Guarded(0, [] { return int32_t(FrugalModeOn()); }); }
