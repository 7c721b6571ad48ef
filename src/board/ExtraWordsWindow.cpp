#include "board/ExtraWordsWindow.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "store/ORVEXAPI.h"

namespace harfriz {

bool ExtraWordsWindow::CanAddWord(const std::string& word) const {
    return std::find(inventory.begin(), inventory.end(), word) == inventory.end() &&
           !ORVEXAPI::GetBool("FoundExtra." + word, false);
}

void ExtraWordsWindow::AddExtraWord(const std::string& word) {
    inventory.push_back(word);
    SaveInventory();
    ORVEXAPI::SetBool("FoundExtra." + word, true);
}

void ExtraWordsWindow::SaveInventory() const {
    ORVEXAPI::SetString("Inventory", nlohmann::json(inventory).dump(4));
}

void ExtraWordsWindow::Start() {
    inventory.clear();
    std::string stored = ORVEXAPI::GetString("Inventory", "[]");
    try {
        nlohmann::json j = nlohmann::json::parse(stored);
        if (!j.is_array()) throw std::runtime_error("not an array");
        for (const auto& e : j)
            if (e.is_string()) inventory.push_back(e.get<std::string>());
    } catch (const std::exception& e) {
        // Keep the stored value as it is: the next new word rewrites it.
        engine::Log::Warning(std::string("ExtraWordsWindow: the stored \"Inventory\" cannot be read (") + e.what() +
                             "); starting with an empty list");
    }
}

}  // namespace harfriz
