#include "engine/ui/Text.h"

#include <utf8.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Context.h"
#include "engine/render/TextMetrics.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

TextMetrics& Metrics() {
    if (Context* e = Context::Current())
        if (TextMetrics* m = e->Find<TextMetrics>()) return *m;
    static ApproximateTextMetrics fallback;
    return fallback;
}

// Paragraphs split at "\n", "\r\n" or "\r"; the text made valid UTF-8 first so that no
// back end is handed broken bytes.
std::vector<std::string> Paragraphs(const std::string& raw) {
    std::string text = utf8::replace_invalid(raw);
    std::vector<std::string> out(1);
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    return out;
}

struct Measurer {
    TextMetrics& m;
    const std::string& font;
    float px;
    float Width(const std::string& s) const { return s.empty() ? 0 : m.Measure(s, font, px).x; }
};

// Splits at single spaces, keeping empty words so runs of spaces survive.
std::vector<std::string> Words(const std::string& para) {
    std::vector<std::string> words;
    size_t pos = 0;
    for (;;) {
        size_t sp = para.find(' ', pos);
        words.push_back(para.substr(pos, sp == std::string::npos ? std::string::npos : sp - pos));
        if (sp == std::string::npos) return words;
        pos = sp + 1;
    }
}

std::vector<std::string> CodePoints(const std::string& word) {
    std::vector<std::string> out;
    for (auto it = word.begin(); it != word.end();) {
        auto start = it;
        utf8::next(it, word.end());
        out.emplace_back(start, it);
    }
    return out;
}

// Greedy wrapping. Forward: lines fill from the start of the string. From the end: lines
// fill from its end, each keeping its own left-to-right order, and the first line made is
// the top one. A word wider than a line is broken between code points.
std::vector<std::string> WrapParagraph(const std::string& para, const Measurer& ms, float width,
                                       bool fromEnd) {
    std::vector<std::string> words = Words(para);
    if (fromEnd) std::reverse(words.begin(), words.end());
    auto join = [fromEnd](const std::string& line, const std::string& piece, const char* sep) {
        return fromEnd ? piece + sep + line : line + sep + piece;
    };
    std::vector<std::string> lines;
    std::string current;
    bool empty = true;  // `current` holds nothing yet (not even an empty word)
    for (const std::string& word : words) {
        std::string candidate = empty ? word : join(current, word, " ");
        if (ms.Width(candidate) <= width) {
            current = std::move(candidate);
            empty = false;
            continue;
        }
        if (!empty) lines.push_back(current);
        current.clear();
        empty = true;
        if (ms.Width(word) <= width) {
            current = word;
            empty = false;
            continue;
        }
        std::vector<std::string> cps = CodePoints(word);
        if (fromEnd) std::reverse(cps.begin(), cps.end());
        for (const std::string& cp : cps) {
            if (!empty && ms.Width(join(current, cp, "")) > width) {
                lines.push_back(current);
                current.clear();
                empty = true;
            }
            current = join(current, cp, "");
            empty = false;
        }
    }
    lines.push_back(current);
    return lines;
}

// Letters of the right-to-left scripts (Hebrew, Arabic, Syriac, Thaana, NKo, ... and the
// Hebrew and Arabic presentation forms).
bool HoldsRightToLeftLetter(const std::string& para) {
    for (auto it = para.begin(); it != para.end();) {
        std::uint32_t cp = utf8::next(it, para.end());
        if ((cp >= 0x0590 && cp <= 0x08FF) || (cp >= 0xFB1D && cp <= 0xFDFF) ||
            (cp >= 0xFE70 && cp <= 0xFEFF))
            return true;
    }
    return false;
}

struct Lines {
    std::vector<std::string> text;
    std::vector<bool> rightToLeft;  // per line: its paragraph reads right to left
    float lineHeight = 0;
    float maxWidth = 0;
};

// `rtlText`: the text is in visual order with right-to-left paragraphs (see SetWrapFromEnd);
// a paragraph without any right-to-left letter still reads, and so wraps, left to right.
Lines MakeLines(const std::vector<std::string>& paras, const Measurer& ms, bool wrap, bool rtlText,
                float width, float spacing) {
    Lines out;
    for (const auto& p : paras) {
        bool rtl = rtlText && HoldsRightToLeftLetter(p);
        if (wrap && width > 0) {
            for (auto& l : WrapParagraph(p, ms, width, rtl)) {
                out.text.push_back(std::move(l));
                out.rightToLeft.push_back(rtl);
            }
        } else {
            out.text.push_back(p);
            out.rightToLeft.push_back(rtl);
        }
    }
    out.lineHeight = ms.m.Measure("Ag", ms.font, ms.px).y * spacing;
    for (const auto& l : out.text) out.maxWidth = std::max(out.maxWidth, ms.Width(l));
    return out;
}

}  // namespace

namespace {
struct TextScale {
    float scale = 1;
};
}  // namespace

float Text::scale() {
    Context* c = Context::Current();
    return c ? c->State<TextScale>().scale : 1;
}

