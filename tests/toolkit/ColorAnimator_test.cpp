// Colour animators over sprite and text trees, and the alpha tween built on them.
#include "ToolkitFixture.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "toolkit/AlphaGameObjectAnimation.h"
#include "toolkit/SingleMatColorAnimate.h"
#include "toolkit/SpriteColorAnimator.h"
#include "toolkit/StatusColorAnimator.h"
#include "toolkit/TextMeshColorAnimator.h"
#include "toolkit/Tween.h"

using namespace engine;
using namespace Nolvarine;
using namespace toolkittest;

namespace {

// Compares channel by channel within 1e-5, because scaled and interpolated alphas need not land on
// the exact float. The checks are non-fatal, so one wrong colour reports all its bad channels,
// labelled with what and the channel index.
void ExpectColor(Color got, Color want, const char* what) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << what << " channel " << i;
}

// root (sprite a) > child (inactive, sprite b, text) ; other root (sprite c)
class ColorAnimatorTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        root = GameObject::Create("root");
        a = root->AddComponent<SpriteRenderer>();
        // The recorded alpha is 0.5 rather than 1 so that overwriting and scaling give different
        // results: SetAlpha(0.5) leaves 0.5 when it overwrites but 0.25 when it scales.
        a->color = Color(1, 0, 0, 0.5f);
        GameObject* child = GameObject::Create("child", root->transform());
        b = child->AddComponent<SpriteRenderer>();
        b->color = Color(0, 1, 0, 1);
        text = child->AddComponent<TextMesh>();
        text->color = Color(0.2f, 0.4f, 0.6f, 0.8f);
        // Hiding the child puts b and text on an inactive object, so a Find that skipped inactive
        // descendants would miss both and fail the tests.
        child->SetActive(false);
        other = GameObject::Create("other")->AddComponent<SpriteRenderer>();
        other->color = Color(0, 0, 1, 1);
    }
    // These are plain pointers into the object tree, filled in again by SetUp for every test. Once
    // a test destroys an object, the pointers to its components must not be read.
    GameObject* root = nullptr;
    SpriteRenderer* a = nullptr;
    SpriteRenderer* b = nullptr;
    SpriteRenderer* other = nullptr;
    TextMesh* text = nullptr;
};

TEST_F(ColorAnimatorTest, DefaultAnimatorsReachInactiveDescendantsAndKeepTheirColour) {
    auto sprites = SpriteColorAnimator::Default();
    // The result follows the order of the given transforms, and within one tree the parent comes
    // before its child: a, b, then other.
    auto d = sprites->Find({root->transform(), other->transform()});
    auto* data = dynamic_cast<SpriteColorAnimator::DataObject*>(d.get());
    ASSERT_NE(data, nullptr);
    // The data object's type shows which mode made it. A plain DataObject holds just the
    // components, while SaveDataObject, which derives from it, also records colours and enabled
    // flags.
    EXPECT_EQ(dynamic_cast<SpriteColorAnimator::SaveDataObject*>(d.get()), nullptr);
    // This must be an ASSERT, because the next lines index three elements.
    ASSERT_EQ(data->comps.size(), 3u);
    EXPECT_EQ(data->comps[0].get(), a);
    EXPECT_EQ(data->comps[1].get(), b);
    EXPECT_EQ(data->comps[2].get(), other);

    // Alpha is overwritten here, not scaled: a started at 0.5 and ends at 0.3, where scaling would
    // give 0.15.
    sprites->SetAlpha(d, 0.3f);
    ExpectColor(a->color, Color(1, 0, 0, 0.3f), "a keeps rgb");
    ExpectColor(b->color, Color(0, 1, 0, 0.3f), "inactive b");
    EXPECT_TRUE(a->enabled()) << "the default animator never switches renderers";
    // Zero is the value at which the preserving animator turns a renderer off, so it is the one
    // worth checking here.
    sprites->SetAlpha(d, 0);
    EXPECT_TRUE(a->enabled());
    sprites->Set(d, Color(0.5f, 0.5f, 0.5f, 1));
    ExpectColor(other->color, Color(0.5f, 0.5f, 0.5f, 1), "set");

    auto texts = TextMeshColorAnimator::Default();
    auto td = texts->Find({root->transform()});
    texts->SetAlpha(td, 0.5f);
    ExpectColor(text->color, Color(0.2f, 0.4f, 0.6f, 0.5f), "text alpha");
    texts->Set(td, Color(1, 1, 1, 1));
    ExpectColor(text->color, Color(1, 1, 1, 1), "text set");
    // b still has the grey from the sprite Set above. Had the text animator touched sprites on the
    // same object, it would now be white.
    ExpectColor(b->color, Color(0.5f, 0.5f, 0.5f, 1), "the text animator leaves sprites alone");
}

