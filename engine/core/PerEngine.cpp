/*
 * Links fields to values by index: the names and touch functions sit in two parallel process-wide
 * lists, while the values sit in the running Context under the same index. Registration only
 * appends, so an index stays valid across engines.
 */
#include "engine/core/PerEngine.h"

namespace engine {
namespace {
// Function-local: the fields register from static initialisers in any order.
std::vector<std::string>& Names() {
    static std::vector<std::string> names;
    return names;
}
std::vector<std::function<void()>>& Touches() {
    static std::vector<std::function<void()>> touches;
    return touches;
}
}  // namespace

const std::vector<std::string>& PerEngineNames() {
    return Names();
}

bool PerEngineHasValue(const std::string& name) {
    Context& c = Context::Require(name.c_str());
    for (size_t i = 0; i < Names().size() && i < c.perEngine_.size(); ++i)
        if (Names()[i] == name && c.perEngine_[i]) return true;
    return false;
}

bool PerEngineTouch(const std::string& name) {
    for (size_t i = 0; i < Names().size(); ++i)
        if (Names()[i] == name) {
            Touches()[i]();
            return true;
        }
    return false;
}

namespace detail {

size_t RegisterPerEngine(const char* name, std::function<void()> touch) {
    Touches().push_back(std::move(touch));
    Names().emplace_back(name);
    return Names().size() - 1;
}

std::shared_ptr<void>& PerEngineSlot(size_t index, const char* name) {
    Context& c = Context::Require(name);
    // Makes room for every field registered so far, not just this one. Growing can move the slots,
    // so a slot reference should not be kept across calls; the values they point to stay put.
    if (index >= c.perEngine_.size()) c.perEngine_.resize(Names().size());
    return c.perEngine_[index];
}

}  // namespace detail
}  // namespace engine