void Text::SetScale(float s) {
    Context::Get().State<TextScale>().scale = std::isfinite(s) && s > 0 ? s : 1;
}

float Text::preferredWidth() const {
    Measurer ms{Metrics(), font_, static_cast<float>(fontSize_)};
    float w = 0;
    for (const auto& p : Paragraphs(text_)) w = std::max(w, ms.Width(p));
    return w;
}

float Text::preferredHeight() const {
    Measurer ms{Metrics(), font_, static_cast<float>(fontSize_)};
    const RectTransform* rt = GetComponent<RectTransform>();
    float width = rt ? rt->size().x : 0;
    Lines l = MakeLines(Paragraphs(text_), ms, hWrap_ == HorizontalWrapMode::Wrap, wrapFromEnd_, width,
                        lineSpacing_);
    return l.lineHeight * static_cast<float>(l.text.size());
}

TextLayout Text::Layout(float ppu) const {
    const RectTransform* rt = GetComponent<RectTransform>();
    return LaidOut(rt ? rt->size() : Vector2{}, ppu);
}

const TextLayout& Text::LaidOut(Vector2 size, float ppu) const {
    float W = size.x * ppu, H = size.y * ppu;
    TextMetrics& metrics = Metrics();

    const float grow = scale();
    LayoutKey key{fontSize_,  bestFitMin_, bestFitMax_, lineSpacing_, ppu,          W,       H, grow,
                  alignment_, hWrap_,      vWrap_,      bestFit_,     wrapFromEnd_, &metrics};
    if (cacheValid_ && key == cachedKey_ && text_ == cachedText_ && font_ == cachedFont_)
        return cachedLayout_;

    auto paras = Paragraphs(text_);
    bool wrap = hWrap_ == HorizontalWrapMode::Wrap;
    auto build = [&](float units) {
        return MakeLines(paras, Measurer{metrics, font_, units * ppu}, wrap, wrapFromEnd_, W, lineSpacing_);
    };
    auto fits = [&](const Lines& l) {
        return l.lineHeight * static_cast<float>(l.text.size()) <= H + 1e-3f && l.maxWidth <= W + 1e-3f;
    };

    // The largest whole size in [lo, hi] that fits, `lo` when none does.
    auto largestFit = [&](int lo, int hi) {
        int best = lo;
        // Whether a size fits only gets harder as it grows, so the largest fit is found by halving.
        int a = lo, b = hi;
        while (a <= b) {
            int mid = a + (b - a) / 2;
            if (fits(build(static_cast<float>(mid)))) {
                best = mid;
                a = mid + 1;
            } else {
                b = mid - 1;
            }
        }
        return static_cast<float>(best);
    };
    float units = static_cast<float>(fontSize_);
    if (bestFit_) {
        const int lo = std::min(bestFitMin_, bestFitMax_), hi = std::max(bestFitMin_, bestFitMax_);
        units = largestFit(lo, static_cast<int>(std::lround(static_cast<float>(hi) * std::max(1.0f, grow))));
    } else if (grow != 1) {
        // Larger (or smaller) as far as the rectangle holds it, never below the laid-out size
        // when growing.
        const int want = static_cast<int>(std::lround(units * grow));
        units = grow > 1 ? largestFit(fontSize_, std::max(fontSize_, want)) : static_cast<float>(want);
    }
    Lines lines = build(units);

    size_t count = lines.text.size();
    if (vWrap_ == VerticalWrapMode::Truncate && lines.lineHeight > 0) {
        // Whole lines only, but never less than the first one.
        size_t fit = static_cast<size_t>(std::max(0.0f, (H + 1e-3f) / lines.lineHeight));
        count = std::max<size_t>(1, std::min(count, fit));
    }

    TextLayout out;
    out.fontSize = units * ppu;
    out.lineHeight = lines.lineHeight;
    float blockH = lines.lineHeight * static_cast<float>(count);
    int row = static_cast<int>(alignment_) / 3, col = static_cast<int>(alignment_) % 3;
    float top = row == 0 ? H : row == 1 ? (H + blockH) / 2 : blockH;
    Measurer ms{metrics, font_, units * ppu};
    for (size_t i = 0; i < count; ++i) {
        float w = ms.Width(lines.text[i]);
        // The alignment is given for right-to-left reading; a left-to-right paragraph of
        // such a text takes its mirror image (its start is on the left).
        int c = wrapFromEnd_ && !lines.rightToLeft[i] ? 2 - col : col;
        float x = c == 0 ? 0 : c == 1 ? (W - w) / 2 : W - w;
        float y = top - lines.lineHeight * static_cast<float>(i + 1);
        out.lines.push_back({lines.text[i], Rect{x, y, w, lines.lineHeight}});
    }
    // An empty text draws nothing.
    if (out.lines.size() == 1 && out.lines[0].text.empty()) out.lines.clear();

    cachedKey_ = key;
    cachedText_ = text_;
    cachedFont_ = font_;
    cachedLayout_ = std::move(out);
    cacheValid_ = true;
    return cachedLayout_;
}

}  // namespace engine::ui
