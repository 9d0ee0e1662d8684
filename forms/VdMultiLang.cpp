/*
 * Looks texts up in INI files below the program folder's LangFiles. VdMultiLang.ini maps a hex
 * language id to a language name, and that name's folder holds its translations. Every lookup
 * opens the files anew.
 */
#include "forms/VdMultiLang.h"

#include "component/ExeFolder.h"
#include "kiln/System/Source/IniAccess.h"

#include <cstdio>

namespace kiln {
namespace {

std::string LangFolder(const std::string& folder) { return folder + "LangFiles\\"; }

std::string Read(const std::string& file, const char* section, const std::string& key) {
    IniAccessor ini;
    // A file that cannot be opened reads as a missing entry, just as an absent key does.
    if (!ini.Open(file)) return kMissingText;
    std::string value;
    ini.ReadString(section, key.c_str(), kMissingText, value);
    return value;
}

std::string Hex(unsigned value, int digits) {
    char text[8];
    // Writes upper-case hex padded with zeros to `digits`: 0x0411 with 4 gives "0411", and 9 with
    // 2 gives "09".
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

}  // namespace

VdMultiLang& VdMultiLang::Instance() {
    static VdMultiLang* instance = new VdMultiLang();  // lives as long as the process
    return *instance;
}

std::string VdMultiLang::LanguageNameFor(const std::string& folder, LANGID id) {
    const std::string list = LangFolder(folder) + "VdMultiLang.ini";
    std::string name = Read(list, "Languages", Hex(id, 4));
    // Tries the full id first, then its low byte: for 0x0809 the keys are "0809" and then "09".
    // When neither is found, the name is English.
    if (name == kMissingText) name = Read(list, "Languages", Hex(id & 0x3FF & 0xFF, 2));
    return name == kMissingText ? "English" : name;
}

std::string VdMultiLang::LanguageFileFor(const std::string& folder, const std::string& name) {
    return LangFolder(folder) + name + "\\" + name + ".ini";
}

std::string VdMultiLang::TextFor(const std::string& folder, LANGID id, const std::string& key) {
    const std::string text = Read(LanguageFileFor(folder, LanguageNameFor(folder, id)), "Translations", key);
    if (text != kMissingText) return text;
    // Falls back to the English file; a miss there too returns kMissingText.
    return Read(LanguageFileFor(folder, "English"), "Translations", key);
}

std::string VdMultiLang::LanguageName() const { return LanguageNameFor(GetExeFolder(), GetSystemDefaultLangID()); }

std::string VdMultiLang::LanguageFile() const { return LanguageFileFor(GetExeFolder(), LanguageName()); }

std::string VdMultiLang::Text(const std::string& key) const { return TextFor(GetExeFolder(), GetSystemDefaultLangID(), key); }

}  // namespace kiln
