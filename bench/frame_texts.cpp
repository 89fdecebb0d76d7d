// Texts drawn every frame in lists that rebuild often: a translation look-up (one map access by the
// key, one by the language) and the number texts.
#include <benchmark/benchmark.h>

#include "engine/files.hpp"
#include "model/catalogue.hpp"
#include "text/translate.hpp"
#include "utils/helper.hpp"

using namespace gridmere;

static void BM_TranslateGerman(benchmark::State& state) {
    engine::files::setResourceDirectory(GRIDMERE_SOURCE_DIR "/content");
    language.loadTable();
    language.setLanguage("de");
    for (auto _ : state)
        benchmark::DoNotOptimize(language.translate("upgrade from level <> to level <>", 12, 13));
}
BENCHMARK(BM_TranslateGerman);

static void BM_CommaValue(benchmark::State& state) {
    double v = 1234567;
    for (auto _ : state) {
        benchmark::DoNotOptimize(comma_value(v));
        benchmark::DoNotOptimize(comma_value(v / 100));
    }
}
BENCHMARK(BM_CommaValue);

static void BM_LoadCatalogue(benchmark::State& state) {
    engine::files::setResourceDirectory(GRIDMERE_SOURCE_DIR "/content");
    for (auto _ : state) benchmark::DoNotOptimize(loadBuildingCatalogue("data/buildings.json").ok);
}
BENCHMARK(BM_LoadCatalogue);
