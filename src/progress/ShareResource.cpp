/*
 * Reads the tunables JSON over built-in defaults, checks it, and puts the result on a single scene
 * object that survives scene loads. When that object has to be made, control normally runs from
 * instance() through the prefab's factory to Shipped, LoadFile and Parse, where a Checker
 * validates the entries. The Checker's readers write their output only when the value passed, and
 * problems gather in one list, so a single throw at the end can name the first and count the rest.
 * Shipped keeps the parsed values in a mutex-guarded static cache; the component holds its own
 * copy, so changing the component leaves the cache as it was.
 */
#include "progress/ShareResource.h"

#include <cctype>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/JsonFields.h"
#include "engine/platform/JsonText.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Engine.h"

namespace harfriz {

namespace {

using json = nlohmann::json;

// Searching backwards from position 0 can match only at the start, so this is a prefix test:
// "//note" is a comment, "a//b" is not.
bool IsComment(const std::string& key) {
    return key.rfind("//", 0) == 0;
}

// Collects every problem of a tunables text with the entry it belongs to.
class Checker {
  public:
    // The callback captures this, so problems found inside fields_ land in this object's list. A
    // copied or moved Checker would still report to the original; keep it in one place.
    explicit Checker(std::string source)
        : source_(std::move(source)), fields_([this](const std::string& entry, const std::string& what) {
              problems_.push_back(entry + ": " + what);
          }) {}

    void Problem(const std::string& entry, const std::string& what) { fields_.Problem(entry, what); }
    size_t count() const { return problems_.size(); }

    // Returns false and leaves out untouched on a bad value, so a tunable keeps its default while
    // the remaining entries are still checked.
    bool Int(const json& v, const std::string& entry, int min, int& out) {
        long long n = 0;
        if (!fields_.ReadInteger(v, entry, n)) return false;
        // The limit fits an int, and the test runs on the long long: 3000000000 is refused here
        // before the cast below could change its value.
        constexpr long long kMax = 1000000000;
        if (n < min || n > kMax) {
            Problem(entry, "must be from " + std::to_string(min) + " to " + std::to_string(kMax) + ", not " +
                               v.dump());
            return false;
        }
        out = static_cast<int>(n);
        return true;
    }

    bool Number(const json& v, const std::string& entry, float min, float max, float& out) {
        double d = 0;
        if (!fields_.ReadNumber(v, entry, d)) return false;
        // Written as a negated "inside the range" so that a NaN, for which both comparisons are
        // false, is refused too. Both bounds themselves are allowed.
        if (!(d >= min && d <= max)) {
            Problem(entry, "must be from " + Short(min) + " to " + Short(max) + ", not " + v.dump());
            return false;
        }
        out = static_cast<float>(d);
        return true;
    }

    bool String(const json& v, const std::string& entry, bool nonEmpty, std::string& out) {
        std::string s;
        if (!fields_.ReadString(v, entry, s)) return false;
        // With nonEmpty set, a text of nothing but spaces, tabs or line breaks counts as empty. A
        // text that passes is stored as written, without trimming.
        if (nonEmpty && s.find_first_not_of(" \t\r\n") == std::string::npos) {
            Problem(entry, "must not be empty");
            return false;
        }
        out = std::move(s);
        return true;
    }

    // All or nothing: the texts go to a local list first. For ["a", ""] the second is reported as
    // entry[1] and out keeps its previous list.
    void Strings(const json& v, const std::string& entry, std::vector<std::string>& out) {
        if (!fields_.IsArray(v, entry, "an array of strings")) return;
        if (v.empty()) {
            Problem(entry, "must hold at least one text");
            return;
        }
        std::vector<std::string> read;
        // Comparing the problem count before and after tells whether this entry added a problem,
        // without passing a flag through the loop. Earlier entries' problems do not matter.
        size_t before = count();
        for (size_t i = 0; i < v.size(); ++i) {
            std::string s;
            if (String(v[i], entry + "[" + std::to_string(i) + "]", true, s)) read.push_back(std::move(s));
        }
        if (count() == before) out = std::move(read);
    }

