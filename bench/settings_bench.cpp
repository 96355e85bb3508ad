// Stored settings: cost of one durable write (WAL, synchronous=FULL: an fsync of the WAL per
// commit) and of a read. The durable write should stay at or below 1 ms (median).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/backends/SqliteSettings.h"

namespace {

// A fresh folder under the system's temp dir, removed with the fixture.
struct TempStore {
    std::filesystem::path dir;
    std::unique_ptr<ws::SettingsStore> store;
    TempStore() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "ws-settings-bench-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        dir = tmpl;
        store = ws::openSqliteSettings((dir / "settings.db").string());
    }
    ~TempStore() {
        store.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void BM_SettingsDurableSetInt(benchmark::State& state) {
    TempStore t;
    int i = 0;
    for (auto _ : state) t.store->setInt("Coins", ++i);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SettingsDurableSetInt)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SettingsDurableSetString(benchmark::State& state) {
    TempStore t;
    std::string value(200, 'x');
    int i = 0;
    for (auto _ : state) {
        value[0] = char('a' + (++i % 26));
        t.store->setString("GameId", value);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SettingsDurableSetString)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SettingsGetInt(benchmark::State& state) {
    TempStore t;
    for (int k = 0; k < 100; ++k) t.store->setInt("Key" + std::to_string(k), k);
    int sum = 0;
    for (auto _ : state) sum += t.store->getInt("Key42", 0);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_SettingsGetInt)->Unit(benchmark::kMicrosecond);

}  // namespace
