/*
 * Hands out full-screen ads and banners as shared objects that call back into the network that
 * made them. Load goes through StartLoad, which decides the fill at once and delivers it after the
 * delay. Show claims the single showing_ slot, Update runs its countdown, and CloseFullScreen or
 * the ad's Destroy frees it. Callers may keep ads longer than the network, so each ad checks a
 * weak alive_ token before it touches the network.
 */
#include "engine/services/SimulatedAdNetwork.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"

namespace engine::ads {

namespace {

double LoadDelay() {
    return std::max(0.0, Settings::GetDouble("ads.loadDelay", 1.0));
}
// Clamped, so 1.5 acts as 1 and a negative rate as 0.
double FillRate() {
    return std::clamp(Settings::GetDouble("ads.fillRate", 1.0), 0.0, 1.0);
}

}  // namespace

// A full-screen ad's life is Created, Loading, Loaded, Showing, Closed; a failed load returns it
// to Created, and Destroyed is final. Load is also accepted when Loaded or Closed, and the ad is
// then not ready until the new load fills. It must be owned by a shared_ptr, since Load and Show
// take handles to themselves.
class SimulatedAdNetwork::SimAd : public FullScreenAd, public std::enable_shared_from_this<SimAd> {
  public:
    enum class State { Created, Loading, Loaded, Showing, Closed, Destroyed };
    SimAd(SimulatedAdNetwork& net, Format format, std::string unitId)
        : net_(net), alive_(net.alive_), format_(format), unitId_(std::move(unitId)) {}

    Format format() const override { return format_; }
    const std::string& unitId() const override { return unitId_; }
    bool IsLoaded() const override { return state == State::Loaded; }

    void Load() override {
        if (!Alive() || state == State::Loading || state == State::Showing || state == State::Destroyed)
            return;
        state = State::Loading;
        // A weak handle, so a pending load does not keep a dropped ad alive.
        std::weak_ptr<SimAd> self = shared_from_this();
        net_.StartLoad([self](bool filled) {
            auto ad = self.lock();
            // A Destroy during the load has changed the state, so the late result is dropped
            // without an event.
            if (!ad || ad->state != State::Loading) return;
            if (filled) {
                // Set before the event, so a handler can call Show right away.
                ad->state = State::Loaded;
                ad->OnAdLoaded.Invoke();
            } else {
                ad->state = State::Created;
                ad->OnAdFailedToLoad.Invoke("No fill");
            }
        });
    }

    void Show() override {
        if (!Alive() || state == State::Destroyed) return;
        std::string why;
        // A refusal leaves the state alone: an ad turned away because another is showing stays
        // Loaded and can be shown later.
        if (state != State::Loaded)
            why = "Ad is not ready";
        else if (!net_.Show(shared_from_this()))
            why = "Another ad is showing";
        if (!why.empty()) {
            // Reported later on the main thread, as an SDK would, never from inside Show().
            std::weak_ptr<SimAd> self = shared_from_this();
            net_.main_.Post([self, why] {
                if (auto ad = self.lock(); ad && ad->state != State::Destroyed)
                    ad->OnAdFailedToShow.Invoke(why);
            });
            return;
        }
        // The slot is already claimed here. Unlike a failure, the opening event is raised inside
        // this call.
        state = State::Showing;
        OnAdOpening.Invoke();
    }

    void Destroy() override {
        // Gives the slot back at once, without OnAdClosed, so another ad can be shown straight
        // away.
        if (state == State::Showing && Alive()) net_.showing_.reset();
        state = State::Destroyed;
    }

    bool Alive() const { return !alive_.expired(); }

    State state = State::Created;

  private:
    SimulatedAdNetwork& net_;
    // Expires with the network; net_ may be used only while this has not.
    std::weak_ptr<bool> alive_;
    Format format_;
    std::string unitId_;
};

// Keeps separate flags instead of one state, so a Hide during loading still holds when the load
// fills.
class SimulatedAdNetwork::SimBanner : public BannerAd, public std::enable_shared_from_this<SimBanner> {
  public:
    SimBanner(SimulatedAdNetwork& net, BannerPosition pos) : position(pos), net_(net), alive_(net.alive_) {}
    void Load() override {
        if (alive_.expired() || loading_ || destroyed_) return;
        std::weak_ptr<SimBanner> self = shared_from_this();
        if (!Settings::GetBool("ads.banner", false)) {
            // An empty strip is only clutter on a desktop: no banner unless asked for.
            net_.main_.Post([self] {
                if (auto b = self.lock(); b && !b->destroyed_) b->OnAdFailedToLoad.Invoke("No fill");
            });
            return;
        }
        // Blocks a second Load until the result arrives.
        loading_ = true;
        net_.StartLoad([self](bool filled) {
            auto b = self.lock();
            if (!b || b->destroyed_) return;
            b->loading_ = false;
            // A failed reload clears this too, so a banner that was visible disappears.
            b->loaded = filled;
            if (filled)
                b->OnAdLoaded.Invoke();
            else
                b->OnAdFailedToLoad.Invoke("No fill");
        });
    }
    void Show() override { hidden_ = false; }
    void Hide() override { hidden_ = true; }
    void Destroy() override { destroyed_ = true; }
    bool visible() const override { return loaded && !hidden_ && !destroyed_; }

    BannerPosition position;
    bool loaded = false;

