// More machines of Vosk, the radio station in the snow: the antenna, the
// frosted window and the coding machine. Their pictures are drawn here.
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"

#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Font.h"
#include "engine/ui/Sprite.h"
#include "machines/HoldControl.h"
#include "machines/MachineVosk_48.h"
#include "machines/MachineVosk_53.h"
#include "machines/MachineVosk_72.h"
#include "scenes/Registry.h"
#include "scenes/machines/MachinePanels.h"
#include "scenes/machines/VoskMachineData.h"

namespace kavrin::scenes {
namespace {

using namespace machine_look;
using engine::Ref;

constexpr float kTau = 6.2831853f;

// t is clamped, so a value outside 0 to 1 gives plain a or plain b and not a colour beyond them.
engine::Color Mix(engine::Color a, engine::Color b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

// ---- the antenna -------------------------------------------------------------

// One digit in thick strokes (seven segments, on a w x h box at (x0, y0)):
// the pane's writing and the horizon's bearings are drawn with it.
bool InDigit(int digit, float x, float y, float x0, float y0, float w, float h, float t) {
    static const unsigned char segs[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};
    // digit indexes the table unchecked and must be 0 to 9; InNumber tests the character before it
    // calls.
    const unsigned s = segs[digit];
    // A stroke reaches t to each side of its line, so it is 2t thick: 3.6 pixels for the bearings,
    // which pass 1.8.
    auto hbar = [&](float yy) { return x >= x0 && x <= x0 + w && std::fabs(y - yy) <= t; };
    auto vbar = [&](float xx, float ya, float yb) { return std::fabs(x - xx) <= t && y >= ya && y <= yb; };
    const float top = y0 + h, mid = y0 + h / 2;
    // Each bit switches one stroke on, and the point is inside the digit if it lies on a lit one.
    // y grows upwards here: y0 is the foot and y0 + h the top.
    return ((s & 0x01) && hbar(top)) || ((s & 0x02) && vbar(x0 + w, mid, top)) || ((s & 0x04) && vbar(x0 + w, y0, mid)) ||
           ((s & 0x08) && hbar(y0)) || ((s & 0x10) && vbar(x0, y0, mid)) || ((s & 0x20) && vbar(x0, mid, top)) ||
           ((s & 0x40) && hbar(mid));
}

// Whether (x, y) lies on `number` written in seven-segment digits centred at
// cx, with its bottom at y0.
bool InNumber(const std::string& number, float x, float y, float cx, float y0, float dw, float dh, float gap, float t) {
    const int n = static_cast<int>(number.size());
    // The whole width is n digits and n - 1 gaps, and half of it lies left of cx. For "120" with
    // digits 12 wide and gaps of 5 that is 46, so the digits start at -23, -6 and 11 from cx.
    const float x0 = cx - (static_cast<float>(n) * dw + static_cast<float>(n - 1) * gap) / 2;
    // A character that is no digit is left blank but keeps its slot, so the others do not move. An
    // empty string draws nothing.
    for (int i = 0; i < n; ++i)
        if (number[static_cast<size_t>(i)] >= '0' && number[static_cast<size_t>(i)] <= '9' &&
            InDigit(number[static_cast<size_t>(i)] - '0', x, y, x0 + static_cast<float>(i) * (dw + gap), y0, dw, dh, t))
            return true;
    return false;
}

// u must lie within one turn, as Wrap01 leaves it: Panorama's distance round the horizon counts on
// u values being no more than one turn apart.
struct Landmark {
    float u = 0;         // where it stands, in turns from north
    bool radio = false;  // the relay mast: a red light on top
};

// The horizon all around the station: hills whose outline closes on itself
// (whole periods only, so the picture wraps), the masts at their bearings
// (the relay with its red light, the weather mast with its vane), and the
// bearings written along the snow every `labelEvery` degrees.
std::shared_ptr<engine::Texture2D> Panorama(const std::vector<Landmark>& landmarks, int labelEvery) {
    // The width is one full turn, so a column is 1/1024 of a turn, about a third of a degree.
    const int w = 1024, h = 256;
    auto tex = std::make_shared<engine::Texture2D>(w, h);
    tex->name = "Panorama";
    std::vector<std::pair<float, std::string>> labels;
    // At 30 this makes twelve labels, 0 to 330. The test for a positive step also keeps the loop
    // from running without end on 0.
    if (labelEvery > 0)
        for (int b = 0; b < 360; b += labelEvery) labels.emplace_back(static_cast<float>(b) / 360, std::to_string(b));
    for (int x = 0; x < w; ++x) {
        const float u = static_cast<float>(x) / w;
        // The three waves add at most 0.115 either way, so the outline stays between 0.225 and
        // 0.455 of the height. Neither division below can therefore be by zero. A new wave needs a
        // whole factor, or the hills break where the picture's ends meet.
        const float hill = 0.34f + 0.06f * std::sin(kTau * 3 * u) + 0.035f * std::sin(kTau * 7 * u + 1) +
                           0.02f * std::sin(kTau * 13 * u + 2);
        for (int y = 0; y < h; ++y) {
            const float v = static_cast<float>(y) / h;
            engine::Color c = v < hill ? Mix(engine::Color{0.75f, 0.80f, 0.86f, 1}, engine::Color{0.55f, 0.60f, 0.68f, 1}, v / hill)
                                       : Mix(engine::Color{0.20f, 0.24f, 0.34f, 1}, engine::Color{0.05f, 0.06f, 0.12f, 1},
                                             (v - hill) / (1 - hill));
            for (const Landmark& l : landmarks) {
                // Takes the shorter way round the circle: from column 0.98 to a mast at 0.02 the
                // plain difference is 0.96, the real distance 0.04, which is about 41 pixels.
                float du = std::fabs(u - l.u);
                du = std::min(du, 1 - du);
                const float dist = du * w;
                // The foot starts at 0.16, below the lowest hill at 0.225, so a mast always rises
                // out of the snow and never floats above it.
                if (dist < 2.5f && v > 0.16f && v < 0.78f) c = {0.10f, 0.10f, 0.12f, 1};
                // The height difference is multiplied by h to get pixels, like dist, so the light
                // is a round spot of radius 6. Its centre at 0.8 puts its lower edge just on the
                // mast's top at 0.78.
                if (l.radio && std::hypot(dist, (v - 0.8f) * h) < 6) c = {1.0f, 0.25f, 0.15f, 1};
                if (!l.radio && v > 0.75f && v < 0.79f && u - l.u >= -0.5f / w && dist < 14) c = {0.10f, 0.10f, 0.12f, 1};
            }
            for (const auto& [lu, text] : labels) {
                // The digits need to know left from right, so the difference keeps its sign and is
                // brought into -0.5 to 0.5. For the label "0", column 0.995 becomes -0.005, five
                // pixels left of the centre: half of it is drawn at each end of the picture and
                // joins up when it wraps.
                float du = u - lu;
                if (du > 0.5f) du -= 1;
                if (du < -0.5f) du += 1;
                // A cheap test first, since this runs for each pixel and label. It cuts nothing
                // off: three digits reach 23 pixels from the centre, and their strokes 1.8 more.
                // The writing stands on rows 10 to 34, under the feet of the masts, which start
                // near row 41.
                if (std::fabs(du) * w < 40 &&
                    InNumber(text, du * w, static_cast<float>(y), 0, 10, 12, 24, 5, 1.8f))
                    c = {0.12f, 0.14f, 0.22f, 1};
            }
            tex->SetPixel(x, y, c);
        }
    }
    // A view whose left edge is at 0.9 and that is 0.25 wide reads on to 1.15; repeating makes
    // that the start of the picture again.
    tex->wrapMode = engine::TextureWrapMode::Repeat;
    tex->Apply();
    return tex;
}

// Faint static: grey specks with a little transparency.
std::shared_ptr<engine::Texture2D> Static() {
    const int n = 128;
    auto tex = std::make_shared<engine::Texture2D>(n, n);
    tex->name = "Static";
    // The seed is fixed, so the specks are the same each time. The arithmetic relies on unsigned
    // wrap-around.
    unsigned s = 12345;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            s = s * 1103515245u + 12345u;
            // Takes bits 16 to 23, because the lowest bits of such a generator repeat after a few
            // steps and would show as a pattern.
            const float g = static_cast<float>((s >> 16) & 0xff) / 255.0f;
            tex->SetPixel(x, y, {g, g, g, 0.22f});
        }
    // The antenna lays this picture three times across and three times up, which needs repeating.
    tex->wrapMode = engine::TextureWrapMode::Repeat;
    tex->Apply();
    return tex;
}

HoldControl* MakeHold(engine::GameObject* parent, const std::string& name, const std::string& icon, const Place& place) {
    engine::Image* bg = MakePanel(parent, name, place, kKey);
    auto* c = bg->gameObject()->AddComponent<HoldControl>();
    c->targetGraphic = bg;
    // A fifth of the shorter side: a key of 380 by 240 gets a margin of 48 round its icon.
    const float inset = std::min(place.size.x, place.size.y) * 0.2f;
    // The icon takes no touches, so the whole key, picture included, answers through its
    // background.
    MakeImage(bg->gameObject(), "Icon", icon, Place::Fill(inset), kText)->raycastTarget = false;
    return c;
}

// Uses floor, so negative values come round as well: -0.125 gives 0.875, and 1.25 gives 0.25.
float Wrap01(float u) { return u - std::floor(u); }

constexpr const char* kAntenna = "Machine_Vosk_48";

engine::GameObject* BuildVosk48(engine::Transform* parent) {
    Frame f = MakeFrame(parent, kAntenna, "ui_machine_48_title", "The antenna", "ui_machine_48_text",
                        "Hold the device upright and turn slowly on the spot: bring the relay mast into the mark and hold it there.");
    auto* m = f.root->AddComponent<MachineVosk_48>();
    Ref<MachineVosk_48> mr(m);
    // The lookup goes by the object names MakeFrame gives; if they change, instructions is left as
    // the machine had it.
    if (engine::Transform* t = f.root->transform()->Find("TitleBar/Instructions")) m->instructions = t->gameObject();

    // Where the masts stand and which one the antenna must face: the data
    // file the card's horizon is drawn from too. The view's x is its left
    // edge, so a mast stands in the middle of the view half a view earlier.
    const std::unique_ptr<engine::JsonNode> data = LoadVoskMachineData(kAntenna);
    // A share of a full turn, not degrees: 0.25 shows 90 degrees of horizon.
    const float viewWidth = DataNumber(data.get(), "viewWidth", 0.25f);
    // The machine's own value is the fallback, so a file without a tolerance leaves it unchanged.
    m->uvTolerance = DataNumber(data.get(), "tolerance", m->uvTolerance);
    std::vector<Landmark> landmarks;
    bool target = false;
    if (const engine::JsonNode* list = DataArray(data.get(), "landmarks")) {
        for (int i = 0; i < list->Count(); ++i) {
            const engine::JsonNode* l = list->At(i);
            // Bearings are in degrees in the file and in turns from here on: 90 becomes 0.25, and
            // 450 does too. A kind other than "relay", or none at all, makes a mast without radio.
            const Landmark lm{Wrap01(DataNumber(l, "bearing", 0) / 360), DataText(l, "kind") == "relay"};
            landmarks.push_back(lm);
            // With a view 0.25 wide, a mast at 90 degrees is centred when the left edge is at
            // 0.125. One due north gives -0.125, which wraps to 0.875.
            const float view = Wrap01(lm.u - viewWidth / 2);
            // The first relay in the file is the one to find. Any further relay is drawn with its
            // red light as well but is stored among the decoys, so the order of the entries
            // matters.
            if (lm.radio && !target) {
                m->uvDest = view;
                target = true;
            } else {
                m->decoys.push_back(view);
            }
        }
    }
    if (!target) engine::Log::Error("the antenna's data names no relay mast: nothing to aim at");

    engine::Image* frame = MakePanel(f.body, "Periscope", Place::Anchored({0.5f, 1}, {1000, 860}, {0, -20}), kDisplay);
    m->panoramic = MakeRawImage(frame->gameObject(), "Panorama",
                                Panorama(landmarks, static_cast<int>(DataNumber(data.get(), "labelEvery", 30))),
                                Place::Fill(20));
    // x is the left edge of the view in turns, like uvDest and the decoys. The file's "start" is
    // therefore a share of a turn, not a bearing in degrees.
    m->panoramic->uvRect = {DataNumber(data.get(), "start", 0), 0, viewWidth, 1};
    m->panoramic->raycastTarget = true;  // dragged to turn the view
    // The picture gets a material of its own, and starts at the machine's lowest emission.
    auto mat = std::make_shared<engine::Material>("UI/Emissive");
    mat->SetColor("_Emissive", {m->minEmissive, m->minEmissive, m->minEmissive, 1});
    m->panoramic->material = mat;
    m->noise = MakeRawImage(frame->gameObject(), "Noise", Static(), Place::Fill(20));
    m->noise->uvRect = {0, 0, 3, 3};
    // The static covers the panorama exactly; were it to take touches, the drag that turns the
    // view would not reach the picture below.
    m->noise->raycastTarget = false;
    // The mark in the middle of the view.
    MakePanel(frame->gameObject(), "Aim", Place::Center({6, 200}), {kAccent.r, kAccent.g, kAccent.b, 0.6f})->raycastTarget =
        false;
    engine::Image* told = MakePanel(frame->gameObject(), "Verdict", Place::Anchored({0.5f, 1}, {940, 120}, {0, -30}),
                                    {0.05f, 0.03f, 0.02f, 0.85f});
    told->raycastTarget = false;
    MakeLabel(told->gameObject(), "Text", "ui_machine_48_wrong", "Only static from there: that mast carries no radio.", 46,
              Place::Fill(12), palette::kAlert);
    m->verdict = told->gameObject();

    // The signal meter under the view: the ping's loudness, as bars.
    engine::GameObject* meter = MakeRect(f.body, "Signal", Place::Anchored({0.5f, 1}, {1000, 110}, {0, -900}))->gameObject();
    MakeLabel(meter, "Caption", "ui_machine_48_signal", "Signal", 48, Place::Anchored({0, 0.5f}, {360, 100}, {0, 0}), kDim);
    // Bars are added from the lowest to the highest, 30, 46, 62, 78 and 94 high, so an index in
    // signalBars is also a step of strength. They start at 420, right of the caption, and the last
    // ends at 940 in a row 1000 wide.
    for (int i = 0; i < 5; ++i) {
        const float h = 30 + 16 * static_cast<float>(i);
        engine::Image* bar = MakePanel(meter, "Bar" + std::to_string(i),
                                       Place{{0, 0}, {0, 0}, {0, 0}, {420 + 110 * static_cast<float>(i), 10}, {80, h}},
                                       {0.16f, 0.22f, 0.18f, 1});
        bar->raycastTarget = false;
        m->signalBars.emplace_back(bar);
    }

    engine::CanvasGroup* controls = MakeGroup(f.body, "Controls", Place::Anchored({0.5f, 0}, {1000, 260}, {0, 10}));
    m->controls = controls;
    // The sign of a turn is not decided here: the two keys only report to OnLeft and OnRight.
    HoldControl* left = MakeHold(controls->gameObject(), "Left", "Icons/back", Place::Anchored({0, 0.5f}, {380, 240}));
    // The same arrow both ways, the right one turned round.
    HoldControl* right = MakeHold(controls->gameObject(), "Right", "Icons/back", Place::Anchored({1, 0.5f}, {380, 240}));
    if (engine::Transform* icon = right->transform()->Find("Icon"))
        icon->localRotation = glm::angleAxis(engine::Mathf::PI, engine::Vector3(0, 0, 1));
    left->onHold.AddListener([mr](bool on) { if (mr) mr->OnLeft(on); });
    right->onHold.AddListener([mr](bool on) { if (mr) mr->OnRight(on); });
    controls->gameObject()->SetActive(false);  // shown once the device is upright

    // Two keys, 1 at 0 and 0.1 at 0.5: the value falls as the input grows. Half a turn is also the
    // farthest any two bearings can be apart.
    m->sonarCurve.keys = {{0, 1}, {0.5f, 0.1f}};
    f.audio->clip = LoadClip("ping");
    OnQuit(f, [mr] { if (mr) mr->OnQuit(); });
    return Finish(f);
}

// ---- the frosted window ---------------------------------------------------------

// The view behind the pane: the night outside, and a number written in the
// middle of the glass.
std::shared_ptr<engine::Sprite> WindowPicture(int w, int h, const std::string& number) {
    auto tex = std::make_shared<engine::Texture2D>(w, h);
    tex->name = "WindowPicture";
    // All sizes follow the picture's, so the writing keeps its look at another resolution. At 180
    // by 230 a digit is 27 wide and 36.8 high, with gaps of 10.8.
    const float dw = w * 0.15f, dh = h * 0.16f, gap = w * 0.06f, t = w * 0.018f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            engine::Color c = Mix(engine::Color{0.10f, 0.12f, 0.22f, 1}, engine::Color{0.02f, 0.03f, 0.08f, 1}, fy / h);
            // A fixed sum in place of a random number: about one pixel in 997 is a star, some
            // forty at 180 by 230, and they are the same each time. The largest sum at that size
            // is about 25 million, well inside an int.
            if (((x * 7919 + y * 104729) % 997) == 0) c = {0.9f, 0.9f, 1, 1};  // stars
            // Comes after the stars so that none shows through the digits. An empty number leaves
            // only the night sky.
            if (InNumber(number, fx, fy, static_cast<float>(w) / 2, (h - dh) / 2, dw, dh, gap, t))
                c = {0.98f, 0.80f, 0.45f, 1};
            tex->SetPixel(x, y, c);
        }
    tex->Apply();
    return engine::Sprite::FromTexture(tex);
}

// The rubbing stamp: a round pad with uneven bristles at its rim.
std::shared_ptr<engine::Texture2D> BrushShape() {
    const int n = 64;
    auto tex = std::make_shared<engine::Texture2D>(n, n);
    tex->name = "Brush";
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Maps pixel centres to -1 to 1 with the middle of the stamp at 0, so r is 1 at the
            // middle of each edge.
            const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            const float r = std::hypot(dx, dy);
            // The rim runs in nine waves between 0.70 and 0.94. The nine must stay a whole number,
            // or the outline would show a step on the left, where atan2 jumps from pi to -pi.
            const float rim = 0.82f + 0.12f * std::sin(9 * std::atan2(dy, dx));
            // Full inside the rim, then a drop to 0.6 that fades to nothing at r = 1. With the rim
            // at 0.82, a pixel at 0.91 gets about 0.3; the corners lie beyond 1 and are clamped to
            // 0.
            const float a = r < rim ? 1.0f : std::clamp((1 - r) / (1 - rim + 1e-3f), 0.0f, 1.0f) * 0.6f;
            tex->SetPixel(x, y, {1, 1, 1, a});
        }
    tex->Apply();
    return tex;
}

