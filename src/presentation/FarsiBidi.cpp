/*
 * Turns a shaped line from logical into visual order with FriBidi. Types, bracket pairs and levels
 * are computed from the logical text, while mirroring and reordering act on the shaped copy, so
 * both strings must have the same length. RightToLeftLine settles the paragraph direction before
 * the levels are computed.
 */
#include "presentation/FarsiBidi.h"

#include <fribidi.h>

#include <numeric>
#include <vector>

namespace harfriz::bidi {

bool RightToLeftLine(const std::u32string& logical) {
    // Position does not matter: one Persian letter after several Latin words gives true, while
    // digits or punctuation alone give false.
    for (char32_t c : logical) {
        FriBidiCharType t = fribidi_get_bidi_type(static_cast<FriBidiChar>(c));
        if (FRIBIDI_IS_LETTER(t) && FRIBIDI_IS_RTL(t)) return true;
    }
    return false;
}

std::u32string VisualOrder(const std::u32string& logical, const std::u32string& shown) {
    const auto n = static_cast<FriBidiStrIndex>(logical.size());
    if (n == 0) return {};
    std::vector<FriBidiChar> chars(logical.begin(), logical.end());
    std::vector<FriBidiCharType> types(logical.size());
    std::vector<FriBidiBracketType> brackets(logical.size());
    std::vector<FriBidiLevel> levels(logical.size());
    fribidi_get_bidi_types(chars.data(), n, types.data());
    fribidi_get_bracket_types(chars.data(), n, types.data(), brackets.data());
    FriBidiParType direction = RightToLeftLine(logical) ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
    std::vector<FriBidiChar> visual(shown.begin(), shown.end());
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction, levels.data()) == 0)
        return shown;  // out of memory: the logical order is still readable
    // Mirroring comes before reordering, while visual[i] and levels[i] still describe the same
    // logical position.
    for (size_t i = 0; i < visual.size(); ++i) {
        FriBidiChar mirror = 0;
        if (visual[i] != kSwallowed && FRIBIDI_LEVEL_IS_RTL(levels[i]) &&
            fribidi_get_mirror_char(visual[i], &mirror))
            visual[i] = mirror;
    }
    std::vector<FriBidiStrIndex> map(logical.size());
    std::iota(map.begin(), map.end(), 0);
    if (fribidi_reorder_line(FRIBIDI_FLAG_REORDER_NSM, types.data(), n, 0, direction, levels.data(),
                             visual.data(), map.data()) == 0)
        return shown;
    // Swallowed entries are dropped only now, because removing them earlier would shift the
    // characters against their types and levels.
    std::u32string out;
    out.reserve(visual.size());
    for (FriBidiChar c : visual)
        if (c != kSwallowed) out.push_back(static_cast<char32_t>(c));
    return out;
}

}  // namespace harfriz::bidi
