// Reading the settings as the show does (one load, fourteen keys), from a settings
// file at the size bound, against reading the same bytes into memory in the same run.
// Lines of 4 bytes are the worst case (most lines to scan per key), 40 bytes a
// hand-made file. No budget yet: the ratio between the two is the figure to watch.

#include "settings/ShowSettings.h"
#include "platform/files/IniFile.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

namespace vistrel {
namespace {

namespace fs = std::filesystem;

// A settings file of `lineLength`-byte lines up to the bound, the show's keys last.
const std::string& SettingsFile(int lineLength)
{
    static std::map<int, std::string> files;
    auto [it, added] = files.try_emplace(lineLength);
    if (added) {
        it->second = (fs::temp_directory_path() / ("vistrel-bench-settings-" + std::to_string(::getpid()) + "-"
                                                   + std::to_string(lineLength) + ".ini")).string();
        std::string text = "[Setup]\n";
        const std::string tail = "TxTimer=3000\nUseDirPic=1\nDirPic=/pictures\n";
        for (int i = 0; text.size() + std::size_t(lineLength) + tail.size() < IniFile::MaxSize; ++i) {
            std::string line = "K" + std::to_string(i) + "=";
            line.resize(std::size_t(lineLength) - 1, 'x');
            text += line + "\n";
        }
        std::ofstream(it->second, std::ios::binary) << text << tail;
    }
    return it->second;
}

void BM_ReadShowSettings(benchmark::State& state)
{
    const std::string& path = SettingsFile(int(state.range(0)));
    for (auto _ : state) {
        ShowSettings settings = ReadShowSettings(IniFile(path).load());
        benchmark::DoNotOptimize(settings);
    }
}

void BM_ReadTheFileIntoMemory(benchmark::State& state)
{
    const std::string& path = SettingsFile(int(state.range(0)));
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        benchmark::DoNotOptimize(text.str());
    }
}

void LineLengths(benchmark::internal::Benchmark* b)
{
    b->Arg(4)->Arg(40)->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_ReadShowSettings)->Apply(LineLengths);
BENCHMARK(BM_ReadTheFileIntoMemory)->Apply(LineLengths);

} // namespace
} // namespace vistrel

BENCHMARK_MAIN();
