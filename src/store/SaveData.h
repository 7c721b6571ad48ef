// The in-memory save store: one item per key, keys and values in their encoded (Base64) form,
// exactly as the key's file name and content hold them. Items keep the order in which they
// were loaded and then first written.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace harfriz {

class SaveData {
  public:
    struct Item {
        std::string dKey;    // encoded key
        std::string dValue;  // encoded value: the whole content of the key's file
        // The last write of this item failed, so memory differs from disk and the next write
        // must go to disk even when the value is unchanged.
        bool unsaved = false;

        std::string key() const;  // decoded; throws SaveFormatError
        void key(const std::string& k);
        std::string value() const;  // decoded; throws SaveFormatError
        void value(const std::string& v);
    };

    std::string dId;  // kept for the file layout's sake; nothing sets or reads it

    Item* Find(const std::string& encodedKey);
    // Adds or replaces the item under its dKey, keeping an existing item's place.
    Item& Put(Item item);
    // Drops the item under the encoded key, if any; the others keep their order.
    void Remove(const std::string& encodedKey);
    const std::vector<Item>& Items() const { return items_; }
    size_t Size() const { return items_.size(); }

  private:
    std::vector<Item> items_;
    std::unordered_map<std::string, size_t> index_;
};

}  // namespace harfriz
