#pragma once
// What the turbo engine keeps on disk while turbo is on, so that a program ended in turbo (closed,
// killed, the power lost) comes back knowing the user's normal settings. Free of Windows: the
// file's reader and writer hand their bytes to these functions.
//
// Layout, little-endian: "VNTS", version 2, the time of the write (FILETIME, UTC), how the program
// ended (0 it has not ended or it ended without notice, 1 a clean end), the profile kind (0 preset
// level, 1 profile file), the preset level, the profile file's path (length, bytes), the normal
// pairs (count, pairs), the applied pairs (count, pairs), then the CRC-32 of all the bytes before
// it. Nothing may follow. Version 1 lacks the end word; its time is the switch's.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "oc/ClOcItemValue.h"

constexpr uint32_t kTurboStateVersion = 2;

enum class TurboProfile : uint32_t { Preset = 0, File = 1 };

struct TurboState {
    uint64_t savedAt = 0;  // FILETIME of the write, UTC
    bool cleanEnd = false;  // the program ended by its close command, its menu or the session's end
    TurboProfile profile = TurboProfile::Preset;
    uint32_t presetLevel = 0;
    std::string profilePath;
    ClOcItemValueList normal;   // the settings to come back to
    ClOcItemValueList applied;  // what the switch wrote, or what took of it once it was read back
};

// What the engine made of a saved state when it started.
enum class TurboStartup {
    Normal,        // nothing saved, or the board holds no turbo value any more: the settings in force are normal
    ResumedTurbo,  // an item holds its turbo value: turbo is on, the saved normal values come back next
    SetAside,      // the saved state does not decode: moved aside, not used
    Unreadable,    // the saved state cannot be read yet: no switch until it can
    OffAfterCrash, // turbo was on when the machine went down: the saved normal values were written back
};

std::vector<uint8_t> EncodeTurboState(const TurboState& state);

// False for anything but a whole, undamaged state of this version or version 1 (read as without a
// clean end); `state` is then unspecified.
// Never reserves memory for more pairs than the bytes hold.
bool DecodeTurboState(const uint8_t* data, size_t size, TurboState& state);

// CRC-32 as zlib and PNG compute it.
uint32_t Crc32(const uint8_t* data, size_t size);
