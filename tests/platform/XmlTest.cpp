#include "platform/Xml.h"

#include "support/Testing.h"

using namespace platform;

TEST(Xml, IsReadInTheEncodingThatItDeclares)
{
    EXPECT_EQ(decodeXml("<?xml version='1.0' encoding='gbk'?>\xD6\xD0"),
              QString("<?xml version='1.0' encoding='gbk'?>中"));
    EXPECT_EQ(decodeXml("\xEF\xBB\xBF<a>中</a>"), QString("<a>中</a>"));
    EXPECT_EQ(decodeXml(QByteArray("\xFF\xFE<\0\x2D\x4E", 6)), QString("<中"));
    EXPECT_FALSE(decodeXml("<a>\xD6\xD0</a>"));
}

TEST(Xml, KeepsWhatCameBeforeAFault)
{
    pugi::xml_document document;
    EXPECT_FALSE(parseXml(document, "<a><b n='1'/><b n='2'/><c"));
    EXPECT_EQ(findElements(document, "b").size(), 2U);
}

TEST(Xml, NoDepthOfNestingCrashesIt)
{
    pugi::xml_document document;
    parseXml(document, QString("<a>").repeated(500'000) + "<b n='1'/>");
    EXPECT_EQ(attributeText(findElement(document, "b"), "n"), QString("1"));
}
