#include "../../../Support/AllocationCounter.h"

#include "Core/gui/fonts/cBMFont.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/widgets/cMultiLabel.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace Tovk;

namespace
{

// Every printable ASCII character 8 pixels wide, lines 20 high; the page is never needed for layout.
std::string fontText()
{
    std::string text = R"(<?xml version="1.0"?><font><common lineHeight="20" base="16"/>)"
                       R"(<pages><page id="0" file="page.png"/></pages><chars count="95">)";
    for (int c = 32; c < 127; ++c)
        text += "<char id=\"" + std::to_string(c) +
                "\" x=\"0\" y=\"0\" width=\"7\" height=\"12\" xoffset=\"0\" yoffset=\"4\" xadvance=\"8\"/>";
    return text + "</chars></font>";
}

/// A description text of about `length` bytes: words of 3 to 9 letters, a colour code every few words.
std::string description(int length)
{
    std::string text;
    for (int word = 0; int(text.size()) < length; ++word)
    {
        if (word % 7 == 3)
            text += "#FFC000";
        text.append(std::size_t(3 + word % 7), char('a' + word % 26));
        text += word % 7 == 3 ? "#BASE " : " ";
    }
    return text;
}

// Setting the text of a dialog body: the colour codes stripped and the text wrapped to 400 pixels.
// The line break measures the line so far at every character, so long lines cost more than short.
void BM_MultiLabelSetText(benchmark::State& state)
{
    cGuiManager manager;
    shared_ptr<cBMFont> font = new cBMFont("fonts/bench.fnt");
    std::string file = fontText();
    font->load(file.data(), unsigned(file.size()));
    const float width = float(state.range(1));
    shared_ptr<cMultiLabel> label = new cMultiLabel(cLocalizedString("", FromFLOC), width, font.get());
    const cLocalizedString texts[2] = {
        cLocalizedString(description(int(state.range(0))).c_str(), FromFLOC),
        cLocalizedString(description(int(state.range(0)) + 1).c_str(), FromFLOC)};
    int which = 0;
    const std::uint64_t before = AllocationCounter::count();
    for (auto _ : state)
    {
        label->setText(texts[which ^= 1]);
        benchmark::DoNotOptimize(label->getContentSize());
    }
    state.counters["allocations"] =
        benchmark::Counter(double(AllocationCounter::count() - before) / double(state.iterations()));
    state.counters["lines"] = double(label->getLines().size());
    state.SetBytesProcessed(std::int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_MultiLabelSetText)->Args({200, 400})->Args({2000, 400})->Args({2000, 1500});

} // namespace
