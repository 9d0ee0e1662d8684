#include "app/TurboReport.h"

namespace {

constexpr size_t kNamesShown = 3;

// The language files hold "%1" and "%2" where the words go; they are replaced, never given to a
// formatting function, so a text cannot make the program read what is not there.
std::string Fill(const std::string& text, const std::string& first, const std::string& second = {}) {
    std::string filled;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool mark = text[i] == '%' && i + 1 < text.size() && (text[i + 1] == '1' || text[i + 1] == '2');
        if (!mark) {
            filled += text[i];
            continue;
        }
        filled += text[++i] == '1' ? first : second;
    }
    return filled;
}

}  // namespace

std::string NamesText(const std::string& key, const std::vector<std::string>& names, TextsPort& texts) {
    if (names.empty()) return {};
    std::string list;
    for (size_t i = 0; i < names.size() && i < kNamesShown; ++i) list += (i == 0 ? "" : ", ") + names[i];
    if (names.size() > kNamesShown) list = Fill(texts.Text("AndMore"), list, std::to_string(names.size() - kNamesShown));
    return Fill(texts.Text(key), list);
}

void ReportNotTaken(const std::vector<std::string>& names, TextsPort& texts, MainWindowPort& mainWindow) {
    if (!names.empty()) mainWindow.ShowBalloon(NotTakenText(names, texts));
}

void ReportChangedNormal(const std::vector<std::string>& names, TextsPort& texts, MainWindowPort& mainWindow) {
    if (!names.empty()) mainWindow.ShowBalloon(NamesText("NormalChanged", names, texts));
}
