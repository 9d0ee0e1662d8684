#pragma once
// Mouse buttons, shift states and cursors carried by the input events.
#include <cstdint>

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

enum TShiftFlag : uint8_t {
    ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64
};
using TShiftState = uint8_t;

enum class TCursor { crDefault, crHandPoint };
