// Scenes, resources, preferences, the file loader, log and random.
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <sstream>

#include "EngineFixture.h"
#include "engine/core/FileLoader.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/UserFiles.h"

using namespace engine;
using namespace enginetest;
namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

// A fresh temporary folder per test.
class TempDir {
public:
    // The process ID and a running number make the name, so two folders alive in one process
    // differ. Anything left under that name by an earlier process with the same ID is removed
    // first.
    TempDir() {
        path = fs::temp_directory_path() /
               ("kavrin-core-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    // The error_code overload reports a failed removal without throwing a filesystem error; an
    // exception leaving a destructor would end the test program.
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    // Creates the parent folders as needed, and writes in binary mode so that the bytes on disk
    // are exactly those given.
    void Write(const std::string& rel, const std::string& text) const {
        fs::create_directories((path / rel).parent_path());
        std::ofstream(path / rel, std::ios::binary) << text;
    }
    fs::path path;

private:
    // A function-local static gives all instances one count without a definition outside the
    // class.
    static int& counter() {
        static int c = 0;
        return c;
    }
};

// Adds nothing to EngineTest: it gives these tests their own suite name, with the engine reset and
// the event log emptied before and after each one.
class ServicesTest : public EngineTest {};

TEST_F(ServicesTest, SceneChangeAtFrameEndKeepsDontDestroyOnLoad) {
    int built = 0;
    SceneManager::RegisterScene("Menu", [&](Scene&) {
        ++built;
        GameObject::Create("menuRoot")->AddComponent<Recorder>();
    });
    SceneManager::RegisterScene("Game", [&](Scene&) { GameObject::Create("gameRoot"); });
    std::string loaded;
    SceneManager::sceneLoaded = [&](Scene& s) { loaded = s.name(); };

    SceneManager::LoadSceneImmediate("Menu");
    auto* kept = GameObject::Create("kept");
    // Host has no hooks, so the kept object adds nothing to the event log compared below.
    kept->AddComponent<Host>();
    Object::DontDestroyOnLoad(kept);
    // Unlike the raw pointer, the Ref turns false once its object is destroyed, so it can still be
    // asked after the reset at the end.
    Ref<GameObject> keptRef = kept;
    // Lets menuRoot get through its first frame. With Awake, OnEnable and Start cleared from the
    // log, what remains to compare is the frame of the scene change.
    backend.Step();
    Events().clear();

    SceneManager::LoadScene("Game");
    EXPECT_NE(GameObject::Find("menuRoot"), nullptr) << "not before the frame's end";
    backend.Step();
    // The old scene's object still gets its full Update and LateUpdate in the frame that replaces
    // it, and is disabled before it is destroyed.
    EXPECT_EQ(Events(), (Lines{"menuRoot.Update", "menuRoot.LateUpdate", "menuRoot.OnDisable", "menuRoot.OnDestroy"}));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Game");
    EXPECT_EQ(loaded, "Game");
    EXPECT_NE(GameObject::Find("gameRoot"), nullptr);
    EXPECT_TRUE(keptRef);
    EXPECT_EQ(GameObject::Find("kept"), kept);

    LogCapture log;
    SceneManager::LoadScene("Nowhere");
    EXPECT_EQ(log.lines.size(), 1u);

    auto op = SceneManager::LoadSceneAsync("Menu");
    // Holds the finished load back: three frames pass with "Game" still active, and one Step after
    // the flag is set again completes the change.
    op->allowSceneActivation = false;
    backend.RunFrames(3);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Game");
    op->allowSceneActivation = true;
    backend.Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Menu");
    // Once for the immediate load and once for the asynchronous one: the builder runs again for
    // every load of its scene.
    EXPECT_EQ(built, 2);

    Engine::Get().Reset();
    EXPECT_FALSE(keptRef) << "a reset takes the kept objects too";
    EXPECT_TRUE(SceneManager::HasScene("Menu")) << "registrations survive a reset";
}

TEST_F(ServicesTest, TemplatesBuildFreshInstances) {
    int builds = 0;
    // A template is a registered function that builds the object. Loading it builds nothing; each
    // Instantiate calls the function once, so two instances give two builds.
    Resources::RegisterTemplate("Things/Box", [&](Transform* parent) {
        ++builds;
        return GameObject::Create("Box", parent);
    });
    auto* parent = GameObject::Create("parent");
    Template t = Resources::LoadTemplate("Things/Box");
    ASSERT_TRUE(t);
    GameObject* a = Instantiate(t, parent->transform());
    GameObject* b = Instantiate(t);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->parentObject(), parent);
    EXPECT_EQ(b->parentObject(), nullptr);
    EXPECT_EQ(builds, 2);
    // An unknown name gives a Template that tests false. Instantiating an empty one returns null
    // and logs a line, as checked next.
    EXPECT_FALSE(Resources::LoadTemplate("Things/None"));
    LogCapture log;
    EXPECT_EQ(Instantiate(Template()), nullptr);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(ServicesTest, FindFileStaysInsideTheResourcesFolder) {
    TempDir dir;
    dir.Write("res/Sounds/click.wav", "w");
    dir.Write("res/Sounds/click.ogg", "o");
    dir.Write("res/Texts/hello.txt", "hello");
    dir.Write("secret.wav", "s");
    // The root is shared by the whole process, so it is remembered here and put back at the end of
    // the test.
    std::string oldRoot = Resources::Root();
    Resources::SetRoot((dir.path / "res").string());
    auto found = Resources::FindFile("Sounds/click", {"ogg", "wav"});
    ASSERT_TRUE(found);
    EXPECT_EQ(fs::path(*found).filename(), "click.ogg") << "extensions are tried in order";
    // With "wav" appended, the first two names would reach the real secret.wav above the root; the
    // empty extension lets "/etc/passwd" be tried exactly as spelled.
    for (const char* bad : {"../secret", "Sounds/../../secret", "", "/etc/passwd"})
        EXPECT_FALSE(Resources::FindFile(bad, {"wav", ""})) << bad;
    EXPECT_FALSE(Resources::FindFile("Sounds/none", {"wav"}));
    EXPECT_EQ(Resources::LoadText("Texts/hello").value_or(""), "hello");

    int unloads = 0;
    Resources::onUnloadUnused = [&] { ++unloads; };
    Resources::UnloadUnusedAssets();
    EXPECT_EQ(unloads, 1);
    // The hook holds a reference to the local counter, so it must be cleared before the test
    // returns.
    Resources::onUnloadUnused = nullptr;
    Resources::SetRoot(oldRoot);
}

TEST_F(ServicesTest, PrefsSurviveARestartAndSaveAtomically) {
    TempDir dir;
    // The folder "sub" does not exist yet, so the first save has to create it.
    std::string file = (dir.path / "sub/prefs.json").string();
    Prefs::Open(file);
    EXPECT_EQ(Prefs::GetInt("music", 1), 1);
    Prefs::SetInt("music", 0);
    Prefs::SetString("locale", "French");
    Prefs::SetInt("gone", 3);
    Prefs::DeleteKey("gone");
    // Nothing asks for a save before this, so the values can come back only if the setters wrote
    // them to the file themselves.
    Prefs::Open(file);  // as after a restart
    EXPECT_EQ(Prefs::GetInt("music", 1), 0);
    EXPECT_EQ(Prefs::GetString("locale"), "French");
    EXPECT_FALSE(Prefs::HasKey("gone"));
    EXPECT_EQ(Prefs::GetInt("locale", 7), 7) << "a string is not an int";
    EXPECT_FALSE(fs::exists(file + ".tmp"));
    // Setting what is stored already writes nothing; a change writes it all.
    fs::remove(file);
    // With the file deleted, any write would show by bringing it back. The later change of "music"
    // to 1 also restores "locale", which shows that the whole set is written from memory, not just
    // the changed entry.
    Prefs::SetString("locale", "French");
    Prefs::SetInt("music", 0);
    EXPECT_FALSE(fs::exists(file));
    Prefs::SetInt("music", 1);
    Prefs::Open(file);
    EXPECT_EQ(Prefs::GetInt("music", 7), 1);
    EXPECT_EQ(Prefs::GetString("locale"), "French");
    // Preferences are process-wide, so they are taken off this file before TempDir deletes its
    // folder.
    Prefs::OpenInMemory();
}

TEST_F(ServicesTest, UserFilesStayInTheDataFolder) {
    TempDir dir;
    std::string saved = Application::persistentDataPath;
    Application::persistentDataPath = (dir.path / "data").string();
    EXPECT_FALSE(UserFiles::Read("save.json")) << "nothing saved yet";
    // The length 15 is 8 characters of JSON, the zero byte, 5 letters and the literal's own
    // closing zero. Without an explicit length the string would end at the first zero, and the
    // test would not show that saved data may hold any byte.
    ASSERT_TRUE(UserFiles::Write("save.json", std::string("{\"t\": 1}\0bytes", 15)));
    EXPECT_EQ(UserFiles::Read("save.json"), std::string("{\"t\": 1}\0bytes", 15));
    ASSERT_TRUE(UserFiles::Write("save.json", "{}"));  // replaced whole
    EXPECT_EQ(UserFiles::Read("save.json"), "{}");
    EXPECT_FALSE(fs::exists(dir.path / "data/save.json.tmp"));
    EXPECT_TRUE(UserFiles::Remove("save.json"));
    EXPECT_FALSE(UserFiles::Read("save.json"));

    dir.Write("outside.json", "secret");
    // A name must be a plain file name: even "a/b.json", which would stay inside the data folder,
    // is refused. The write and the read log one line each, hence two.
    for (const char* bad : {"../outside.json", "a/b.json", "..", ".", "", "/etc/passwd", "x\\y"}) {
        LogCapture log;
        EXPECT_FALSE(UserFiles::Write(bad, "x")) << bad;
        EXPECT_FALSE(UserFiles::Read(bad)) << bad;
        EXPECT_EQ(log.lines.size(), 2u) << bad;
    }
    // Reads the outside file directly, past UserFiles, to see that the refused write left it
    // unchanged.
    std::stringstream outside;
    outside << std::ifstream(dir.path / "outside.json").rdbuf();
    EXPECT_EQ(outside.str(), "secret");

    // What is no regular file, or far too large, is not read at all (a pipe would block the start).
    ASSERT_EQ(::mkfifo((dir.path / "data/window.json").c_str(), 0600), 0);
    // Reading through this link would never reach an end, so the size of what arrives cannot be
    // the first check. The data folder exists because of the writes above.
    fs::create_symlink("/dev/zero", dir.path / "data/zero.json");
    std::ofstream(dir.path / "data/big.json") << "{}";
    fs::resize_file(dir.path / "data/big.json", 200u * 1024 * 1024);
    for (const char* hostile : {"window.json", "zero.json", "big.json"}) {
        LogCapture log;
        EXPECT_FALSE(UserFiles::Read(hostile)) << hostile;
        EXPECT_EQ(log.lines.size(), 1u) << hostile;
    }
    Application::persistentDataPath = saved;
}

TEST_F(ServicesTest, BrokenPrefsFileGivesDefaultsAndOneLine) {
    TempDir dir;
    const std::pair<const char*, const char*> cases[] = {
        {"garbage", "\x01\x02 not json at all"},
        {"truncated", "{\"music\": 0, \"locale\": \"Fre"},
        {"not an object", "[1, 2, 3]"},
        {"empty", ""},
    };
    // The case's name is also its file name, so the cases do not share a ".unreadable" copy. An
    // empty file counts as broken here, whereas an empty content file gives no document and no log
    // line.
    for (auto& [what, text] : cases) {
        std::string file = (dir.path / (std::string(what) + ".json")).string();
        dir.Write(fs::path(file).filename().string(), text);
        LogCapture log;
        Prefs::Open(file);
        EXPECT_EQ(log.lines.size(), 1u) << what;
        EXPECT_EQ(Prefs::GetInt("music", 1), 1) << what;
        // The value stored is 0 and the default asked for is 1, so reading 0 after the reopening
        // proves that the file was written and parsed.
        Prefs::SetInt("music", 0);  // the file is usable again
        Prefs::Open(file);
        EXPECT_EQ(Prefs::GetInt("music", 1), 0) << what;
        EXPECT_TRUE(fs::exists(file + ".unreadable")) << "the broken file is kept aside";
    }
    Prefs::OpenInMemory();
}

TEST_F(ServicesTest, ASecondUnreadablePrefsFileKeepsTheFirstCopy) {
    TempDir dir;
    const std::string file = (dir.path / "prefs.json").string();
    dir.Write("prefs.json", "{\"locale\": \"Fre");  // the first damage
    Prefs::Open(file);
    // Opening moved the first damaged file aside, and this change writes a new prefs.json, which
    // the next line damages again.
    Prefs::SetInt("music", 0);
    dir.Write("prefs.json", "second damage");
    // Starts after the first opening, so the one line counted belongs to the second damage.
    LogCapture log;
    Prefs::Open(file);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("prefs.json.unreadable.1"), std::string::npos) << log.lines[0];
    auto read = [](const std::string& f) {
        std::ifstream in(f, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(read(file + ".unreadable"), "{\"locale\": \"Fre") << "the first copy is not overwritten";
    EXPECT_EQ(read(file + ".unreadable.1"), "second damage");
    Prefs::OpenInMemory();
}

TEST_F(ServicesTest, AtomicWriteReplacesTheWholeFileOrNothing) {
    TempDir dir;
    // Neither "a" nor "b" exists, so the writer must create both folders.
    const std::string file = (dir.path / "a/b/save.json").string();
    std::string why;
    ASSERT_TRUE(WriteFileAtomically(file, "first", &why)) << why;
    ASSERT_TRUE(WriteFileAtomically(file, "second", &why)) << why;
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "second");
    EXPECT_FALSE(fs::exists(file + ".tmp"));
    // A target that cannot be replaced (a folder in its place) fails and says why.
    fs::create_directories(dir.path / "taken");
    EXPECT_FALSE(WriteFileAtomically((dir.path / "taken").string(), "x", &why));
    EXPECT_FALSE(why.empty());
    EXPECT_TRUE(fs::is_directory(dir.path / "taken"));
    // A failed replacement must also clear away its temporary file, not just leave the target
    // alone.
    EXPECT_FALSE(fs::exists(dir.path / "taken.tmp"));
}

// Preferences files an attacker or an accident leaves behind. Each is read
// under the content files' rules (a regular file, the size limit, the
// nesting limit), found unreadable, moved aside unread, and the defaults
// are used; the first change writes a plain file in its place.
TEST_F(ServicesTest, HostilePrefsFilesAreSetAsideUnreadAndDefaultsUsed) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* why;
    };
    // The outer object counts as a level: 256 arrays inside it make 257, one above the limit of
    // 256. The accepted counterpart, 255 arrays in an object, is in PrefsAreReadAndWrittenFlat.
    const Case cases[] = {
        {"an object holding a 100000-deep array",
         [](const fs::path& f) { std::ofstream(f) << "{\"music\": 0, \"x\": " << std::string(100000, '[') << std::string(100000, ']') << "}"; },
         "it nests deeper than 256 levels"},
        {"an object holding 256 nested arrays, a level too many",
         [](const fs::path& f) { std::ofstream(f) << "{\"x\": " << std::string(256, '[') << std::string(256, ']') << "}"; },
         "it nests deeper than 256 levels"},
        {"an array", [](const fs::path& f) { std::ofstream(f) << "[{\"music\": 0}]"; }, "it is not an object"},
        {"a pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, "it is not a regular file"},
        {"a link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, "it is not a regular file"},
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }, "it is not a regular file"},
        {"200 MB", [](const fs::path& f) {
             // The text itself is valid JSON, so the size alone can cause the refusal: 200 * 1024
             // * 1024 is the 209715200 in the expected reason.
             std::ofstream(f) << "{\"music\": 0}";
             fs::resize_file(f, 200u * 1024 * 1024);  // sparse: no disk is used
         }, "it is 209715200 bytes, above the limit of 4194304 bytes for a preferences file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder per case keeps the name "prefs.json.unreadable" free; a second copy in the
        // same folder would get ".1" added and fail the check on the log line.
        TempDir dir;
        const fs::path file = dir.path / "prefs.json";
        c.make(file);
        LogCapture log;
        // Run aside, so a reader that blocks on the pipe fails the case instead of hanging the suite.
        auto opening = std::async(std::launch::async, [&] { Prefs::Open(file.string()); });
        if (opening.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            std::ofstream unblock(file);  // lets the reader go
            ADD_FAILURE() << "opening the preferences blocked";
            opening.wait();
            continue;
        }
        // Reached only when the opening has finished, so the other thread is done logging and
        // changing the preferences before they are looked at here.
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("is unreadable (" + std::string(c.why) + ")"), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find("kept as '" + file.string() + ".unreadable'"), std::string::npos) << log.lines[0];
        EXPECT_EQ(Prefs::GetInt("music", 1), 1) << "the defaults";
        // symlink_status looks at the entry itself. For the link to /dev/zero, plain exists()
        // would follow it and answer for the device instead.
        EXPECT_FALSE(fs::exists(fs::symlink_status(file))) << "moved aside, not copied";
        EXPECT_TRUE(fs::exists(fs::symlink_status(file.string() + ".unreadable")));
        Prefs::SetInt("music", 0);
        // Whatever stood here, be it pipe, link or folder, the first change must leave an ordinary
        // file, and a link to one would not count.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
        Prefs::Open(file.string());
        EXPECT_EQ(Prefs::GetInt("music", 1), 0);
    }
    Prefs::OpenInMemory();
}

