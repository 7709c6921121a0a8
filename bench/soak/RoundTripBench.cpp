// Many trips from the menu into a game and back, on the real renderer. The
// resident memory on the menu after the first round (each adventure once)
// and after the last trip: what the trips in between add is the figure (every scene's pictures, texts and
// sounds must go when the scene goes).
//   round_trip_bench [--trips N]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "SoakRig.h"
#include "engine/ui/Button.h"
#include "game/Adventure.h"

using kavrin::Adventure;

int main(int argc, char** argv) {
    int trips = 50;
    for (int i = 1; i + 1 < argc; ++i)
        if (!std::strcmp(argv[i], "--trips")) trips = std::max(5, std::atoi(argv[i + 1]));
    soak::Rig rig(1280, 800);
    const char* adventures[] = {"Talmor", "Bruvane", "Ostravel", "Vosk"};
    // Read on the menu each time it is back, after the same settling time.
    // The first round visits each adventure once (its pictures, fonts and
    // sounds load then); growth counts from there.
    const int firstRound = 4;
    double start = 0, afterFirst = 0, end = 0;
    for (int t = 0; t <= trips; ++t) {
        rig.Open("Menu", 2.0);
        double rss = soak::RssMb();
        if (t == 0) start = rss;
        if (t == firstRound) afterFirst = rss;
        if (t % 10 == 0 && t > 0) std::printf("menu after trip %d: RSS %.1f MB\n", t, rss);
        end = rss;
        if (t == trips) break;
        Adventure::AdventureName = adventures[t % 4];
        Adventure::Language = "English";
        rig.Open("Adventure", 2.0);
        if (Adventure* adv = Adventure::instance()) rig.Tap(adv->ui.buttonPlay.get());
        rig.Run(1.0, 1.0f / 60.0f);
    }
    std::printf("%d menu -> game -> menu trips on a 1280x800 offscreen window\n", trips);
    soak::Figure("rss first menu", start, "MB");
    soak::Figure("rss menu after the first round of 4 trips", afterFirst, "MB");
    soak::Figure("rss end", end, "MB");
    soak::Figure("rss growth round trips", end - afterFirst, "MB");
    return 0;
}