    void Colour(const json& v, const std::string& entry, engine::Color& out) {
        std::string s;
        if (!String(v, entry, false, s)) return;
        // Seven characters are '#' and six digits, nine add the alpha pair. The size is tested
        // first, so s[0] is not read from an empty string.
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
        // The cast matters: isxdigit is undefined for negative values, which a plain char can hold
        // for non-ASCII bytes.
        for (size_t i = 1; ok && i < s.size(); ++i) ok = std::isxdigit(static_cast<unsigned char>(s[i])) != 0;
        if (!ok) {
            Problem(entry, "must be a colour written \"#rrggbb\" or \"#rrggbbaa\", not \"" + s + "\"");
            return;
        }
        out = engine::Color::FromHex(s.c_str());
    }

    // Replaces the gradient as a whole once both lists are read without a problem. A missing list
    // is accepted and passed on empty; it does not fall back to the old gradient's keys.
    void Gradient(const json& v, const std::string& entry, engine::Gradient& out) {
        if (!fields_.IsObject(v, entry, "an object with \"colorKeys\" and \"alphaKeys\"")) return;
        std::vector<engine::Gradient::ColorKey> colours;
        std::vector<engine::Gradient::AlphaKey> alphas;
        size_t before = count();
        for (auto& [k, val] : v.items())
            if (!IsComment(k) && k != "colorKeys" && k != "alphaKeys")
                Problem(entry + "." + k, "is not a gradient member (\"colorKeys\", \"alphaKeys\")");
        // Shared walk over one key list: it builds the entry name, such as
        // "timeScoreGradient.colorKeys[2]", and leaves reading the element to the add callback.
        auto keys = [&](const char* name, auto add) {
            auto it = v.find(name);
            if (it == v.end()) return;
            std::string where = entry + "." + name;
            if (!fields_.IsArray(*it, where)) return;
            for (size_t i = 0; i < it->size(); ++i) add((*it)[i], where + "[" + std::to_string(i) + "]");
        };
        keys("colorKeys", [&](const json& k, const std::string& where) {
            // Object must succeed before the k["time"] lookups: indexing a const json object with
            // a missing key is undefined behaviour in nlohmann::json.
            if (!Object(k, where, {"time", "color"})) return;
            engine::Gradient::ColorKey key;
            Number(k["time"], where + ".time", 0, 1, key.time);
            Colour(k["color"], where + ".color", key.color);
            // The key is added even if its time or colour was refused. That does no harm, because
            // the count check at the end then discards both lists.
            colours.push_back(key);
        });
        keys("alphaKeys", [&](const json& k, const std::string& where) {
            if (!Object(k, where, {"time", "alpha"})) return;
            engine::Gradient::AlphaKey key;
            Number(k["time"], where + ".time", 0, 1, key.time);
            Number(k["alpha"], where + ".alpha", 0, 1, key.alpha);
            alphas.push_back(key);
        });
        if (count() == before) out = engine::Gradient(std::move(colours), std::move(alphas));
    }

    void Rewards(const json& v, const std::string& entry, std::vector<Tunables::DailyRewardItem>& out) {
        if (!fields_.IsArray(v, entry, "an array of rewards")) return;
        if (v.empty()) {
            Problem(entry, "must hold at least one reward (the day's prize is drawn from it)");
            return;
        }
        using Type = Tunables::DailyRearadType;
        // Names match exactly, including case: "coin" is refused while "Coin" is accepted. A new
        // reward type needs an entry here and in the message below.
        static const std::map<std::string, Type> kTypes = {{"Magnifire", Type::Magnifire},
                                                           {"Lamp", Type::Lamp},
                                                           {"ReArrange", Type::ReArrange},
                                                           {"Coin", Type::Coin}};
        std::vector<Tunables::DailyRewardItem> read;
        size_t before = count();
        for (size_t i = 0; i < v.size(); ++i) {
            std::string where = entry + "[" + std::to_string(i) + "]";
            // Skips just this reward when it is no object or lacks a member; the loop goes on so
            // that later rewards are checked in the same pass.
            if (!Object(v[i], where, {"Type", "Count"})) continue;
            Tunables::DailyRewardItem item;
            std::string type;
            if (String(v[i]["Type"], where + ".Type", false, type)) {
                auto it = kTypes.find(type);
                if (it == kTypes.end())
                    Problem(
                        where + ".Type",
                        "must be \"Magnifire\", \"Lamp\", \"ReArrange\" or \"Coin\", not \"" + type + "\"");
                else
                    item.Type = it->second;
            }
            // Read even when the type was refused, so one pass can report both faults of a reward.
            // The half-filled item is dropped with the list by the final count check.
            Int(v[i]["Count"], where + ".Count", 1, item.Count);
            read.push_back(item);
        }
        if (count() == before) out = std::move(read);
    }