// Preferences are numbers and texts by name: whatever else a readable file
// holds is left out, and the file is written back one member a line.
TEST_F(ServicesTest, PrefsAreReadAndWrittenFlat) {
    TempDir dir;
    const std::string file = (dir.path / "prefs.json").string();
    // "edge" is 255 arrays inside the object, 256 levels in all, so the file is just within the
    // limit. "music" and "obj" appear twice to show which value wins; the first "obj" is an object
    // and the second a number.
    dir.Write("prefs.json", "{\"edge\": " + std::string(255, '[') + std::string(255, ']') + R"(, "music": 0, "deep": [[[1]]], "obj": {"a": {"b": 2}}, "locale": "Fran\u00e7ais", "music": 1, "obj": 7})");
    LogCapture log;
    Prefs::Open(file);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(Prefs::GetInt("music", 5), 1) << "the last value of a name counts";
    EXPECT_EQ(Prefs::GetInt("obj", 5), 7);
    EXPECT_FALSE(Prefs::HasKey("deep"));
    EXPECT_FALSE(Prefs::HasKey("edge")) << "the deepest nesting allowed, left out";
    // This change triggers the write. Opening the file alone is not what the test relies on to
    // rewrite it.
    Prefs::SetString("tab", "boxes");
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "{\n \"locale\": \"Fran\xc3\xa7" "ais\",\n \"music\": 1,\n \"obj\": 7,\n \"tab\": \"boxes\"\n}\n");
    Prefs::OpenInMemory();
}

