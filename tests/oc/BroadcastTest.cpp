#include "component/ExeFolder.h"
#include "oc/Broadcast.h"

#include <gtest/gtest.h>

namespace {

TEST(Broadcast, WParamCarriesSignatureAndEventCode) {
    EXPECT_EQ(MakeBroadcastWParam(BroadcastButtonEvent), 0x2255u);
    EXPECT_EQ(MakeBroadcastWParam(BroadcastOcChanged), 0x2355u);
    EXPECT_TRUE(HasBroadcastSignature(0x2255));
    EXPECT_TRUE(HasBroadcastSignature(0x155));
    EXPECT_FALSE(HasBroadcastSignature(0x2254));
}

TEST(ExeFolder, CutAfterTheLastBackslashOrTheDrive) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\Program Files\\Vantor\\Vantor.exe", "C:\\Program Files\\Vantor\\"},
        {"\\\\server\\share\\Vantor.exe", "\\\\server\\share\\"},
        {"C:Vantor.exe", "C:"},
        {"Vantor.exe", ""},
        {"", ""},
    };
    for (const auto& [path, folder] : cases) EXPECT_EQ(ExeFolderFromPath(path), folder) << path;
}

// Only these name one file wherever the current folder is; the rest would be searched for.
TEST(ExeFolder, FullPathsAreADriveWithItsRootOrAServer) {
    const std::pair<const char*, bool> cases[] = {
        {"C:\\Windows\\system32\\Powrprof.dll", true},
        {"z:/bin/VdAcpi.dll", true},
        {"\\\\server\\share\\VdAcpi.dll", true},
        {"\\Powrprof.dll", false},  // the current drive's root
        {"C:VdAcpi.dll", false},     // the current folder of drive C
        {"VdAcpi.dll", false},
        {".\\VdAcpi.dll", false},
        {"\\\\\\x.dll", false},
        {"\\\\Powrprof.dll", false},  // a server without a share
        {"1:\\x.dll", false},
        {"", false},
    };
    for (const auto& [path, full] : cases) EXPECT_EQ(IsFullPath(path), full) << path;
}

}  // namespace
