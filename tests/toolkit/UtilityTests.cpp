// Globals utilities: colours, vectors, hierarchy, collections, loading, device, sounds.
#include <filesystem>
#include <fstream>

#include "ToolkitFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "toolkit/Globals.h"

#if __has_include("media/AutoDestructSound.h") && __has_include("engine/audio/AudioSource.h")
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
// Exercises a set of static helpers: colour and vector functions, searches and edits on the object
// tree, collection copies and shuffles, the tablet check, text loading and one-shot sounds. The
// tests are independent and mostly call a helper and compare its result, with the engine stepped
// only for the sound test. Some helpers use process-wide state such as the shuffle generator, the
// cached tablet answer and the content path, which the tests seed, clear or restore themselves.
// This macro is defined only when the sound headers are found, and the last test is compiled only
// then.
#define TOOLKIT_HAS_MEDIA 1
#endif

using namespace engine;
using namespace Nolvarine;
using namespace toolkittest;
namespace fs = std::filesystem;

namespace {

class UtilityTest : public ToolkitTest {};

TEST_F(UtilityTest, ColoursAndVectors) {
    EXPECT_EQ(Globals::ToHex(Color32(18, 52, 86, 255)), "123456");
    EXPECT_EQ(Globals::ToHex(Color32(0, 0, 1, 0)), "000001");
    // 0.5 * 255 = 127.5 is cut to 127, hex 7f, where rounding would give 80. Alpha is not part of
    // the text.
    EXPECT_EQ(Globals::ToHex(Color(1, 0.5f, 0, 1)), "ff7f00");
    EXPECT_EQ(Globals::ToHex(Color(2, -1, 0.999f, 0)), "ff00fe") << "clamped, then truncated";
    EXPECT_EQ(Globals::GetInvisibleVersion(Color(0.1f, 0.2f, 0.3f, 0.9f)), Color(0.1f, 0.2f, 0.3f, 0));
    EXPECT_EQ(Globals::GetWithAlpha(Colors::red, 0.5f), Color(1, 0, 0, 0.5f));

    Vector3 r = Globals::Round({0.5f, 1.5f, -0.5f});
    // Halves go to the even neighbour: 0.5 gives 0 and 1.5 gives 2. Since -0 equals 0 in this
    // comparison, the sign of z needs its own check below.
    EXPECT_EQ(r, Vector3(0, 2, 0));
    EXPECT_TRUE(std::signbit(r.z)) << "-0.5 rounds to -0";
    EXPECT_EQ(Globals::Round({2.5f, 3.5f, -2.5f}), Vector3(2, 4, -2));

    struct Case {
        Vector2 a, b;
        float deg;
    };
    // Turning counter-clockwise from a to b is positive. Lengths don't matter, as (2, 0) to (1, 1)
    // shows, and opposite vectors give +180, not -180.
    const Case angles[] = {{{1, 0}, {0, 1}, 90}, {{0, 1}, {1, 0}, -90}, {{3, 3}, {3, 3}, 0},
                           {{1, 0}, {-1, 0}, 180}, {{2, 0}, {1, 1}, 45}};
    for (const auto& c : angles) EXPECT_NEAR(Globals::SignedAngle(c.a, c.b), c.deg, 1e-4f);
    EXPECT_EQ(Globals::SignedAngle({1, 0}, {1, 0}), 0.0f);
}

struct Marker : Behaviour {};

TEST_F(UtilityTest, Hierarchy) {
    auto* canvas = GameObject::Create("Canvas");
    auto* panel = GameObject::Create("Panel", canvas->transform());
    auto* button = GameObject::Create("Button", panel->transform());
    // Shares its name with the button under Panel but has no Marker and sits nearer the root. A
    // search that met this one first would not return the expected component.
    auto* other = GameObject::Create("Button", canvas->transform());
    button->AddComponent<Marker>();
    auto* top = canvas->AddComponent<Marker>();
    // Makes the button below it inactive in the hierarchy too, which separates the helpers that
    // visit inactive objects from the lookup by path that doesn't.
    panel->SetActive(false);

    EXPECT_EQ(Globals::GetPath(button), "Canvas/Panel/Button");
    EXPECT_EQ(Globals::GetPath(button->transform()), "Canvas/Panel/Button");
    EXPECT_TRUE(Globals::IsAncestorOf(canvas->transform(), button->transform()));
    EXPECT_TRUE(Globals::IsAncestorOf(button->transform(), button->transform()));
    EXPECT_FALSE(Globals::IsAncestorOf(other->transform(), button->transform()));

    // Searches below an object visit inactive ones too, depth first.
    EXPECT_EQ(Globals::FindInHierarchy<Marker>(canvas->transform(), "Button"), button->GetComponent<Marker>());
    EXPECT_EQ(Globals::FindInHierarchy<Marker>(canvas->transform(), "Nothing"), nullptr);
    EXPECT_EQ(Globals::GetComponentInAnyChildren<Marker>(panel), button->GetComponent<Marker>());
    // The search begins with the object itself. Panel has no Marker of its own, so the next check
    // climbs on to the canvas.
    EXPECT_EQ(Globals::GetComponentInAncestors<Marker>(button->transform()), button->GetComponent<Marker>());
    EXPECT_EQ(Globals::GetComponentInAncestors<Marker>(panel), top);
    EXPECT_EQ(Globals::FindComponent<Marker>("Canvas"), top);
    EXPECT_EQ(Globals::FindComponent<Marker>("Canvas/Panel/Button"), nullptr) << "inactive: not found by path";

    Globals::SetLayer(canvas->transform(), 5);
    EXPECT_EQ(button->layer, 5);
    other->transform()->localPosition = {1, 2, 3};
    other->transform()->localScale = {2, 2, 2};
    panel->transform()->localPosition = {100, 0, 0};
    // The local position stays (1, 2, 3) although the new parent is at x = 100, so the object
    // moves in the world. Keeping its world place would have made the local x -99.
    Globals::SetParentKeepingLocal(other->transform(), panel->transform());
    EXPECT_EQ(other->parentObject(), panel);
    EXPECT_EQ(other->transform()->localPosition, Vector3(1, 2, 3));
    Globals::SetLocalZ(other->transform(), 9);
    EXPECT_EQ(other->transform()->localPosition, Vector3(1, 2, 9));
    Globals::ResetTransform(other->transform());
    EXPECT_EQ(other->transform()->localPosition, Vector3(0));
    EXPECT_EQ(other->transform()->localScale, Vector3(1));
}

TEST_F(UtilityTest, Collections) {
    std::vector<int> v{1, 2, 3};
    EXPECT_EQ(Globals::CopyResized(v, 2), (std::vector<int>{1, 2}));
    EXPECT_EQ(Globals::CopyResized(v, 5), (std::vector<int>{1, 2, 3, 0, 0}));
    // This overload appends the second list, while the overload taking a number cuts the copy or
    // pads it with zeros.
    EXPECT_EQ(Globals::CopyResized(v, std::vector<int>{4, 5}), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Globals::Copy(v), v);

    for (std::vector<int> small : {std::vector<int>{}, std::vector<int>{7}}) {
        // A copy of the generator's whole state. If the shuffle drew even one number, the two
        // would no longer compare equal.
        std::mt19937 before = Globals::randomShuffle();
        auto copy = small;
        Globals::Shuffle(small);
        EXPECT_EQ(small, copy);
        EXPECT_TRUE(before == Globals::randomShuffle()) << "no random number drawn";
    }
    std::vector<int> many(20);
    for (int i = 0; i < 20; ++i) many[i] = i;
    auto shuffled = many;
    // A fixed seed makes the order repeatable, so the check that it changed can't fail by chance
    // on some runs.
    Globals::randomShuffle().seed(1);
    Globals::Shuffle(shuffled);
    EXPECT_NE(shuffled, many);
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, many) << "a permutation";

