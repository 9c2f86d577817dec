// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player's language, through gettext: the English texts are the message ids, so a language
// without a catalog (English among them) reads exactly the English. Every floor marks its texts
// with these; `make pot` collects them (tr, trn and TR_NOOP are xgettext's keywords).
#include <libintl.h>

#include <initializer_list>
#include <string>

namespace plat {

inline constexpr const char* TEXT_DOMAIN = "tarvo-solitaire";

// The text in the player's language.
inline const char* tr(const char* english) { return dgettext(TEXT_DOMAIN, english); }
inline std::string tr(const std::string& english) { return dgettext(TEXT_DOMAIN, english.c_str()); }
// The form that goes with n ("1 card", "2 cards"): languages have more than two of them.
inline const char* trn(const char* one, const char* many, unsigned long n) {
    return dngettext(TEXT_DOMAIN, one, many, n);
}

// The text with its "%d" replaced by n: numbers are written the same in every language.
inline std::string withNumber(const char* text, long n) {
    std::string s = text;
    if (const size_t at = s.find("%d"); at != std::string::npos) s.replace(at, 2, std::to_string(n));
    return s;
}

// The text with each "%s" replaced by the next value, in order.
inline std::string withTexts(const char* text, std::initializer_list<std::string> values) {
    std::string s = text;
    size_t from = 0;
    for (const std::string& v : values) {
        const size_t at = s.find("%s", from);
        if (at == std::string::npos) break;
        s.replace(at, 2, v);
        from = at + v.size();
    }
    return s;
}

// Takes the language from LANGUAGE, LC_ALL, LC_MESSAGES and LANG and the catalogs from
// localeFolder/<language>/LC_MESSAGES/. Only the messages follow the player's locale: numbers are
// written and read the same in every language, so the stored files stay the same bytes.
void startTranslations(const std::string& localeFolder);
// The language of the catalog in use ("de", "pt_BR"); empty when the texts are the English ones.
std::string catalogLanguage();

}  // namespace plat

// Marks a text for the catalog where it is only named (a table of texts); tr() translates it
// where it is shown.
#define TR_NOOP(text) text
