#pragma once
// The texts of the program's windows, in the system's language, from the files below
// "LangFiles" beside the program. Nothing is cached: the files may change while it runs.
#include <windows.h>

#include <string>

namespace kiln {

// The text of a missing entry: the default of every read, and a read that returns it failed.
constexpr const char* kMissingText = "Error 737";

class VdMultiLang {
public:
    static VdMultiLang& Instance();

    std::string LanguageName() const;
    std::string LanguageFile() const;
    // The language's text for the key, else the English one, else "Error 737".
    std::string Text(const std::string& key) const;

    // The same lookups below any program folder (ending in a backslash) for any language id.
    static std::string LanguageNameFor(const std::string& folder, LANGID id);
    static std::string LanguageFileFor(const std::string& folder, const std::string& name);
    static std::string TextFor(const std::string& folder, LANGID id, const std::string& key);

private:
    VdMultiLang() = default;
};

}  // namespace kiln