    LogCapture log;
    // An empty list has no element to give: the call logs one line and returns the type's default,
    // 0 for int.
    EXPECT_EQ(Globals::GetRandomElement(std::vector<int>{}), 0);
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(Globals::GetRandomElement(std::vector<int>{42}), 42);
}

TEST_F(UtilityTest, TabletIsDecidedOnce) {
    Globals::ForgetTabletCheck();
    // These pixels at 480 dpi come to about 2.3 by 4 inches. The second screen, at 264 dpi, is
    // about 5.8 by 7.8 inches and counts as a tablet once the cached answer is cleared.
    Screen::width = 1080, Screen::height = 1920, Screen::dpi = 480;
    EXPECT_FALSE(Globals::IsTablet());
    Screen::width = 1536, Screen::height = 2048, Screen::dpi = 264;
    EXPECT_FALSE(Globals::IsTablet()) << "cached";
    Globals::ForgetTabletCheck();
    EXPECT_TRUE(Globals::IsTablet());
    Globals::ForgetTabletCheck();
    // A density of 0 gives no physical size to judge by, and the answer is then no.
    Screen::dpi = 0;
    EXPECT_FALSE(Globals::IsTablet());
    Globals::ForgetTabletCheck();
}

TEST_F(UtilityTest, LoadTextFileStaysInTheContentFolder) {
    // The process id keeps test processes running at the same time out of each other's folders.
    fs::path dir = fs::temp_directory_path() / ("kavrin-tk-" + std::to_string(::getpid()));
    fs::create_directories(dir / "content/GameData");
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // anything reads it.
    std::ofstream(dir / "content/GameData/a.json") << "{\"x\":1}";
    // The file really exists, one level above the content folder, so the refusal below is due to
    // its path and not to a missing file.
    std::ofstream(dir / "secret.txt") << "no";
    std::string saved = Application::contentPath;
    Application::contentPath = (dir / "content").string();

    std::vector<std::string> got;
    auto set = [&](const std::string& s) { got.push_back(s); };
    LogCapture log;
    EXPECT_TRUE(host->StartCoroutine(Globals::LoadTextFile("GameData/a.json", set)).IsDone()) << "ends at once";
    host->StartCoroutine(Globals::LoadTextFile("GameData/none.json", set));
    host->StartCoroutine(Globals::LoadTextFile("../secret.txt", set));
    EXPECT_EQ(got, (std::vector<std::string>{"{\"x\":1}"}));
    // One line each for the missing file and the path leading out of the folder. Neither reaches
    // the setter, so got holds a single text.
    EXPECT_EQ(log.lines.size(), 2u);

    // The path is shared by the whole process. The checks above don't abort the test when they
    // fail, so this line still runs.
    Application::contentPath = saved;
    fs::remove_all(dir);
}

