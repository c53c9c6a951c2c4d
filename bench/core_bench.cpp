// The cost of the numeric core and of a whole Calculate, with the baselines the
// ratios are taken against, all measured in this one run.

#include "calc/calculate.h"
#include "testing/memory_window.h"
#include "testing/reference.h"
#include "testing/report_data.h"
#include "ui/coals.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using testing_support::defaultInputs;

std::vector<DewPointInputs> spread() {
    std::mt19937_64 rng(1);
    std::uniform_real_distribution<double> u(0.5, 1.5);
    std::vector<DewPointInputs> v;
    for (int i = 0; i < 64; ++i) {
        DewPointInputs in = defaultInputs();
        for (const Entry& e : readingTable)
            in.*e.field *= u(rng);
        v.push_back(in);
    }
    return v;
}

// The same formulas with no flag tests and no environment save and restore.
double plainFormulas(const DewPointInputs& i) {
    const DewPointSteps p = reference::plain(i);
    return p[Step::t1] + p[Step::t2] + p[Step::t3];
}

void BM_Core_Defaults(benchmark::State& state) {
    DewPointInputs in = defaultInputs();
    for (auto _ : state) {
        benchmark::DoNotOptimize(in);
        benchmark::DoNotOptimize(computeDewPoints(in));
    }
}
void BM_Baseline_Defaults(benchmark::State& state) {
    DewPointInputs in = defaultInputs();
    for (auto _ : state) {
        benchmark::DoNotOptimize(in);
        benchmark::DoNotOptimize(plainFormulas(in));
    }
}
void BM_Core_Spread(benchmark::State& state) {
    const std::vector<DewPointInputs> inputs = spread();
    std::size_t k = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(computeDewPoints(inputs[k++ % inputs.size()]));
}
void BM_Baseline_Spread(benchmark::State& state) {
    const std::vector<DewPointInputs> inputs = spread();
    std::size_t k = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(plainFormulas(inputs[k++ % inputs.size()]));
}

void BM_ParseNumber(benchmark::State& state) {
    const std::u16string text = u"23570.0";
    for (auto _ : state)
        benchmark::DoNotOptimize(parseNumber(text, u'.'));
}
void BM_FormatNumber(benchmark::State& state) {
    double v = 87.28481783477017;
    for (auto _ : state) {
        benchmark::DoNotOptimize(v);
        benchmark::DoNotOptimize(formatNumber(v, u'.'));
    }
}
// A 1 MiB paste that is not a number: how soon the conversion gives up.
void BM_ParseMiBPaste(benchmark::State& state) {
    const std::u16string text = std::u16string(1 << 20, u'7') + u"x";
    for (auto _ : state)
        benchmark::DoNotOptimize(parseNumber(text, u'.'));
}
void BM_ParseMiBNumber(benchmark::State& state) {
    const std::u16string text(1 << 20, u'7');
    for (auto _ : state)
        benchmark::DoNotOptimize(parseNumber(text, u'.'));
}

void BM_RunCalculate(benchmark::State& state) {
    testing_support::MemoryWindow w;
    for (auto _ : state)
        benchmark::DoNotOptimize(runCalculate(w, NumberFormat{}));
}

// 多煤种对比 at its largest: a 100-coal table as a spreadsheet copies it (items in rows,
// coals in columns, a row of names), pasted, then every column calculated. One frame at
// 60 Hz is 16.7 ms.
std::u16string coalsTable(int coals) {
    const EntryTexts main = testing_support::defaultTexts();
    std::u16string text = u"项目";
    for (int c = 0; c < coals; ++c) {
        const std::string n = std::to_string(c + 1);
        text += u"\t煤" + std::u16string(n.begin(), n.end());
    }
    text += u"\r\n";
    for (std::size_t k = 0; k < entries.size(); ++k) {
        text += caption(entries[k]);
        for (int c = 0; c < coals; ++c)
            text += u"\t" + main[k];
        text += u"\r\n";
    }
    return text;
}

const NumberFormat pointFormat{u'.', u','};

