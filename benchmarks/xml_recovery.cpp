#include "platform/Xml.h"
#include "support/Measure.h"

#include <gtest/gtest.h>

using namespace support;

namespace {

/// Reads a document with `units` of every fault that the reader recovers from: attributes given
/// twice or without a value, a stray '&' and '<', end tags that match nothing, elements that are
/// never closed, and openings of comments, instructions and character data that lack their ends,
/// which come only once all of them have been read.
std::function<void()> recoveryOf(int units)
{
    const QString text = "<R>" + QString("<e n='1' n='2' m & x=3><f>text & < </g>").repeated(units)
                         + "<w" + QString(" a='1'").repeated(units) + ">"
                         + QString("<!--<?p <![CDATA[<!x ").repeated(units)
                         + QString("</z>").repeated(units) + "?>]]>-->";
    return [=] {
        pugi::xml_document document;
        ASSERT_FALSE(platform::parseXml(document, text));
        ASSERT_EQ(platform::findElements(document, "f").size(), std::size_t(units));
    };
}

/// Target: at most 12.
void recover100000Against10000(benchmark::State &state)
{
    compare(state, recoveryOf(100'000), recoveryOf(10'000));
}
BENCHMARK(recover100000Against10000)->Apply(aFewRounds);

} // namespace