TEST_F(ServicesTest, TextContentAboveTheLimitIsRefusedUnread) {
    TempDir dir;
    dir.Write("content/big.json", "");
    dir.Write("content/edge.json", "");
    // Sparse files: the size is what counts, not what was written.
    fs::resize_file(dir.path / "content/big.json", FileLoader::kMaxTextFileBytes + 1);
    // Exactly the limit, 4194304 bytes, against one byte more for big.json: the pair pins the
    // comparison to "greater than".
    fs::resize_file(dir.path / "content/edge.json", FileLoader::kMaxTextFileBytes);
    FileLoader loader((dir.path / "content").string());
    LogCapture log;
    FileResult big = loader.LoadText("big.json");
    EXPECT_FALSE(big.ok);
    EXPECT_TRUE(big.data.empty());
    EXPECT_NE(big.error.find("big.json"), std::string::npos) << big.error;
    EXPECT_NE(big.error.find("above the limit of 4194304 bytes"), std::string::npos) << big.error;
    EXPECT_EQ(log.Count("above the limit"), 1);
    EXPECT_TRUE(loader.LoadText("edge.json").ok) << "the limit itself is allowed";
    EXPECT_TRUE(loader.Load("big.json").ok) << "pictures and sounds are not held to it";
}

TEST_F(ServicesTest, FileLoaderReadsOnlyInsideItsFolder) {
    TempDir dir;
    dir.Write("content/GameData/Kavrin.json", "{}");
    dir.Write("content/My Box/a.txt", "spaced");
    dir.Write("outside.txt", "secret");
    // The link's own path lies inside the content folder, so a check on the spelling alone would
    // accept it; the link has to be resolved to be refused.
    fs::create_symlink(dir.path / "outside.txt", dir.path / "content/link.txt");
    FileLoader loader((dir.path / "content").string());
    std::string abs = (dir.path / "content/GameData/Kavrin.json").string();

    struct Case {
        std::string url;
        bool ok;
    };
    // "%20" must be decoded to find the folder "My Box". A ".." is not refused as such:
    // "GameData/../GameData" ends up inside the folder and is read, while "../outside.txt" is not.
    const Case cases[] = {
        {"GameData/Kavrin.json", true},
        {"file://" + abs, true},
        {abs, true},
        {"file://" + (dir.path / "content/My%20Box/a.txt").string(), true},
        {"GameData/../GameData/Kavrin.json", true},
        {"../outside.txt", false},
        {"file://" + (dir.path / "outside.txt").string(), false},
        {"link.txt", false},
        {"GameData/missing.json", false},
        {"http://example.invalid/x.json", false},
        {"", false},
    };
    for (const auto& c : cases) {
        LogCapture log;
        FileResult r = loader.Load(c.url);
        EXPECT_EQ(r.ok, c.ok) << c.url;
        if (c.ok) {
            EXPECT_TRUE(log.lines.empty()) << c.url;
        } else {
            EXPECT_FALSE(r.error.empty()) << c.url;
            EXPECT_EQ(log.lines.size(), 1u) << c.url;
            EXPECT_TRUE(r.data.empty());
        }
    }
    EXPECT_EQ(loader.Load("GameData/Kavrin.json").data, "{}");
    EXPECT_TRUE(loader.Exists("GameData/Kavrin.json"));
    EXPECT_FALSE(loader.Exists("../outside.txt"));
}

