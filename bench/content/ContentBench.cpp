// Binding a large adventure file: the parse alone, and the parse plus the
// binding into an AdventureCfg, in the same run. Goal: binding costs no more
// than the parse itself (ratio parse+bind / parse <= 2).
#include <benchmark/benchmark.h>

#include <cstdio>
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

// Prints the two figures side by side after the usual report.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            bool mean = r.run_type == Run::RT_Aggregate && r.aggregate_name == "mean";
            if (r.run_type != Run::RT_Iteration && !mean) continue;
            double perIteration = r.GetAdjustedRealTime();
            if (r.run_name.function_name == "BM_Parse") parse = perIteration;
            if (r.run_name.function_name == "BM_ParseAndBind") bind = perIteration;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double parse = 0, bind = 0;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("adventure file: %zu bytes\n", Text().size());
    if (reporter.parse > 0 && reporter.bind > 0)
        std::printf("parse %.2f ms, parse+bind %.2f ms, ratio %.2f (goal <= 2)\n", reporter.parse, reporter.bind,
                    reporter.bind / reporter.parse);
    benchmark::Shutdown();
    return 0;
}