#ifdef TOOLKIT_HAS_MEDIA
TEST_F(UtilityTest, PlaySoundInstanceOutlivesItsScreenAndRemovesItself) {
    SceneManager::RegisterScene("UtilityEmpty", [](Scene&) {});
    auto* screen = GameObject::Create("screen");
    auto* src = screen->AddComponent<AudioSource>();
    src->clip = AudioClip::Create("beep", 4410, 1, 44100);  // 0.1 s
    src->volume = 0.5f;
    src->pitch = 1.25f;
    AudioSource* a = Globals::PlaySoundInstance(src);
    AudioSource* b = Globals::PlaySoundInstance(src);
    // Stops the test here on a null result, because both the comparisons and the reference below
    // need real instances.
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b) << "instances overlap";
    EXPECT_EQ(a->gameObject()->name, "AutoDestructSound");
    EXPECT_EQ(a->volume, 0.5f);
    EXPECT_EQ(a->pitch, 1.25f);
    EXPECT_EQ(a->clip, src->clip);
    // Tests false once its object is destroyed, which a raw pointer could not show.
    Ref<AudioSource> ra = a;
    SceneManager::LoadScene("UtilityEmpty");
    backend.Step();
    EXPECT_TRUE(ra) << "survives the scene change";
    EXPECT_FALSE(GameObject::Find("screen"));
    // The clip lasts 0.1 s, or 0.08 s at pitch 1.25, so 1.5 s leaves ample time for it to finish
    // and be removed.
    backend.RunFor(1.5f);
    EXPECT_FALSE(ra) << "removed once played";
    EXPECT_EQ(Globals::PlaySoundInstance(nullptr), nullptr);
}
#endif

}  // namespace