  private:
    SimulatedAdNetwork& net_;
    std::weak_ptr<bool> alive_;
    bool loading_ = false, hidden_ = false, destroyed_ = false;
};

SimulatedAdNetwork::SimulatedAdNetwork(MainThreadQueue& mainThread)
    : main_(mainThread.poster()), alive_(std::make_shared<bool>(true)), worker_(std::make_unique<Worker>()) {}

SimulatedAdNetwork::~SimulatedAdNetwork() {
    // After the worker is gone, expiring alive_ turns Load and Show on surviving ads into no-ops.
    worker_.reset();
    alive_.reset();
}

void SimulatedAdNetwork::Initialize(const std::string& appId) {
    if (initialized_) return;
    initialized_ = true;
    Log::Info("ads: simulated network started for application " + appId);
}

std::shared_ptr<FullScreenAd> SimulatedAdNetwork::NewInterstitial(const std::string& unitId) {
    return std::make_shared<SimAd>(*this, Format::Interstitial, unitId);
}

std::shared_ptr<FullScreenAd> SimulatedAdNetwork::NewRewarded(const std::string& unitId) {
    return std::make_shared<SimAd>(*this, Format::Rewarded, unitId);
}

std::shared_ptr<BannerAd> SimulatedAdNetwork::NewBanner(const std::string&, BannerPosition position) {
    auto b = std::make_shared<SimBanner>(*this, position);
    // Only a weak handle is kept: the caller owns the banner, and dropping it takes it off the
    // screen.
    banners_.push_back(b);
    return b;
}

// The fill is drawn on the calling thread and only its result travels through the worker, so draws
// follow the order of the Load calls. At rate 0.7 a draw of 0.42 fills and 0.85 does not; rates 0
// and 1 decide without a draw and leave the generator where it was.
void SimulatedAdNetwork::StartLoad(std::function<void(bool)> done) {
    const double delay = LoadDelay(), fill = FillRate();
    // The seed is taken once, at the first load; later changes to the setting have no effect.
    if (!seeded_) {
        seeded_ = true;
        const std::string seed = Settings::GetString("ads.seed", "");
        random_.seed(seed.empty() ? std::random_device{}()
                                  : static_cast<unsigned>(Settings::GetInt("ads.seed")));
    }
    // The network's own generator: the game's random sequence stays untouched by ads.
    const bool filled =
        fill >= 1 || (fill > 0 && std::uniform_real_distribution<double>(0, 1)(random_) < fill);
    MainThreadQueue::Poster main = main_;
    worker_->After(delay,
                   [main, filled, done = std::move(done)] { main.Post([done, filled] { done(filled); }); });
}

// Claims the slot and fixes the countdown length for this showing. The caller marks the ad as
// Showing only after this returns true.
bool SimulatedAdNetwork::Show(const std::shared_ptr<SimAd>& ad) {
    if (showing_) return false;
    showing_ = ad;
    const bool rewarded = ad->format() == Format::Rewarded;
    length_ = static_cast<float>(std::max(0.0, rewarded ? Settings::GetDouble("ads.videoSeconds", 5)
                                                        : Settings::GetDouble("ads.interstitialSeconds", 3)));
    secondsLeft_ = length_;
    rewardEarned_ = false;
    return true;
}

void SimulatedAdNetwork::Update(float unscaledDelta) {
    if (!showing_) return;
    if (showing_->state != SimAd::State::Showing) {
        showing_.reset();
        return;
    }
    // Negative deltas count as 0, so the countdown cannot grow. With 5 seconds and steps of 2 it
    // goes 3, 1, 0, and the third call pays the reward. The ad then stays up until it is closed.
    secondsLeft_ = std::max(0.0f, secondsLeft_ - std::max(0.0f, unscaledDelta));
    if (secondsLeft_ <= 0 && !rewardEarned_) {
        // Set before the handler runs, so the reward is paid once per showing.
        rewardEarned_ = true;
        if (showing_->format() == Format::Rewarded) {
            Reward r{Settings::GetString("ads.rewardType", "coins"),
                     Settings::GetDouble("ads.rewardAmount", 10)};
            // This copy keeps the ad alive if the handler closes or destroys it, which empties
            // showing_.
            std::shared_ptr<SimAd> ad = showing_;
            ad->OnUserEarnedReward.Invoke(r);
        }
    }
}

void SimulatedAdNetwork::CloseFullScreen() {
    // The slot is emptied before OnAdClosed, so its handler can show the next ad immediately.
    std::shared_ptr<SimAd> ad = std::move(showing_);
    showing_.reset();
    if (!ad || ad->state != SimAd::State::Showing) return;
    ad->state = SimAd::State::Closed;
    ad->OnAdClosed.Invoke();
}

OnScreen SimulatedAdNetwork::onScreen() const {
    OnScreen s;
    if (showing_ && showing_->state == SimAd::State::Showing) {
        s.fullScreen = true;
        s.format = showing_->format();
        s.unitId = showing_->unitId();
        s.secondsLeft = secondsLeft_;
        s.length = length_;
        // rewardEarned_ is also set when an interstitial's countdown ends, hence the format test.
        s.rewardEarned = rewardEarned_ && showing_->format() == Format::Rewarded;
    }
    // With several visible banners, the one created last gives the position.
    for (const auto& w : banners_)
        if (auto b = w.lock(); b && b->visible()) {
            s.banner = true;
            s.bannerPosition = b->position;
        }
    return s;
}

}  // namespace engine::ads
