// Platform services on the desktop: analytics payloads and switches, push
// set-up, the link opener's refusals, the share bridge and its report.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "platform/Analytics.h"
#include "platform/NativeMessages.h"
#include "platform/Platform.h"
#include "platform/UrlOpener.h"
#include "platform/UserFolders.h"

namespace fs = std::filesystem;
using namespace kavrin::platform;

namespace {

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Gives each test clean preferences, environment, services and data folder. All but the folder are
// process-wide, so whatever a test sets has to be undone here or it would leak into the next one.
class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Get().Reset();
        // Preferences live in memory, so switches set by a test do not reach a preferences file.
        engine::Prefs::OpenInMemory();
        engine::Prefs::DeleteAll();
        // The environment outranks the stored preference for analytics, so a value left from an
        // earlier test or the shell would decide the result.
        unsetenv("KAVRIN_ANALYTICS");
        unsetenv("KAVRIN_PUSH_APP_ID");
        // The process id and test name keep runs that overlap from sharing a folder.
        dir = fs::temp_directory_path() / ("kavrin-platform-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        savedDataPath = engine::Application::persistentDataPath;
        engine::Application::persistentDataPath = dir.string();
        Platform::Reset();
        NativeMessages::Reset();
    }
    void TearDown() override {
        engine::Application::persistentDataPath = savedDataPath;
        // Launchers set by tests capture their locals by reference and must not outlive them.
        UrlOpener::SetLauncher(nullptr);
        NativeMessages::Reset();
        Platform::Reset();
        engine::Engine::Get().Reset();
        fs::remove_all(dir);
    }
    fs::path dir;
    std::string savedDataPath;
    // Its Step() runs one frame, which the share tests need before posted messages arrive.
    engine::HeadlessBackend backend;
};

// ---- analytics -------------------------------------------------------------

TEST_F(PlatformTest, AnalyticsIsOffByDefaultAndSendsNothing) {
    // The capture has to exist before the calls whose messages it should hold.
    engine::LogCapture log;
    LogAnalyticsState();
    ReportGameStart("Bruvane", "English", true);
    ReportGameOver({"Bruvane", "English", 1234.5f, 2, 4, 1, 0, 3, 5});
    EXPECT_TRUE(log.Contains("==== KAVRIN Analytics DISABLED ===="));
    EXPECT_FALSE(log.Contains("ENABLED"));
    EXPECT_FALSE(fs::exists(dir / "analytics.jsonl"));
}

TEST_F(PlatformTest, AnalyticsWritesBothEventsWithTheirParametersInOrder) {
    // The stored preference alone turns analytics on here, since SetUp removed the environment
    // variable.
    engine::Prefs::SetInt(FileAnalytics::kEnabledPref, 1);
    engine::LogCapture log;
    LogAnalyticsState();
    EXPECT_TRUE(log.Contains("==== KAVRIN Analytics ENABLED ===="));

    ReportGameStart("Bruvane", "French", false);
    // The six counts 3, 4, 2, 1, 5, 6 all differ, so two swapped fields would show in the expected
    // text. 3100.25 has an exact float value and prints without rounding digits.
    ReportGameOver({"Bruvane", "French", 3100.25f, 3, 4, 2, 1, 5, 6});
    std::string text = ReadFile(dir / "analytics.jsonl");
    // Each event is one JSON object on its own line, and the second is added after the first. The
    // text is compared whole, so the order of parameters counts too.
    EXPECT_EQ(text,
              "{\"event\":\"game_start\",\"data\":{\"Adventure\":\"Bruvane\",\"Language\":\"French\","
              "\"Auto hidden objects\":false}}\n"
              "{\"event\":\"game_over\",\"data\":{\"Adventure\":\"Bruvane\",\"Language\":\"French\","
              "\"Time\":3100.25,\"Pauses\":3,\"Score\":4,\"Code Penalties\":2,\"Penalties\":1,"
              "\"Machine Errors\":5,\"Hints\":6}}\n");
}

