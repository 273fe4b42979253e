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

/// Reads a document of `units` elements, each with a text of four characters. With a document
/// type, each text holds a reference to an entity that it declares and one that only an outer
/// document type declares; without, the same characters stand as they are.
std::function<void()> referencesOf(int units, bool withDocumentType)
{
    const QString text = withDocumentType
                             ? "<!DOCTYPE S SYSTEM 's.dtd' [<!ENTITY e 'e'>]><S>"
                                   + QString("<a>a&e;&x;</a>").repeated(units) + "</S>"
                             : "<!-- the same size, but no document type! --><S>"
                                   + QString("<a>aexxxxx</a>").repeated(units) + "</S>";
    return [=] {
        pugi::xml_document document;
        ASSERT_TRUE(platform::parseXml(document, text));
        ASSERT_EQ(platform::findElements(document, "a").size(), std::size_t(units));
    };
}

/// Target: at most 4.
void references100000AgainstNone(benchmark::State &state)
{
    compare(state, referencesOf(100'000, true), referencesOf(100'000, false));
}
BENCHMARK(references100000AgainstNone)->Apply(aFewRounds);

} // namespace