TEST_F(ServicesTest, TimeAndFrames) {
    Time::timeScale = 0.5f;
    // Four frames of 0.25 s make 1 s of real time. At a scale of 0.5, each frame counts 0.125 s
    // and the scaled clock reaches 0.5 s.
    backend.RunFrames(4, 0.25f);
    EXPECT_EQ(Time::frameCount, 4);
    EXPECT_FLOAT_EQ(Time::deltaTime, 0.125f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 0.25f);
    EXPECT_FLOAT_EQ(Time::time, 0.5f);
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup, 1.0f);
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartupAsDouble, 1.0);
    EXPECT_DOUBLE_EQ(Time::timeAsDouble, 0.5);
    EXPECT_EQ(backend.renderCount, 4);
    int calls = 0;
    int id = Engine::Get().AddSystem([&] { ++calls; });
    // One second in steps of 0.1 s is ten frames, and a system runs once a frame. After its
    // removal the count must stay at 10.
    backend.RunFor(1.0f, 0.1f);
    EXPECT_EQ(calls, 10);
    Engine::Get().RemoveSystem(id);
    backend.Step();
    EXPECT_EQ(calls, 10);
    int n = 0;
    // The condition turns true the third time it is asked, well within the limit. The next call's
    // condition never does, so it returns false when its time is up.
    EXPECT_TRUE(backend.RunUntil([&] { return ++n == 3; }, 1.0f));
    EXPECT_FALSE(backend.RunUntil([] { return false; }, 0.1f));
}

