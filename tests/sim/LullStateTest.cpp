// The text form of the Lull.dll stand-in's state, natively.
#include <gtest/gtest.h>

#include "sim/LullState.h"

namespace {

using vlull::LullState;

TEST(LullState, EncodedStateDecodesToTheSame) {
    LullState state;
    state.supported = 0;
    state.level = 3;
    state.action = 0;
    state.eventCode = 0x80000000;
    state.failGet = 1;
    LullState back;
    vlull::DecodeState(vlull::EncodeState(state), back);
    EXPECT_EQ(vlull::EncodeState(back), vlull::EncodeState(state));
    EXPECT_EQ(back.eventCode, 0x80000000u);
}

// Only "level 2" is well formed. The later lines are a negative number, a button with one number,
// a pair where one is expected, a non-number, an unknown word and an extra token. Each is dropped,
// so "level -1" does not undo the 2.
TEST(LullState, BadLinesKeepWhatWasThere) {
    LullState state;
    vlull::DecodeState("level 2\nlevel -1\nbutton 4\nsupport 1 2\nfailget x\nnoise\nbutton 2 0x10 extra\n", state);
    const LullState defaults;
    EXPECT_EQ(state.level, 2u);
    EXPECT_EQ(state.action, defaults.action);
    EXPECT_EQ(state.eventCode, defaults.eventCode);
    EXPECT_EQ(state.supported, defaults.supported);
    EXPECT_EQ(state.failGet, defaults.failGet);
}

// Each field takes one number in a with b empty, while button needs both. A value above 32 bits
// and an unknown name are both refused.
TEST(LullState, SetFieldTakesOneNumberOrTheButtonsPair) {
    struct Case {
        const char *name, *a, *b;
        bool accepted;
    } const cases[] = {
        {"level", "4", "", true},        {"support", "0", "", true},   {"failget", "1", "", true},
        {"button", "2", "0x80000000", true}, {"button", "2", "", false}, {"level", "4", "5", false},
        {"level", "0x100000000", "", false}, {"colour", "1", "", false},
    };
    for (const Case& c : cases) {
        LullState state;
        EXPECT_EQ(vlull::SetField(state, c.name, c.a, c.b), c.accepted) << c.name << " " << c.a << " " << c.b;
    }
    LullState state;
    ASSERT_TRUE(vlull::SetField(state, "button", "2", "0x80000000"));
    EXPECT_EQ(state.action, 2u);
    EXPECT_EQ(state.eventCode, 0x80000000u);
}

}  // namespace