constexpr const char* kWindow = "Machine_Vosk_53";

engine::GameObject* BuildVosk53(engine::Transform* parent) {
    Frame f = MakeFrame(parent, kWindow, "ui_machine_53_title", "The frosted window", "ui_machine_53_text",
                        "Rub the frost away, slowly.");
    auto* m = f.root->AddComponent<MachineVosk_53>();
    Ref<MachineVosk_53> mr(m);
    const engine::Vector2 pane{900, 1150};
    // The frame is 40 larger than the pane each way, which leaves a border of 20 all round.
    engine::Image* frame = MakePanel(f.body, "WindowFrame", Place::Center(pane + engine::Vector2{40, 40}), kPanel);
    frame->raycastTarget = false;
    engine::RectTransform* zone = MakeRect(frame->gameObject(), "Window", Place::Center(pane));
    m->drawZone = zone;
    MakePanel(zone->gameObject(), "Frost", Place::Fill(), {0.80f, 0.85f, 0.90f, 1});
    // What the chief wrote on the glass: the card of the clear pane prints the same.
    const std::string number = DataText(LoadVoskMachineData(kWindow).get(), "number");
    if (number.empty()) engine::Log::Error("the frosted window's data holds no number: the pane shows nothing");
    // The picture is stretched five times both ways, to 900 by 1150, so the digits keep their
    // shape. Three digits with their strokes then cover about 545 by 216, inside the check zone of
    // 600 by 300. A fourth would need over 700 and run out of it.
    engine::Image* picture = MakeImage(zone->gameObject(), "Picture", WindowPicture(180, 230, number), Place::Fill());
    picture->raycastTarget = false;
    auto mat = std::make_shared<engine::Material>("UI/Masked");
    // The image and m->mat share this one material, so what the machine sets on it shows on the
    // picture.
    picture->material = mat;
    m->maskedImage = picture;
    m->mat = mat;
    // The middle of the pane, where the number is written.
    m->checkZone = MakeRect(zone->gameObject(), "CheckZone",
                            {{0, 0}, {0, 0}, {0, 0}, {(pane.x - 600) / 2, (pane.y - 300) / 2}, {600, 300}});
    // Only a hidden 200 by 200 rectangle; the shape of the stamp is handed over separately as
    // brushShape.
    engine::RectTransform* brush = MakeRect(zone->gameObject(), "Brush", Place::Center({200, 200}));
    brush->gameObject()->SetActive(false);
    m->brush = brush;
    m->brushShape = BrushShape();
    m->debugImage = MakeRawImage(zone->gameObject(), "Debug", nullptr, Place::Anchored({1, 0}, {180, 230}, {-10, 10}));
    m->debugImage->raycastTarget = false;
    m->debugImage->gameObject()->SetActive(false);
    // Once the pane is clear, at its foot: the card to take.
    engine::Image* solved = MakePanel(zone->gameObject(), "Solved", Place::Anchored({0.5f, 0}, {900, 130}, {0, 0}),
                                      {0.05f, 0.03f, 0.02f, 0.8f});
    solved->raycastTarget = false;
    m->solvedText = MakeText(solved->gameObject(), "Text", "", 52, Place::Fill(12), kAccent);
    // A long text is shrunk to fit the strip, from 52 down to 30 at the least.
    m->solvedText->resizeTextForBestFit = true;
    m->solvedText->resizeTextMinSize = 30;
    m->solvedText->resizeTextMaxSize = 52;
    // Hiding the panel hides the text inside it too, so the machine has a single object to switch
    // on.
    solved->gameObject()->SetActive(false);
    m->solvedPanel = solved->gameObject();
    m->maxTextureSize = 512;
    m->minSpeed = 0.05f;
    // A clip that does not load is left out, so the list holds no null entry but may be shorter
    // than three, or empty.
    for (const char* s : {"scrape_1", "scrape_2", "scrape_3"})
        if (auto clip = LoadClip(s)) m->sounds.push_back(clip);
    m->hintButtons = MakeHintButtons(f, 3);
    OnQuit(f, [mr] { if (mr) mr->OnQuit(); });
    return Finish(f);
}

