// Where the power-scheme wrapper loads its DLLs from: the system folder by full path, and nothing
// when the folder is unknown (a bare "\Powrprof.dll" would be the current drive's root).
#include <gtest/gtest.h>

#include <string>

#include "app/PowerSchemeApi.h"

namespace {

// The current folder on drive C for the life of the object, with the two DLLs planted at the
// drive's root: the test prefix's Powrprof.dll stand-in, which offers every power-scheme
// function, and user32.dll.
class PlantedAtTheDriveRoot {
public:
    PlantedAtTheDriveRoot() {
        GetCurrentDirectoryA(MAX_PATH, m_previous);
        SetCurrentDirectoryA("C:\\windows\\temp");
        m_planted = CopyFileA("C:\\windows\\system32\\powrprof.dll", "C:\\Powrprof.dll", FALSE) &&
                    CopyFileA("C:\\windows\\system32\\user32.dll", "C:\\user32.dll", FALSE);
    }
    ~PlantedAtTheDriveRoot() {
        DeleteFileA("C:\\Powrprof.dll");
        DeleteFileA("C:\\user32.dll");
        SetCurrentDirectoryA(m_previous);
    }
    PlantedAtTheDriveRoot(const PlantedAtTheDriveRoot&) = delete;
    PlantedAtTheDriveRoot& operator=(const PlantedAtTheDriveRoot&) = delete;
    bool Planted() const { return m_planted; }

private:
    char m_previous[MAX_PATH] = {};
    bool m_planted = false;
};

TEST(PowerSchemeApi, WithoutTheSystemFolderNothingIsLoadedFromTheDrivesRoot) {
    const PlantedAtTheDriveRoot planted;
    ASSERT_TRUE(planted.Planted());
    for (const char* folder : {"", "\\", "windows\\system32"}) {
        const PowerSchemeApi api(folder);
        EXPECT_FALSE(api.IsAvailable()) << '"' << folder << '"';
        EXPECT_EQ(GetModuleHandleA("C:\\Powrprof.dll"), nullptr) << '"' << folder << '"';
    }
}

}  // namespace