TEST_F(ColorAnimatorTest, PreservingSpritesScaleRecordedAlphaAndSwitchRenderers) {
    // b has to be disabled before Find, since that is when the enabled flags are recorded. Doing
    // it later would record true, and b would be switched on with the others.
    b->SetEnabled(false);
    auto anim = SpriteColorAnimator::Preserving();
    auto d = anim->Find({root->transform()});
    auto* saved = dynamic_cast<SpriteColorAnimator::SaveDataObject*>(d.get());
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->colors.size(), 2u);
    // The flags are stored in the same order as the components, a then b.
    EXPECT_EQ(saved->rendererEnabled, (std::vector<bool>{true, false}));

    anim->SetAlpha(d, 0.5f);
    ExpectColor(a->color, Color(1, 0, 0, 0.25f), "recorded 0.5 times 0.5");
    EXPECT_TRUE(a->enabled());
    EXPECT_FALSE(b->enabled()) << "disabled when recorded stays disabled";
    // Scaling starts again from the record, not from the last alpha.
    anim->SetAlpha(d, 0.5f);
    // Scaling the current alpha instead of the recorded one would give 0.25 * 0.5 = 0.125 on this
    // second call.
    ExpectColor(a->color, Color(1, 0, 0, 0.25f), "no compounding");
    anim->SetAlpha(d, 0);
    EXPECT_FALSE(a->enabled()) << "fully transparent: not drawn";
    // An alpha of 1 means the full recorded value, so a returns to 1 * 0.5 = 0.5 and its renderer
    // comes back on. b stays off because its recorded flag is false.
    anim->SetAlpha(d, 1);
    EXPECT_TRUE(a->enabled());
    ExpectColor(a->color, Color(1, 0, 0, 0.5f), "back to the recorded colour");
    EXPECT_FALSE(b->enabled());

    auto texts = TextMeshColorAnimator::Preserving();
    auto td = texts->Find({root->transform()});
    texts->SetAlpha(td, 0);
    ExpectColor(text->color, Color(0.2f, 0.4f, 0.6f, 0), "text");
    EXPECT_TRUE(text->enabled()) << "only sprites switch renderers";
}

TEST_F(ColorAnimatorTest, SharedInstancesEmptyFindsAndDestroyedElements) {
    // These compare the returned pointers, so they check that repeated calls share one instance
    // and that the two modes have separate ones.
    EXPECT_EQ(SpriteColorAnimator::Default(), SpriteColorAnimator::Default());
    EXPECT_EQ(SpriteColorAnimator::Preserving(), SpriteColorAnimator::Preserving());
    EXPECT_NE(SpriteColorAnimator::Default(), SpriteColorAnimator::Preserving());
    EXPECT_FALSE(SpriteColorAnimator::Default()->saveCurrent);
    EXPECT_TRUE(TextMeshColorAnimator::Preserving()->saveCurrent);

    // Both modes must accept an empty search. It yields a data object with no components rather
    // than null, and the calls on it change nothing.
    for (auto anim : {SpriteColorAnimator::Default(), SpriteColorAnimator::Preserving()}) {
        auto d = anim->Find({});
        auto* data = dynamic_cast<SpriteColorAnimator::DataObject*>(d.get());
        ASSERT_NE(data, nullptr);
        EXPECT_TRUE(data->comps.empty());
        anim->Set(d, Color(0, 0, 0, 0));
        anim->SetAlpha(d, 0);
        anim->SetAlpha(nullptr, 0);  // a data object of nothing: nothing to do
    }
    ExpectColor(a->color, Color(1, 0, 0, 0.5f), "untouched");

    // An element destroyed after Find is skipped.
    auto anim = SpriteColorAnimator::Preserving();
    auto d = anim->Find({root->transform()});
    // The object is gone before the next line runs, while d still has an entry for b. Both ways of
    // driving the colours must pass over that entry and go on to a.
    Object::DestroyImmediate(b->gameObject());
    anim->SetAlpha(d, 0.5f);
    // Set comes last and replaces every channel, so the white expected below does not depend on
    // the SetAlpha before it.
    anim->Set(d, Color(1, 1, 1, 1));
    ExpectColor(a->color, Color(1, 1, 1, 1), "survivor still driven");
}