// The work grows linearly: 10 and 100 coals.
void BM_Coals_Paste(benchmark::State& state) {
    const std::u16string text = coalsTable(static_cast<int>(state.range(0)));
    const EntryTexts none{};
    for (auto _ : state) {
        CoalComparison grid;
        grid.paste(text, none, pointFormat);
        benchmark::DoNotOptimize(grid.columns());
    }
}

// A block of 10 MB (a file's worth pasted by mistake): refused at once by its size.
void BM_Coals_PasteTenMegabytes(benchmark::State& state) {
    std::u16string text;
    while (text.size() < 5 * 1024 * 1024)
        text += coalsTable(100);
    CoalComparison grid;
    grid.start(EntryTexts{});
    for (auto _ : state) {
        const std::u16string message = grid.paste(text, EntryTexts{}, pointFormat);
        benchmark::DoNotOptimize(message.size());
    }
}

// The largest block read: 1 MB, within the line limit, every line a row not read.
void BM_Coals_PasteOneMegabyte(benchmark::State& state) {
    std::u16string line = u"HGI";
    while (line.size() < 250)
        line += u"\t56";
    std::u16string text = coalsTable(1);
    while (text.size() + line.size() + 2 < maxPasteBytes / 2 && text.size() < 999 * 250)
        text += line + u"\r\n";
    for (auto _ : state) {
        CoalComparison grid;
        grid.paste(text, EntryTexts{}, pointFormat);
        benchmark::DoNotOptimize(grid.note().size());
    }
}

// The report of the default entries, built and written to a file as the window writes it.
void BM_Report_BuildAndWrite(benchmark::State& state) {
    testing_support::MemoryWindow w;
    const ReportData data = testing_support::reportData(w);
    const std::string path = "tarnovel-bench-report.html";
    for (auto _ : state) {
        const std::string html = calculationReport(data);
        std::ofstream(path, std::ios::binary) << html;
        benchmark::DoNotOptimize(html.size());
    }
    std::remove(path.c_str());
}

void BM_Coals_Calculate(benchmark::State& state) {
    CoalComparison grid;
    grid.paste(coalsTable(static_cast<int>(state.range(0))), EntryTexts{}, pointFormat);
    const NumberFormat point{u'.', u','};
    for (auto _ : state) {
        grid.calculate(point, AcidConditions{});
        benchmark::DoNotOptimize(grid.cell(CoalComparison::firstResultRow, 0));
    }
}

BENCHMARK(BM_Core_Defaults);
BENCHMARK(BM_Baseline_Defaults);
BENCHMARK(BM_Core_Spread);
BENCHMARK(BM_Baseline_Spread);
BENCHMARK(BM_ParseNumber);
BENCHMARK(BM_FormatNumber);
BENCHMARK(BM_ParseMiBPaste)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseMiBNumber)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunCalculate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Coals_Paste)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Coals_Calculate)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Coals_PasteTenMegabytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Coals_PasteOneMegabyte)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Report_BuildAndWrite)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's CPU time per iteration, the median of its repetitions where
// there are several, so the ratios can be printed at the end. CPU time, because another
// process on the machine stretches the wall-clock time of whichever run it meets.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ns;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            const std::string& name = r.run_name.function_name;
            if (!median && (r.run_type == Run::RT_Aggregate || medians.count(name)))
                continue;
            if (median)
                medians.insert(name);
            ns[name] = r.GetAdjustedCPUTime() * (r.time_unit == benchmark::kMillisecond   ? 1e6
                                                 : r.time_unit == benchmark::kMicrosecond ? 1e3
                                                                                          : 1.0);
        }
        ConsoleReporter::ReportRuns(runs);
    }

private:
    std::set<std::string> medians;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ratio = [&](const char* a, const char* b) {
        if (reporter.ns.count(a) && reporter.ns.count(b))
            std::printf("ratio %-18s / %-22s = %.2f\n", a, b, reporter.ns[a] / reporter.ns[b]);
    };
    ratio("BM_Core_Defaults", "BM_Baseline_Defaults");
    ratio("BM_Core_Spread", "BM_Baseline_Spread");
    benchmark::Shutdown();
    return 0;
}