    // An object with exactly these members (comments aside).
    bool Object(const json& v, const std::string& entry, std::initializer_list<const char*> members) {
        if (!fields_.IsObject(v, entry)) return false;
        bool ok = true;
        for (const char* m : members)
            if (!v.contains(m)) {
                Problem(entry, std::string("member \"") + m + "\" is missing");
                ok = false;
            }
        // An unknown member is reported but does not make the result false: false means the
        // members cannot be indexed. The caller can therefore go on to check the known ones.
        for (auto& [k, val] : v.items()) {
            if (IsComment(k)) continue;
            bool known = false;
            for (const char* m : members) known = known || k == m;
            if (!known) Problem(entry + "." + k, "is not a known member");
        }
        return ok;
    }

    // Does nothing without problems. With three, the message carries the first one and ends in
    // "(and 2 more problems)".
    void ThrowIfAny() const {
        if (problems_.empty()) return;
        std::string msg = source_ + ": " + problems_.front();
        if (problems_.size() > 1) msg += " (and " + std::to_string(problems_.size() - 1) + " more problems)";
        throw TunablesError(msg);
    }

  private:
    // Stream formatting keeps the limits short in messages: 1.0f becomes "1", where std::to_string
    // would give "1.000000".
    static std::string Short(float f) {
        std::ostringstream s;
        s << f;
        return s.str();
    }
    std::string source_;
    std::vector<std::string> problems_;
    // Declared after problems_, so the list its callback appends to is constructed first and
    // destroyed last.
    engine::JsonFields fields_;
};

}  // namespace

Tunables Tunables::Parse(const std::string& text, const std::string& source) {
    json doc;
    try {
        doc = engine::ParseJsonText(text);
    } catch (const engine::JsonTextError& e) {
        throw TunablesError(source + ": not valid JSON (" + e.what() + ")");
    }
    Checker c(source);
    if (!doc.is_object()) {
        c.Problem("the file", std::string("must hold one JSON object, not ") + doc.type_name());
        // A problem was recorded just above, so this throws, and the member loop below is reached
        // only with an object.
        c.ThrowIfAny();
    }
    Tunables t;
    // The tables point into the local t, so accepted values land straight in the result. They must
    // not outlive this call.
    const std::map<std::string, int*> ints = {
        {"extraWordCoins", &t.extraWordCoins},
        {"endLevelEarnCoin", &t.endLevelEarnCoin},
        {"videoEarnCoin", &t.videoEarnCoin},
        {"invitePrizeCoin", &t.invitePrizeCoin},
        {"minDailyCoin", &t.minDailyCoin},
        {"maxDailyCoin", &t.maxDailyCoin},
        {"rearrangeCost", &t.rearrangeCost},
        {"lightCost", &t.lightCost},
        {"magCost", &t.magCost},
    };
    const std::map<std::string, std::vector<std::string>*> texts = {{"notifTitles", &t.notifTitles},
                                                                    {"notifMessages", &t.notifMessages},
                                                                    {"LoadingTips", &t.LoadingTips}};
    const std::map<std::string, std::vector<DailyRewardItem>*> rewards = {
        {"dailyReward_day1", &t.dailyReward_day1},
        {"dailyReward_day2", &t.dailyReward_day2},
        {"dailyReward_day3", &t.dailyReward_day3},
        {"dailyReward_day4", &t.dailyReward_day4},
        {"dailyReward_day5", &t.dailyReward_day5}};

    // Members absent from the file are not visited and keep the defaults from Tunables. Refused
    // ones do too, but then the throw below discards t.
    for (auto& [key, v] : doc.items()) {
        if (IsComment(key)) continue;
        if (auto it = ints.find(key); it != ints.end()) {
            c.Int(v, key, 0, *it->second);
        } else if (key == "eachStarTime") {
            c.Int(v, key, 1, t.eachStarTime);  // the star estimate divides by it
        } else if (key == "inviteText") {
            c.String(v, key, true, t.inviteText);
        } else if (auto tt = texts.find(key); tt != texts.end()) {
            c.Strings(v, key, *tt->second);
        } else if (key == "timeScoreGradient") {
            c.Gradient(v, key, t.timeScoreGradient);
        } else if (auto rt = rewards.find(key); rt != rewards.end()) {
            c.Rewards(v, key, *rt->second);
        } else {
            c.Problem(key, "is not a tunable of the game");
        }
    }
    // Checked after the loop because it needs the final pair, whichever members the file names and
    // in whatever order. A file with only "minDailyCoin": 300 fails against the default maximum of
    // 200.
    if (t.minDailyCoin > t.maxDailyCoin)
        c.Problem("minDailyCoin", "(" + std::to_string(t.minDailyCoin) + ") is above maxDailyCoin (" +
                                      std::to_string(t.maxDailyCoin) + ")");
    c.ThrowIfAny();
    return t;
}

Tunables Tunables::LoadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw TunablesError(path.string() + ": cannot be read");
    std::ostringstream s;
    s << in.rdbuf();
    // Passes just the file name, so entry messages start with "tunables.json", while the
    // unreadable-file error above shows the whole path.
    return Parse(s.str(), path.filename().string());
}

