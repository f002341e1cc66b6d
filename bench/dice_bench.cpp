// Rolling 10 D100 a thousand times: through the dice window's "Lancer" button (results, sum and
// total shown each time), through the roll alone, and, as the baseline, the same draws, text and
// sum written plainly with the standard library.

#include "tools/dice/dice.h"
#include "tools/dice/dicewindow.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>

namespace {

constexpr int Rolls = 1000;

void BM_DiceWindow_TenD100(benchmark::State &state)
{
    FrmDe window;
    window.show();
    window.findChild<QComboBox *>(QStringLiteral("Combo9"))->setEditText(QStringLiteral("10"));
    QPushButton *roll = window.findChild<QPushButton *>(QStringLiteral("Command9"));
    for (auto _ : state) {
        for (int i = 0; i < Rolls; ++i)
            roll->click();
    }
}
BENCHMARK(BM_DiceWindow_TenD100)->Unit(benchmark::kMillisecond);

void BM_DiceRoll_TenD100(benchmark::State &state)
{
    const QString ten = QStringLiteral("10");
    for (auto _ : state) {
        for (int i = 0; i < Rolls; ++i)
            benchmark::DoNotOptimize(Des::Lancer(100, ten));
    }
}
BENCHMARK(BM_DiceRoll_TenD100)->Unit(benchmark::kMillisecond);

void BM_Plain_TenD100(benchmark::State &state)
{
    std::mt19937 engine(std::random_device{}());
    std::uniform_real_distribution<float> dist(0.0f, 1.0f);
    for (auto _ : state) {
        for (int i = 0; i < Rolls; ++i) {
            std::string text;
            long sum = 0;
            for (int d = 0; d < 10; ++d) {
                const int x = static_cast<int>(std::floor(100 * double(dist(engine)) + 1));
                if (d)
                    text += '+';
                text += std::to_string(x);
                sum += x;
            }
            benchmark::DoNotOptimize(text);
            benchmark::DoNotOptimize(sum);
        }
    }
}
BENCHMARK(BM_Plain_TenD100)->Unit(benchmark::kMillisecond);

}  // namespace
