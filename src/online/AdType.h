// The kinds of ad the game asks for.
#pragma once

namespace harfriz {

enum class AdType { RewardedVideo = 0, HourlyRewardedVideo = 1, Interstitial = 2, Banner = 3 };

}  // namespace harfriz