TEST_F(PlatformTest, AnalyticsEnvironmentSwitchAndEscaping) {
    // The variable is enough without any stored preference.
    setenv("KAVRIN_ANALYTICS", "1", 1);
    EXPECT_TRUE(Platform::analytics().IsEnabled());
    // JSON needs the quote, backslash, newline and control character escaped. It has no infinity
    // either, so 1.0f / 0.0f is written as null.
    EXPECT_EQ(FileAnalytics::ToJsonLine("e", {{"A\"b", std::string("x\\y\n\x01")}, {"T", 1.0f / 0.0f}}),
              "{\"event\":\"e\",\"data\":{\"A\\\"b\":\"x\\\\y\\n\\u0001\",\"T\":null}}");
    // Now the two switches disagree: 0 in the environment against 1 in the preferences.
    setenv("KAVRIN_ANALYTICS", "0", 1);
    engine::Prefs::SetInt(FileAnalytics::kEnabledPref, 1);
    EXPECT_FALSE(Platform::analytics().IsEnabled()) << "the environment wins over the preference";
}

// ---- push notifications ----------------------------------------------------

TEST_F(PlatformTest, ApplicationIdMustBeAGuid) {
    // A valid id has 36 characters: hex groups of 8, 4, 4, 4 and 12 joined by hyphens, in either
    // case. The refused ones are empty, without hyphens, one digit short (35), one too long (37),
    // with an underscore for a hyphen, and with a g among the digits.
    struct Case { const char* id; bool ok; } cases[] = {
        {"3f2504e0-4f89-11d3-9a0c-0305e82c3301", true},
        {"3F2504E0-4F89-11D3-9A0C-0305E82C3301", true},
        {"", false},
        {"3f2504e04f8911d39a0c0305e82c3301", false},
        {"3f2504e0-4f89-11d3-9a0c-0305e82c330", false},
        {"3f2504e0-4f89-11d3-9a0c-0305e82c33011", false},
        {"3f2504e0_4f89-11d3-9a0c-0305e82c3301", false},
        {"3g2504e0-4f89-11d3-9a0c-0305e82c3301", false},
    };
    for (auto& c : cases) EXPECT_EQ(IsValidApplicationId(c.id), c.ok) << c.id;
}

TEST_F(PlatformTest, FirstMenuStartWithoutApplicationIdKeepsNotificationsOff) {
    engine::LogCapture log;
    Platform::SetUpOnFirstMenuStart();
    // The cast to a reference throws if the service is of another type, which fails the test
    // instead of reading a wrong object.
    auto& push = dynamic_cast<DesktopPushNotifications&>(Platform::push());
    EXPECT_FALSE(push.initialised());
    EXPECT_TRUE(log.Contains("no application id configured"));
    EXPECT_EQ(push.GetPermissionStatus(), PushPermission::NotDetermined);
    EXPECT_EQ(push.inFocusDisplay(), InFocusDisplay::Notification);
    // The microphone is asked for once even though push was not set up, so the two steps do not
    // depend on each other.
    ASSERT_EQ(Platform::permissions().requested().size(), 1u);
    EXPECT_EQ(Platform::permissions().requested()[0], "android.permission.RECORD_AUDIO");
}

TEST_F(PlatformTest, FirstMenuStartInitialisesPushWithTheConfiguredIdAndAHandlerThatChangesNothing) {
    setenv("KAVRIN_PUSH_APP_ID", "3f2504e0-4f89-11d3-9a0c-0305e82c3301", 1);
    // Set beforehand so the check after SimulateOpened can tell whether the handler touched it.
    engine::Prefs::SetInt("notif", 1);
    Platform::SetUpOnFirstMenuStart();
    auto& push = dynamic_cast<DesktopPushNotifications&>(Platform::push());
    EXPECT_TRUE(push.initialised());
    EXPECT_EQ(push.applicationId(), "3f2504e0-4f89-11d3-9a0c-0305e82c3301");
    // Initialising does not count as asking the user; the permission stays undecided.
    EXPECT_EQ(push.GetPermissionStatus(), PushPermission::NotDetermined);

    EXPECT_TRUE(push.SimulateOpened("{\"title\":\"x\"}"));
    EXPECT_EQ(engine::Prefs::GetInt("notif", 0), 1);
    // Neither initialising nor opening a notification subscribes; only the explicit call below
    // does.
    EXPECT_FALSE(push.IsSubscribed());
    push.SetSubscription(true);
    EXPECT_TRUE(push.IsSubscribed());
}

