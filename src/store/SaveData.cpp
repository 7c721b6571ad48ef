/*
 * Keeps the items in a vector for their order and a map from encoded key to position for lookup.
 * Put and Remove must change both together, and either may invalidate pointers from Find.
 */
#include "store/SaveData.h"

#include "store/SaveText.h"

namespace harfriz {

std::string SaveData::Item::key() const {
    return SaveText::Decode(dKey);
}
void SaveData::Item::key(const std::string& k) {
    dKey = SaveText::Encode(k);
}
std::string SaveData::Item::value() const {
    return SaveText::Decode(dValue);
}
void SaveData::Item::value(const std::string& v) {
    dValue = SaveText::Encode(v);
}

SaveData::Item* SaveData::Find(const std::string& encodedKey) {
    auto it = index_.find(encodedKey);
    return it == index_.end() ? nullptr : &items_[it->second];
}

SaveData::Item& SaveData::Put(Item item) {
    if (Item* existing = Find(item.dKey)) {
        *existing = std::move(item);
        return *existing;
    }
    // Runs before the push: the size is still the new item's position, and its key has not been
    // moved away.
    index_.emplace(item.dKey, items_.size());
    items_.push_back(std::move(item));
    return items_.back();
}

void SaveData::Remove(const std::string& encodedKey) {
    auto it = index_.find(encodedKey);
    if (it == index_.end()) return;
    const size_t at = it->second;
    index_.erase(it);
    items_.erase(items_.begin() + static_cast<long>(at));
    // Removing position 1 of four turns positions 2 and 3 into 1 and 2.
    for (auto& [key, i] : index_)
        if (i > at) --i;
}

}  // namespace harfriz