TEST_F(ColorAnimatorTest, StatusAndMaterialAnimators) {
    StatusColorAnimator status;
    // This animator has no elements to collect, so Find returns null and the later calls take null
    // as their data. Its result is the alpha member, and Set keeps the fourth channel there.
    EXPECT_EQ(status.Find({root->transform()}), nullptr);
    status.Set(nullptr, Color(1, 1, 1, 0.75f));
    EXPECT_FLOAT_EQ(status.alpha, 0.75f);
    status.SetAlpha(nullptr, 0.125f);
    EXPECT_FLOAT_EQ(status.alpha, 0.125f);
    ExpectColor(a->color, Color(1, 0, 0, 0.5f), "status touches no element");

    auto mat = std::make_shared<Material>();
    mat->SetColor(Color(0.1f, 0.2f, 0.3f, 1));
    // The animator and the test share one material, so its changes can be read back through mat.
    SingleMatColorAnimate m(mat);
    EXPECT_EQ(m.Find({root->transform()}), nullptr);
    m.SetAlpha(nullptr, 0.4f);
    ExpectColor(mat->color(), Color(0.1f, 0.2f, 0.3f, 0.4f), "material alpha");
    m.Set(nullptr, Color(1, 0, 1, 0.5f));
    ExpectColor(mat->color(), Color(1, 0, 1, 0.5f), "material set");
    SingleMatColorAnimate none(nullptr);
    none.SetAlpha(nullptr, 0.5f);  // no material: nothing to do
}

TEST_F(ColorAnimatorTest, AlphaLerpFadesTheTreeFrameByFrame) {
    auto status = std::make_shared<StatusColorAnimator>();
    // The lerp alone keeps the animation alive.
    auto lerp = Tween::MakeAlphaLerp(1, 0, root, {SpriteColorAnimator::Preserving(), status});
    std::vector<float> seen;
    // Reads the status animator's alpha rather than the lerp's own value. It is listed second so
    // that it runs after the alpha lerp in the same step; the other way round it would log the
    // alpha of the step before.
    TweenChange watch = [&](float) { seen.push_back(status->alpha); };
    auto both = LerpList{lerp, std::make_shared<Lerp<float>>(0, 1, watch)};
    // 0.4 s at 0.1 s a frame: alphas 1, 0.75, 0.5, 0.25, then exactly 0.
    EXPECT_EQ(FramesLasted(Tween::coTweenLerp(0.4f, nullptr, both), 0.1f), 4);
    // Five samples for four frames: one at the starting step and one after each 0.1 s. The size is
    // asserted because the loop below indexes all five.
    ASSERT_EQ(seen.size(), 5u);
    const float want[] = {1, 0.75f, 0.5f, 0.25f, 0};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(seen[i], want[i], 1e-5f) << i;
    // The recorded alpha of 0.5 times the final 0 is 0, and the preserving animator then switches
    // the renderer off.
    EXPECT_FLOAT_EQ(a->color.a, 0);
    EXPECT_FALSE(a->enabled());

    // From explicit transforms: every animator gets the same list.
    AlphaGameObjectAnimation anim({other->transform(), root->transform()},
                                  {SpriteColorAnimator::Default(), TextMeshColorAnimator::Default()});
    ASSERT_EQ(anim._datas.size(), 2u);
    anim.Reset(0.6f);
    EXPECT_FLOAT_EQ(other->color.a, 0.6f);
    EXPECT_FLOAT_EQ(text->color.a, 0.6f);
    // With a range of 0 to 1, halfway along and an alpha of 0.5 are the same number. The call
    // applies the change directly, without running a tween.
    anim.Make(0, 1)->CallChange(0.5f);
    EXPECT_FLOAT_EQ(other->color.a, 0.5f);
}

}  // namespace
