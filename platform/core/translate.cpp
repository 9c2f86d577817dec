// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/translate.h"

#include <algorithm>
#include <clocale>
#include <string_view>

namespace plat {

void startTranslations(const std::string& localeFolder) {
    // Only the messages: the character type stays C, so that the window's title and everything
    // else the libraries do with the locale stay as they are in English.
    std::setlocale(LC_MESSAGES, "");
    bind_textdomain_codeset("libc", "UTF-8");  // the system's error texts (strerror), as the labels draw them
    if (!localeFolder.empty()) bindtextdomain(TEXT_DOMAIN, localeFolder.c_str());
    bind_textdomain_codeset(TEXT_DOMAIN, "UTF-8");  // the labels draw UTF-8 whatever the locale's codeset
    textdomain(TEXT_DOMAIN);
}

// The catalog's header (the translation of the empty text) names its language.
std::string catalogLanguage() {
    const std::string_view header = dgettext(TEXT_DOMAIN, "");
    constexpr std::string_view key = "Language: ";
    for (size_t at = 0; at < header.size();) {
        const size_t end = std::min(header.find('\n', at), header.size());
        const std::string_view line = header.substr(at, end - at);
        if (line.starts_with(key)) return std::string(line.substr(key.size()));
        at = end + 1;
    }
    return {};
}

}  // namespace plat
