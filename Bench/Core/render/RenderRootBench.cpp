// What a model file costs the render root before the model loader sees it: the path macros over the
// whole text and the walk of an XML model into the text form, for 64 and 512 meshes.

#include "Core/render/cRenderRoot.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{

std::string xmlModel(int meshes)
{
    std::string xml = "<Model name=\"car\" geometry=\"$path_and_name$.geo\">";
    for (int i = 0; i < meshes; ++i)
        xml += "<Mesh name=\"mesh" + std::to_string(i) +
               "\" material=\"$path$/paint.material\" batchStart=\"" + std::to_string(6 * i) +
               "\" batchCount=\"6\" vertRStart=\"0\" vertREnd=\"3\" tx=\"-0.5\">" + "<Joint name=\"j" +
               std::to_string(i) + "\" jointIndex=\"" + std::to_string(i) + "\"/></Mesh>";
    return xml + "</Model>";
}

void XmlModelToText(benchmark::State& state)
{
    const std::string xml = xmlModel(int(state.range(0)));
    for (auto _ : state)
    {
        char* expanded = nullptr;
        unsigned length = 0;
        Tovk::cRenderRoot::processPathMacro("models/car/car.xml", xml.c_str(), unsigned(xml.size()) + 1,
                                            expanded, length);
        std::string text = Tovk::cRenderRoot::convertXmlModel(expanded, length);
        benchmark::DoNotOptimize(text.data());
        delete[] expanded;
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(xml.size()));
    state.counters["meshes/s"] =
        benchmark::Counter(double(state.range(0)) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(XmlModelToText)->Arg(64)->Arg(512);

} // namespace
