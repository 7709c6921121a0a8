// Binding a large adventure file: the parse alone, and the parse plus the
// binding into an AdventureCfg, in the same run. Goal: binding costs no more
// than the parse itself (ratio parse+bind / parse <= 2). The ratio comes from
// interleaved repetitions, so it holds on a noisy machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>
#include <string>

#include "content/AdventureCfg.h"
#include "content/Binder.h"
#include "engine/json/JsonReader.h"

namespace {

// Thousands of entries of every kind, with the value forms content authors use
// (numbers as strings, enumeration names in any case, card lists).
std::string LargeAdventure() {
    std::string s = R"({"ID":"Big","number":5,"maxTime":"3600","totalTime":3600,"hiddenObjectMode":"auto",)"
                    R"("skinName":"Ry","scoreHints":[3,6,9],"languages":["French","English","German"],"codes":[)";
    const char* types[] = {"Code", "error", "Penal", "Dial", "Resource", "Code,Sound", "End", "Extra"};
    for (int i = 0; i < 6000; ++i) {
        if (i) s += ',';
        s += R"({"number":)" + std::to_string(1000 + i) + R"(,"type":")" + types[i % 8] +
             R"(","extraNumber":")" + std::to_string(i % 5) + R"(","cardsToTake":"12,35,46","cardsToDiscard":"B7,R9",)"
             R"("soundName":"door_creak","message":"Open the door"})";
    }
    s += R"(],"hints":[)";
    for (int i = 0; i < 4000; ++i) {
        if (i) s += ',';
        s += R"({"number":)" + std::to_string(i / 2) + R"(,"hasMoreHint":)" + (i % 2 ? "false" : "true") +
             R"(,"hasSolution":true,"objectNumber":0,"message":"Look closer"})";
    }
    s += R"(],"answers":[)";
    for (int i = 0; i < 2000; ++i) {
        if (i) s += ',';
        s += R"({"hintNumber":)" + std::to_string(i) + R"(,"cards":"6,14","code":"4242","message":"x"})";
    }
    s += R"(],"hiddenObjects":[)";
    for (int i = 0; i < 1000; ++i) {
        if (i) s += ',';
        s += R"({"number":)" + std::to_string(i) + R"(,"hintName":"o)" + std::to_string(i) + R"(","time":90,"nextObject":true})";
    }
    s += R"(],"machines":[)";
    for (int i = 0; i < 1000; ++i) {
        if (i) s += ',';
        s += R"({"number":)" + std::to_string(i) + R"(,"solutions":"17,18,19","cardsToTake":"15","message":"m"})";
    }
    s += R"(],"events":[)";
    for (int i = 0; i < 3000; ++i) {
        if (i) s += ',';
        s += R"({"number":)" + std::to_string(i) + R"(,"type":"Resource","time":60,"nextEvent":)" + std::to_string(i + 1) +
             R"(,"musicName":"tension","musicType":"Temporary","cardsToTake":"30"})";
    }
    s += "]}";
    return s;
}

const std::string& Text() {
    static const std::string text = LargeAdventure();
    return text;
}

void BM_Parse(benchmark::State& state) {
    for (auto _ : state) {
        engine::JsonDocument doc = engine::ParseJson(Text());
        benchmark::DoNotOptimize(doc.root.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Text().size()));
}

void BM_ParseAndBind(benchmark::State& state) {
    for (auto _ : state) {
        engine::JsonDocument doc = engine::ParseJson(Text());
        kavrin::AdventureCfg cfg;
        kavrin::NodeToObject(cfg, doc.root.get());
        benchmark::DoNotOptimize(cfg.codes->data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Text().size()));
}

BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseAndBind)->Unit(benchmark::kMillisecond);

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The ratio itself: parse and parse+bind alternate, one repetition of each
// in turn, so a busy spell of the machine slows both sides alike; the
// medians give the figure.
void InterleavedRatio(int rounds) {
    std::vector<double> parse, bind;
    for (int i = 0; i < rounds; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        {
            engine::JsonDocument doc = engine::ParseJson(Text());
            benchmark::DoNotOptimize(doc.root.get());
        }
        auto t1 = std::chrono::steady_clock::now();
        {
            engine::JsonDocument doc = engine::ParseJson(Text());
            kavrin::AdventureCfg cfg;
            kavrin::NodeToObject(cfg, doc.root.get());
            benchmark::DoNotOptimize(cfg.codes->data());
        }
        auto t2 = std::chrono::steady_clock::now();
        parse.push_back(Ms(t1 - t0));
        bind.push_back(Ms(t2 - t1));
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    double p = median(parse), b = median(bind);
    std::printf("adventure file: %zu bytes, %d interleaved rounds of each\n", Text().size(), rounds);
    std::printf("parse: %.2f ms\n", p);
    std::printf("parse and bind: %.2f ms\n", b);
    std::printf("bind ratio: %.2f (goal <= 2)\n", b / p);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    InterleavedRatio(41);
    benchmark::Shutdown();
    return 0;
}
