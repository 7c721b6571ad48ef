// Every text the player sees, by key, from one table per language: assets/strings/fa.json
// (the default) and assets/strings/en.json, chosen with the setting "ui.language" (fa, en).
// Code names keys ("home.play"), never sentences; keys are grouped by screen with a dotted
// prefix. Numbers shown to the player go through Number/Clock/Digits so that they come out
// in Persian digits, or in Latin ones with the setting "ui.digits=latin".
//
// What stored files, logs, analytics, requests or peers rely on (save keys, log lines, event
// ids, backend fields) is not a display text and stays in code.
//
// The tables are read once per file and then only read. A missing key is logged as an error
// (once per key) and the key itself is shown, so a gap is loud but never a blank.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace harfriz {

// A strings file that cannot be read or is malformed, or a ui.* setting with a value the
// game does not know; the message names the file (or the setting) and the problem.
struct StringsError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Strings {
  public:
    using Table = std::map<std::string, std::string, std::less<>>;

    // One argument of Format: a text, or a number written with Number().
    struct Arg {
        std::string text;
        Arg(std::string t) : text(std::move(t)) {}
        Arg(const char* t) : text(t) {}
        Arg(int n);
        Arg(long long n);
    };

    // The text of `key` in the current language; the key itself (and an error in the log)
    // when the table has no such key.
    static std::string Get(std::string_view key);
    // Get(key) with "{0}", "{1}", ... replaced by the arguments in order.
    static std::string Format(std::string_view key, std::initializer_list<Arg> args);
    static bool Has(std::string_view key);

    // `n` in the player's digits ("۱۲۳" or "123"); a minus sign in front when negative.
    static std::string Number(long long n);
    // Western digits of `text` in the player's digits; everything else unchanged.
    static std::string Digits(std::string_view text);
    // m:ss, seconds zero-padded, minutes unpadded ("۳:۰۵", "۰:۰۰"); negative counts as 0.
    static std::string Clock(int seconds);

    // "fa" or "en", from "ui.language" (default fa). Throws StringsError for another value.
    static std::string Language();
    // True when numbers are shown in Persian digits: "ui.digits" persian or latin, by default
    // Persian for the Persian table and Latin for the English one. Throws StringsError.
    static bool PersianDigits();

    // Reads both tables and the ui.* settings, throwing StringsError for the first problem:
    // the game calls this at start so that a bad file stops it with the file's name.
    static void Check();

    // The table of a language ("fa", "en"), read on first use. Throws StringsError.
    static const Table& TableOf(const std::string& language);
    // Parses a strings file's text; `source` names it in errors. Throws StringsError.
    static Table Parse(std::string_view text, const std::string& source);
};

}  // namespace harfriz
