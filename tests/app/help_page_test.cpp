// SPDX-License-Identifier: GPL-3.0-or-later
// The toolbar's globe opens the help page in the player's language when the build has one, and the
// English page otherwise. Run once in German and once in English (LANGUAGE set by the test's
// registration, as a player's session sets it).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app_harness.h"
#include "controls/toolbar.h"
#include "platform/assets.h"
#include "platform/system.h"
#include "platform/translate.h"

namespace {

constexpr Point GLOBE{872, 35};

class HelpPageTest : public PlayingAppTest {
protected:
    static void SetUpTestSuite() {
        const char* locale = std::getenv("TARVO_TEST_LOCALE_DIR");
        plat::startTranslations(locale ? locale : "");
    }
    void SetUp() override {
        PlayingAppTest::SetUp();
        const char* expected = std::getenv("TARVO_TEST_EXPECT_LANGUAGE");
        ASSERT_NE(expected, nullptr) << "the test's registration names the language it checks";
        language = expected;
        // Else a missing catalog would pass the German run as an English one.
        ASSERT_EQ(plat::catalogLanguage(), language);
    }
    // The address the desktop is asked to open when the player clicks the globe.
    std::string clickGlobe() {
        plat::sys::recordOpenedTargets(true);
        TForm1->injectMouseMove(GLOBE.x, GLOBE.y);
        TForm1->injectMouseDown(plat::MouseButton::Left, GLOBE.x, GLOBE.y);
        run(20);
        TForm1->injectMouseUp(plat::MouseButton::Left, GLOBE.x, GLOBE.y);
        settle();
        plat::sys::recordOpenedTargets(false);
        return plat::sys::lastOpenedTarget();
    }
    static std::string pageText(const std::string& address) {
        const std::string prefix = "file://";
        if (address.rfind(prefix, 0) != 0) return {};
        std::ifstream page(address.substr(prefix.size()));
        return {std::istreambuf_iterator<char>(page), {}};
    }
    std::string language;  // "" in English
};

TEST_F(HelpPageTest, TheGlobeOpensThePageInThePlayersLanguage) {
    const std::string page = language.empty() ? "solitaire.htm" : "solitaire." + language + ".htm";
    const std::string address = clickGlobe();
    EXPECT_EQ(address, siteAddress() + "/" + page);
    const std::string text = pageText(address);
    ASSERT_FALSE(text.empty()) << "the page is not where the address points: " << address;
    EXPECT_NE(text.find("<html lang=\"" + (language.empty() ? "en" : language) + "\">"), std::string::npos);
    // The German page names the buttons as the German game shows them.
    if (language == "de") {
        for (const char* shown : {"Neues Spiel beginnen", "Letzten Zug rückgängig", "Nur lösbare Spiele"}) {
            EXPECT_NE(text.find(shown), std::string::npos) << shown;
        }
    }
}

TEST_F(HelpPageTest, WithoutAPageInThePlayersLanguageTheEnglishOneOpens) {
    // Every page of the build but the player's own: neither another language's page nor a missing
    // file may be opened in its place.
    const std::filesystem::path shipped = plat::assetFolder();
    const std::filesystem::path folder = home / "assets";
    std::filesystem::create_directories(folder);
    for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".htm" && name != "solitaire." + language + ".htm")
            std::filesystem::copy_file(entry.path(), folder / name);
    }
    plat::setAssetFolder(folder.string());
    const std::string address = clickGlobe();
    EXPECT_EQ(address, siteAddress() + "/solitaire.htm");
    EXPECT_NE(pageText(address).find("<html lang=\"en\">"), std::string::npos) << address;
    plat::setAssetFolder(shipped.string());
}

}  // namespace
