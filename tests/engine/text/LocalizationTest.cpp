/*
 * Tests text lookup by term, loading of language tables and detection of the system language.
 * Localization is used through static calls, so tables and the current language are shared state,
 * and the tests that load tables run on the EngineTest fixture. The detection tests need no
 * tables: they set locale variables for one case at a time and check the code that comes out.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/text/Localization.h"
#include "tests/support/EngineTest.h"

using namespace zv;

namespace {

// Adds nothing to EngineTest but a separate suite name: gtest does not allow TEST and TEST_F to
// share one suite, and the plain tests below already use Localization.
class LocalizationFixture : public zv::test::EngineTest {
protected:
};

// Sets the locale variables for one case and puts the old values back.
class LocaleEnv {
public:
    // All the listed variables are cleared before the case's own are set, so the locale of the
    // machine running the tests cannot leak in. A variable outside NAMES would be set but not put
    // back.
    explicit LocaleEnv(const std::map<std::string, std::string>& values) {
        for (const char* name : NAMES) {
            const char* old = std::getenv(name);
            m_Saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
            ::unsetenv(name);
        }
        for (const auto& [name, value] : values)
            ::setenv(name.c_str(), value.c_str(), 1);
    }
    ~LocaleEnv() {
        for (const auto& [name, value] : m_Saved) {
            // An absent value means the variable was unset before, which is not the same as set to
            // an empty string.
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

private:
    static constexpr const char* NAMES[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::map<std::string, std::optional<std::string>> m_Saved;
};

} // namespace

TEST_F(LocalizationFixture, TextsFallBackPerTermToEnglishThenToTheTermItself) {
    EXPECT_EQ(Localization::CurrentLanguage(), "en");
    EXPECT_EQ(Localization::Translate("Txt_A"), "Txt_A"); // no table yet

    ASSERT_TRUE(Localization::LoadLanguage("en", R"({"Txt_A": "Attack", "Txt_B": "Burn", "Txt_E": ""})"));
    ASSERT_TRUE(Localization::LoadLanguage("zh-CN", R"({"Txt_A": "攻击", "Txt_B": ""})"));
    EXPECT_EQ(Localization::Translate("Txt_A"), "Attack");
    EXPECT_TRUE(Localization::HasTerm("Txt_B"));
    EXPECT_FALSE(Localization::HasTerm("Txt_E")); // an empty text is no text
    EXPECT_FALSE(Localization::HasTerm("Txt_C"));

    ASSERT_TRUE(Localization::SetLanguage("zh-CN"));
    EXPECT_EQ(Localization::CurrentLanguage(), "zh-CN");
    struct Case {
        const char* Term;
        const char* Text;
    };
    const Case cases[] = {
        {"Txt_A", "攻击"},  // its own
        {"Txt_B", "Burn"},  // empty in zh-CN: the English one
        {"Txt_E", "Txt_E"}, // empty everywhere: the term
        {"Txt_C", "Txt_C"}, // nowhere: the term
    };
    for (const Case& c : cases)
        EXPECT_EQ(Localization::Translate(c.Term), c.Text) << c.Term;
    // HasTerm asks the current language only: Translate finds "Burn" through English, yet zh-CN
    // itself has no text for the term.
    EXPECT_FALSE(Localization::HasTerm("Txt_B"));

    // Reloading the current language takes effect at once.
    ASSERT_TRUE(Localization::LoadLanguage("zh-CN", R"({"Txt_A": "进攻"})"));
    EXPECT_EQ(Localization::Translate("Txt_A"), "进攻");

    // A language without a table is never applied.
    EXPECT_FALSE(Localization::SetLanguage("fr"));
    EXPECT_EQ(Localization::CurrentLanguage(), "zh-CN");
    EXPECT_EQ(Localization::Translate("Txt_A"), "进攻");
    // The refused "fr" must not show up in the list either.
    EXPECT_EQ(Localization::Languages(), (std::vector<std::string>{"en", "zh-CN"}));
}

TEST_F(LocalizationFixture, BadTablesAreRefusedAndKeepWhatWasLoaded) {
    ASSERT_TRUE(Localization::LoadLanguage("en", R"({"Txt_A": "Attack"})"));
    Log::Capture log;
    // The first text is cut-off JSON; the second is valid JSON but an array where an object is
    // needed. Each is refused with one log line, hence 2.
    EXPECT_FALSE(Localization::LoadLanguage("en", R"({"Txt_A": )"));
    EXPECT_FALSE(Localization::LoadLanguage("en", R"(["Txt_A"])"));
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(Localization::Translate("Txt_A"), "Attack");
}

TEST_F(LocalizationFixture, LoadsEveryTableOfTheContentFolder) {
    Content::Reset();
    // Built from the source folder, so the test does not depend on the working directory.
    Content::SetRoot(std::filesystem::path(ZV_SOURCE_DIR) / "tests" / "fixtures" / "content");
    Log::Capture log;
    ASSERT_TRUE(Localization::LoadFromContent());
    EXPECT_EQ(Localization::Languages(), (std::vector<std::string>{"en", "zh-CN"}));
    EXPECT_EQ(log.Count("skipped"), 1u); // zh-CN has one term that is not text
    Localization::SetLanguage("zh-CN");
    EXPECT_EQ(Localization::Translate("Txt_Test_Hello"), "你好");
    EXPECT_FALSE(Localization::HasTerm("Txt_Test_NotText"));

    // A root that yields no language table makes the load report failure.
    Content::SetRoot(std::filesystem::path(ZV_SOURCE_DIR) / "tests" / "fixtures" / "content" / "Singletons");
    EXPECT_FALSE(Localization::LoadFromContent());
}

// The cases fix the order of precedence: LANGUAGE, of which the first entry counts, then LC_ALL,
// LC_MESSAGES and LANG. Empty values, C and POSIX name no language, so LC_ALL=C with
// LANG=ja_JP.UTF-8 gives "ja-JP". The encoding and the @ modifier are dropped and the underscore
// becomes a hyphen: "zh_HK@stroke" turns into "zh-HK".
TEST(Localization, SystemLanguageFromTheLocaleEnvironment) {
    struct Case {
        std::map<std::string, std::string> Env;
        const char* Expected;
        bool Chinese;
    } cases[] = {
        {{{"LANG", "zh_TW.UTF-8"}}, "zh-TW", true},
        {{{"LANG", "fr_FR.UTF-8"}}, "fr-FR", false},
        {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "zh_CN.GB2312"}}, "zh-CN", true},
        {{{"LANG", "en_US"}, {"LC_ALL", "zh_HK@stroke"}}, "zh-HK", true},
        {{{"LANGUAGE", "zh_CN:en_US"}, {"LC_ALL", "de_DE"}}, "zh-CN", true},
        {{{"LANGUAGE", ""}, {"LC_ALL", "C"}, {"LANG", "ja_JP.UTF-8"}}, "ja-JP", false},
        {{{"LC_ALL", "POSIX"}}, "", false},
        {{}, "", false},
    };
    for (const auto& c : cases) {
        // Has to live until SystemLanguage has been called; the old values return at the end of
        // each round.
        LocaleEnv env(c.Env);
        const std::string code = Localization::SystemLanguage();
        EXPECT_EQ(code, c.Expected);
        EXPECT_EQ(Localization::IsChinese(code), c.Chinese) << code;
    }
}

// Matches "zh" in either letter case when the code ends there or a separator follows: hyphen,
// underscore or dot.
TEST(Localization, IsChineseForEveryFormOfChinese) {
    for (const char* code :
         {"zh", "zh-CN", "zh_CN", "zh-Hans", "zh-Hans-CN", "zh-TW", "zh-Hant", "zh-HK", "ZH-cn", "zh.UTF-8"})
        EXPECT_TRUE(Localization::IsChinese(code)) << code;
    // "zha" and "zhx-CN" start with the right letters but go on with another one, so comparing
    // only the first two characters would wrongly accept them.
    for (const char* code : {"", "z", "en", "zha", "zhx-CN", "hz", "ja-JP", "Chinese"})
        EXPECT_FALSE(Localization::IsChinese(code)) << code;
}