TEST_F(PlatformTest, MalformedApplicationIdIsRefused) {
    setenv("KAVRIN_PUSH_APP_ID", "not-a-guid", 1);
    engine::LogCapture log;
    Platform::SetUpOnFirstMenuStart();
    EXPECT_FALSE(dynamic_cast<DesktopPushNotifications&>(Platform::push()).initialised());
    // A malformed id is logged differently from a missing one, so the two cases can be told apart.
    EXPECT_TRUE(log.Contains("not a GUID"));
}

// ---- link opener -------------------------------------------------------------

TEST_F(PlatformTest, UrlOpenerOpensOnlyWebAndMailLinksAsOneArgument) {
    std::vector<std::vector<std::string>> launched;
    // The fake launcher records the argument list and starts nothing. Returning true stands for a
    // successful launch, which Open passes on.
    UrlOpener::SetLauncher([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    // Schemes match in any case. Refused are other schemes, text that looks like an option, links
    // with a space or newline, a scheme with nothing after it, and the empty string.
    struct Case { std::string url; bool opened; } cases[] = {
        {"https://example.org/privacy?a=1&b=2", true},
        {"HTTP://example.org", true},
        {"mailto:team@example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"https://example.org/ x", false},
        {"https://example.org/\n; rm -rf ~", false},
        {"https://", false},
        {"", false},
    };
    for (auto& c : cases) {
        // Cleared for each case, so the counts below speak of this link only.
        launched.clear();
        EXPECT_EQ(UrlOpener::Open(c.url), c.opened) << c.url;
        if (c.opened) {
            ASSERT_EQ(launched.size(), 1u);
            // The link stays one argument, so the & in the first case is not split or interpreted.
            EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", c.url}));
        } else {
            EXPECT_TRUE(launched.empty()) << c.url;
        }
    }
}

TEST_F(PlatformTest, ApplicationOpenUrlGoesThroughTheOpener) {
    std::vector<std::string> urls;
    UrlOpener::SetLauncher([&](const std::vector<std::string>& argv) {
        // Element 0 is the program and element 1 the link.
        urls.push_back(argv.at(1));
        return true;
    });
    // Connects Application::OpenURL to the opener; the recorded link shows that the calls below
    // pass through it.
    Platform::InstallDesktop();
    engine::Application::OpenURL("https://example.org/terms");
    engine::Application::OpenURL("ftp://example.org");
    EXPECT_EQ(urls, std::vector<std::string>{"https://example.org/terms"});
    // The handler is static, so the test removes what it caused to be installed.
    engine::Application::openUrlHandler = nullptr;
}

// ---- user folders and sharing ---------------------------------------------------

TEST_F(PlatformTest, PicturesFolderFromUserDirs) {
    // $HOME is replaced by the folder passed in, and an absolute path is taken as it is. Comments,
    // other keys and leading spaces do no harm. An unquoted relative path or a missing key gives
    // an empty result.
    struct Case { const char* text; const char* expected; } cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/ann/Bilder"},
        {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_PICTURES_DIR=\"/data/pics\"\n", "/data/pics"},
        {"XDG_PICTURES_DIR=relative/path\n", ""},
        {"XDG_MUSIC_DIR=\"$HOME/Music\"\n", ""},
    };
    for (auto& c : cases) EXPECT_EQ(UserFolders::ParsePicturesDir(c.text, "/home/ann"), c.expected) << c.text;
    // The documents folder, where exports go, is read the same way.
    EXPECT_EQ(UserFolders::ParseUserDir("XDG_PICTURES_DIR=\"$HOME/Bilder\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
                                        "/home/ann", "XDG_DOCUMENTS_DIR"),
              "/home/ann/Dokumente");
}

// Receivers are registered with a component as owner, and an empty one is enough.
struct Receiver : engine::Behaviour {};

TEST_F(PlatformTest, ShareCopiesToPicturesUnderADatedNameAndReportsBackByName) {
    fs::path picture = dir / "kavrin.jpg";
    // The temporary stream closes at the end of this statement, so the picture is complete before
    // it is shared.
    std::ofstream(picture, std::ios::binary) << "JPEGDATA";
    auto bridge = std::make_unique<DesktopShareBridge>();
    bridge->destinationOverride = (dir / "Pictures").string();
    // A fixed stamp gives both copies the same name, which forces the second to take another.
    bridge->stamp = [] { return std::string("2024-05-01_10-20-30"); };
    // Ownership moves to the platform on the next line; this plain pointer keeps access to
    // lastCopy() and is valid only while the platform holds the bridge.
    DesktopShareBridge* b = bridge.get();
    Platform::SetShare(std::move(bridge));

    auto* go = engine::GameObject::Create("VictoryScreen");
    auto* owner = go->AddComponent<Receiver>();
    std::vector<std::string> reports;
    NativeMessages::Register(owner, "VictoryScreen", kSharingDoneMethod, [&](const std::string& m) { reports.push_back(m); });

    Platform::share().SharePicture(picture.string(), "", "", "VictoryScreen");
    Platform::share().SharePicture(picture.string(), "", "", "VictoryScreen");
    EXPECT_TRUE(reports.empty()) << "reports arrive between frames, not inside the call";
    backend.Step();
    ASSERT_EQ(reports.size(), 2u);
    // The name is the picture's stem, the stamp and the extension. The second copy finds that name
    // taken and adds -2 rather than overwriting the first.
    fs::path first = dir / "Pictures" / "kavrin-2024-05-01_10-20-30.jpg";
    fs::path second = dir / "Pictures" / "kavrin-2024-05-01_10-20-30-2.jpg";
    EXPECT_EQ(reports[0], "saved: " + first.string());
    EXPECT_EQ(reports[1], "saved: " + second.string());
    EXPECT_EQ(ReadFile(first), "JPEGDATA");
    EXPECT_EQ(b->lastCopy(), second.string());
}

TEST_F(PlatformTest, ShareOfAMissingPictureStillReportsAndDeadReceiversGetNothing) {
    auto bridge = std::make_unique<DesktopShareBridge>();
    bridge->destinationOverride = (dir / "Pictures").string();
    Platform::SetShare(std::move(bridge));
    auto* go = engine::GameObject::Create("VictoryScreen");
    std::vector<std::string> reports;
    NativeMessages::Register(go->AddComponent<Receiver>(), "VictoryScreen", kSharingDoneMethod,
                             [&](const std::string& m) { reports.push_back(m); });

    // No such file was created, so the copy must fail, yet the receiver still hears of it and is
    // not left waiting.
    Platform::share().SharePicture((dir / "none.jpg").string(), "", "", "VictoryScreen");
    backend.Step();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].rfind("not saved:", 0), 0u) << reports[0];

    // The receiver dies with its object while its registration was never withdrawn. The late
    // message must be dropped with a log line, and the count of reports stays at 1.
    engine::Object::DestroyImmediate(go);
    engine::LogCapture log;
    NativeMessages::Post("VictoryScreen", kSharingDoneMethod, "late");
    backend.Step();
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_TRUE(log.Contains("no receiver: VictoryScreen.AndroidSharingDone"));
}

}  // namespace