TEST_F(ServicesTest, LogCapturesNestAndRandomRepeats) {
    LogCapture outer;
    {
        LogCapture inner;
        Log::Error("one");
        EXPECT_EQ(inner.lines, (Lines{"one"}));
        EXPECT_EQ(inner.levels.front(), LogLevel::Error);
    }
    Log::Info("two");
    // The outer capture also received "one", logged while the inner one was active: nesting does
    // not hide lines from the outer level.
    EXPECT_EQ(outer.lines, (Lines{"one", "two"}));
    EXPECT_EQ(outer.Count("o"), 2);

    auto draw = [] {
        std::vector<int> v;
        // For integers the upper bound is excluded, so Range(0, 4) yields 0 to 3. Fifty draws make
        // an accidental match between the two sequences practically impossible.
        for (int i = 0; i < 50; ++i) v.push_back(Random::Range(0, 4));
        return v;
    };
    Random::InitState(42);
    auto first = draw();
    Random::InitState(42);
    EXPECT_EQ(draw(), first);
    for (int x : first) EXPECT_TRUE(x >= 0 && x < 4);
    // An empty integer range returns its lower bound.
    EXPECT_EQ(Random::Range(3, 3), 3);
    for (int i = 0; i < 100; ++i) {
        // The float overload is allowed to return its upper bound, unlike the integer one, so the
        // check below accepts 3.
        float f = Random::Range(2.0f, 3.0f);
        EXPECT_TRUE(f >= 2 && f <= 3);
    }
}

}  // namespace