// ---- the coding machine ---------------------------------------------------------

constexpr const char* kCoder = "Machine_Vosk_72";

engine::GameObject* BuildVosk72(engine::Transform* parent) {
    Frame f = MakeFrame(parent, kCoder, "ui_machine_72_title", "The coding machine");
    auto* m = f.root->AddComponent<MachineVosk_72>();
    Ref<MachineVosk_72> mr(m);
    // Its keys, its fields and tonight's pairs: the data file the cards of
    // the machine and of the codebook are drawn from too.
    const std::unique_ptr<engine::JsonNode> data = LoadVoskMachineData(kCoder);
    if (const engine::JsonNode* valid = DataArray(data.get(), "validCodes"))
        for (int i = 0; i < valid->Count(); ++i) m->validCodes.push_back(valid->At(i)->Text());
    // Held between 1 and 3 whatever the file says: 5 gives three fields, 0 gives one.
    const int fields = std::clamp(static_cast<int>(DataNumber(data.get(), "fields", 3)), 1, 3);

    engine::CanvasGroup* banner = MakeGroup(f.body, "Banner", Place::Anchored({0.5f, 1}, {1000, 130}, {0, 0}));
    // The banner stays active but cannot be seen, so it must let touches through to what lies
    // beneath it.
    banner->blocksRaycasts = false;
    banner->alpha = 0;
    engine::Image* slide = MakePanel(banner->gameObject(), "Slide", Place::Fill(), kStrong);
    MakeLabel(slide->gameObject(), "Text", "ui_machine_72_banner", "Enter tonight's three letter pairs", 52,
              Place::Fill(10), kText);
    m->banner = banner;

    for (int i = 0; i < fields; ++i) {
        // Centres the row about 0 at steps of 330: three fields stand at -330, 0 and 330, two at
        // -165 and 165. Boxes 290 wide leave 40 between them.
        const float x = (static_cast<float>(i) - static_cast<float>(fields - 1) / 2) * 330;
        engine::Image* box =
            MakePanel(f.body, "Output" + std::to_string(i), Place::Anchored({0.5f, 1}, {290, 180}, {x, -160}), kDisplay);
        engine::Text* t = MakeText(box->gameObject(), "Value", "", 120, Place::Fill(), kAccent);
        t->font = engine::Font::Load("Fonts/DejaVuSansMono-Bold");
        t->gameObject()->tag = "FixedFont";
        // Added from left to right, so an index in outputs is the field's place on the screen.
        m->outputs.emplace_back(t);
    }
    // Between the fields and the keys: why the last row was refused.
    m->verdict = MakeText(f.body, "Verdict", "", 44, Place::Anchored({0.5f, 1}, {1000, 100}, {0, -345}), palette::kAlert);
    m->verdict->gameObject()->SetActive(false);

    const float keyW = 225, keyH = 180, gap = 24, top = -460;
    int rows = 0;
    if (const engine::JsonNode* keys = DataArray(data.get(), "keys")) {
        rows = keys->Count();
        for (int r = 0; r < rows; ++r) {
            const engine::JsonNode* row = keys->At(r);
            // A row that is not an array has no keys but still counts in rows, so its line stays
            // empty and the rows below keep their places.
            const int n = row && row->IsArray() ? row->Count() : 0;
            for (int k = 0; k < n; ++k) {
                const std::string letter = row->At(k)->Text();
                // Each row is centred by itself, so a short one sits in the middle under a longer
                // one. Four keys stand at -373.5, -124.5, 124.5 and 373.5 and span 972 of the
                // body's 1000; a fifth would not fit.
                const float x = (static_cast<float>(k) - static_cast<float>(n - 1) / 2) * (keyW + gap);
                MakeKey(f.body, "Key" + letter, letter, [mr, letter] { if (mr) mr->OnButton(letter); },
                        Place::Anchored({0.5f, 1}, {keyW, keyH}, {x, top - static_cast<float>(r) * (keyH + gap)}));
            }
        }
    }
    // The line after the keys, wherever they end: three rows put it at -1072. Without any keys it
    // takes the place of the first row, at -460.
    const float lastRow = top - static_cast<float>(rows) * (keyH + gap);
    // Clear and Ok are each two keys and a gap wide, 474, with centres at -249 and 249. That
    // leaves the usual 24 between them, and their outer edges line up with a row of four keys.
    MakeIconKey(f.body, "Clear", "Icons/clear", [mr] { if (mr) mr->OnButtonClear(); },
                Place::Anchored({0.5f, 1}, {2 * keyW + gap, keyH}, {-(keyW + gap) / 2 - keyW / 2 - gap / 2, lastRow}));
    MakeIconKey(f.body, "Ok", "Icons/ok", [mr] { if (mr) mr->OnButtonValidate(); },
                Place::Anchored({0.5f, 1}, {2 * keyW + gap, keyH}, {(keyW + gap) / 2 + keyW / 2 + gap / 2, lastRow}), kStrong);
    m->hintButtons = MakeHintButtons(f, 2);
    f.audio->clip = LoadClip("key");
    OnQuit(f, [mr] { if (mr) mr->OnQuit(); });
    return Finish(f);
}

// The builders are local to this file and are reached only through the names given here. The last
// part of each name is also the machine's root object and data file, so the three have to change
// together.
TemplateRegistrar vosk48("Machines/Machine_Vosk_48", &BuildVosk48);
TemplateRegistrar vosk53("Machines/Machine_Vosk_53", &BuildVosk53);
TemplateRegistrar vosk72("Machines/Machine_Vosk_72", &BuildVosk72);

}  // namespace
}  // namespace kavrin::scenes