const Tunables& Tunables::Shipped() {
    static std::mutex m;
    static std::map<std::filesystem::path, std::shared_ptr<const Tunables>> cache;
    // Held through the load as well, so two threads asking at once cannot both parse the file or
    // change the map together.
    std::lock_guard lock(m);
    std::filesystem::path path = engine::Paths::FindAsset(kAssetPath);
    if (path.empty()) throw TunablesError(std::string(kAssetPath) + ": not found among the game's assets");
    // Creates a null slot for a new path. If LoadFile throws, the slot stays null and the next
    // call tries again. Filled slots are not replaced, so returned references stay valid until
    // static destruction.
    auto& slot = cache[path];
    if (!slot) slot = std::make_shared<const Tunables>(LoadFile(path));
    return *slot;
}

const std::vector<Tunables::DailyRewardItem>& Tunables::DailyRewards(int day) const {
    // Static so that the reference returned for days such as 0 or 6 outlives the call.
    static const std::vector<DailyRewardItem> kNone;
    switch (day) {
        case 1:
            return dailyReward_day1;
        case 2:
            return dailyReward_day2;
        case 3:
            return dailyReward_day3;
        case 4:
            return dailyReward_day4;
        case 5:
            return dailyReward_day5;
        default:
            return kNone;
    }
}

std::shared_ptr<engine::Prefab> ShareResource::MakePrefab() {
    return engine::Prefab::Make("ShareResource", [](engine::Transform* parent) {
        engine::SceneObject* o = engine::CreateObject("ShareResource", parent);
        auto* s = o->AddComponent<ShareResource>();
        try {
            // The cast assigns the Tunables part alone; the component's Behaviour part, which ties
            // it to its object, is left as it is.
            static_cast<Tunables&>(*s) = Tunables::Shipped();
        } catch (const std::exception& e) {
            // The game's start checks the file and stops on a bad one; a later failure (a
            // test without assets) plays on with the defaults rather than crashing.
            engine::Log::Error(std::string("ShareResource: ") + e.what() + "; using the default tunables");
        }
        return o;
    });
}

// Tries the cheapest source first: the remembered reference, then an object of that name in the
// scene, then the registered template. An object of that name without the component is passed over
// and a new one is made.
ShareResource* ShareResource::instance() {
    if (ShareResource* s = _p.get()) return s;
    if (engine::SceneObject* o = engine::FindObject("ShareResource"))
        if (auto* s = o->GetComponent<ShareResource>()) {
            _p = s;
            return s;
        }
    // A template registered earlier under this name wins over ours.
    if (!engine::Resources::Get("ShareResource")) engine::Resources::Register(MakePrefab());
    engine::SceneObject* o = engine::Resources::Get("ShareResource")->Instantiate(nullptr);
    if (!o || !o->GetComponent<ShareResource>()) {
        // A template registered without the behaviour: fall back to ours.
        if (o) engine::Destroy(o);
        o = MakePrefab()->Instantiate(nullptr);
    }
    // Another template may give its object a different name, and the search above finds the
    // singleton by this one.
    o->SetName("ShareResource");
    engine::KeepAcrossLoads(o);
    _p = o->GetComponent<ShareResource>();
    return _p.get();
}

}  // namespace harfriz
