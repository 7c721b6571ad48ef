/*
 * Works out each level's figures and shows them as a table and as a bar chart. Figures is the
 * single source of the numbers: StatsText, CurveChart and the editing checks all call it, so a
 * change to its formula moves every one of them. CurveChart marks dips with the same comparisons
 * and kDipMargin that EditingIssues warns by, and the two should be changed together.
 */
#include "Stats.h"

#include <algorithm>
#include <cstdio>

#include "Editing.h"
#include "progress/BoardText.h"

namespace harfriz::levels {

// Sums over all chunks, then derives the rates. For example, 2 chunks with 20 letters in all and
// 120 seconds give 10 letters per minute and 10 letters per chunk, so the difficulty is 10 * 10 /
// 10 = 10.
LevelFigures Figures(const SessionData::LevelData& level) {
    LevelFigures f;
    f.chunks = static_cast<int>(level.chunks.size());
    f.time = level.time;
    for (const auto& chunk : level.chunks)
        for (const std::string& w : chunk.words) {
            // Length is counted in UTF-16 units; the size of the UTF-8 string would count a
            // Persian letter as two.
            const int n = static_cast<int>(boardtext::ToU16(boardtext::RemoveSpaces(w)).size());
            ++f.words;
            f.letters += n;
            f.longest = std::max(f.longest, n);
        }
    // A level without time or without chunks keeps 0 for that factor, and so gets difficulty 0
    // instead of a division by zero.
    if (f.time > 0) f.lettersPerMinute = f.letters * 60.0 / f.time;
    if (f.chunks > 0) f.lettersPerChunk = static_cast<double>(f.letters) / f.chunks;
    f.difficulty = f.lettersPerMinute * f.lettersPerChunk / 10;
    return f;
}

std::string StatsText(const SessionData& data) {
    std::string out;
    char buf[256];
    int starsBefore = 0;
    for (size_t c = 0; c < data.chapters.size(); ++c) {
        const auto& ch = data.chapters[c];
        int stars = 0;
        double hardest = 0, sum = 0;
        for (const auto& lv : ch.levels) {
            LevelFigures f = Figures(lv);
            stars += f.chunks;
            sum += f.difficulty;
            hardest = std::max(hardest, f.difficulty);
        }
        std::snprintf(buf, sizeof buf,
                      "chapter %zu \"%s\": %zu levels, %d stars, opens at %d of the %d stars before it, "
                      "difficulty %.1f on average, %.1f at most\n",
                      c + 1, ch.title.c_str(), ch.levels.size(), stars, ch.unlockStars, starsBefore,
                      ch.levels.empty() ? 0.0 : sum / static_cast<double>(ch.levels.size()), hardest);
        out += buf;
        out += "  level  chunks  words  letters  longest  time s  s/word  letters/min  difficulty  title\n";
        for (size_t l = 0; l < ch.levels.size(); ++l) {
            LevelFigures f = Figures(ch.levels[l]);
            std::snprintf(buf, sizeof buf, "  %5zu  %6d  %5d  %7d  %7d  %6d  %6.1f  %11.1f  %10.1f  %s\n",
                          l + 1, f.chunks, f.words, f.letters, f.longest, f.time,
                          f.words > 0 ? static_cast<double>(f.time) / f.words : 0.0, f.lettersPerMinute,
                          f.difficulty, ch.levels[l].title.c_str());
            out += buf;
        }
        // Added only after the chapter's line is written, so that line shows the stars from
        // earlier chapters alone. Chapters offering 12 and 15 stars show 0 and 12, and a third
        // would show 27.
        starsBefore += stars;
    }
    return out;
}

std::string CurveChart(const SessionData& data, int width) {
    // Eighths of a column, so that small steps between levels still show.
    static const char* const kEighths[] = {"", "▏", "▎", "▍", "▌", "▋", "▊", "▉"};
    // The hardest level of the whole file sets the scale, so it must be known before the first bar
    // is drawn.
    double hardest = 0;
    for (const auto& ch : data.chapters)
        for (const auto& lv : ch.levels) hardest = std::max(hardest, Figures(lv).difficulty);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.0f", kDipMargin * 100);
    std::string out =
        "difficulty by level (chapter.level, bar, figure): \"<\" marks a level easier than the one "
        "before it by more than " +
        std::string(buf) + " %, \"<<\" a chapter easier on average than the one before\n";
    double previousAverage = 0;
    for (size_t c = 0; c < data.chapters.size(); ++c) {
        const auto& levels = data.chapters[c].levels;
        double previous = 0, sum = 0;
        for (const auto& lv : levels) sum += Figures(lv).difficulty;
        const double average = levels.empty() ? 0 : sum / static_cast<double>(levels.size());
        for (size_t l = 0; l < levels.size(); ++l) {
            const double d = Figures(levels[l]).difficulty;
            // Rounds the bar to the nearest eighth of a column. At width 48, a level at 0.3 of the
            // hardest gives 115.2, so 115 eighths: 14 full blocks, a three-eighths block and 33
            // spaces of padding.
            const int eighths = hardest > 0 ? static_cast<int>(d / hardest * width * 8 + 0.5) : 0;
            std::string bar;
            for (int i = 0; i < eighths / 8; ++i) bar += "█";
            bar += kEighths[eighths % 8];
            const int cells = eighths / 8 + (eighths % 8 ? 1 : 0);
            // Padding goes by columns, not bar.size(), because each block character takes several
            // bytes in UTF-8. The floor of 0 keeps a negative count from turning into a huge
            // size_t.
            bar += std::string(static_cast<size_t>(std::max(0, width - cells)), ' ');
            std::snprintf(buf, sizeof buf, "%3zu.%zu  ", c + 1, l + 1);
            out += buf + bar;
            std::snprintf(buf, sizeof buf, " %5.1f", d);
            out += buf;
            if (l > 0 && d < previous * (1 - kDipMargin)) out += " <";
            // The chapter's average and its "<<" mark go on the row of its last level, so a
            // chapter without levels adds nothing to the chart.
            if (l + 1 == levels.size()) {
                std::snprintf(buf, sizeof buf, "   chapter %.1f on average", average);
                out += buf;
                if (c > 0 && average < previousAverage) out += " <<";
            }
            out += "\n";
            previous = d;
        }
        // An empty chapter has an average of 0; storing it would hide a drop in the chapter that
        // follows.
        if (!levels.empty()) previousAverage = average;
    }
    return out;
}

}  // namespace harfriz::levels
