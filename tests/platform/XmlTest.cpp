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

TEST(Xml, ReadsWhatItCanAroundFaults)
{
    const std::pair<QByteArray, const char *> cases[] = {
        {"<R><a>1 < 2 &amp; &nbsp;</a><b n='1'/></R>",
         "<R><a>1 &lt; 2 &amp; &amp;nbsp;</a><b n=\"1\"/></R>"},
        {"<R><a></b><c n='1'/></a><d/></R>", "<R><a><c n=\"1\"/></a><d/></R>"},
        {"<R><a><b></a><c/></R>", "<R><a><b/></a><c/></R>"},
        {"<R><x n=1 m o='2' n='3'/><y n=\"2/></R>", "<R><x n=\"1\" o=\"2\"/><y n=\"2/&gt;\"/></R>"},
        {"<R><!-- x <y n='1'/><![CDATA[ z</R>", "<R>&lt;!-- x<y n=\"1\"/>&lt;![CDATA[ z</R>"},
        {"<R><a n='1'>text", "<R><a n=\"1\">text</a></R>"},
        {"<R><a n='&#xD800;v&#0;'/>&#x110000;<b>&#x4E2D;&#65;</b></R>",
         "<R><a n=\"v\"/><b>中A</b></R>"},
        {QByteArray("<R><a/>\0<b/></R>", 16), "<R><a/><b/></R>"},
        {"<?xml version='1.0'?>x<R a='1'<?pi one?></R><Second/>",
         "<R a=\"1\"><?pi one?></R><Second/>"},
    };
    for (const auto &[text, read] : cases) {
        pugi::xml_document document;
        EXPECT_FALSE(parseXml(document, QString::fromUtf8(text.constData(), text.size())))
            << text.data();
        const QList<QByteArray> lines = prettyXml(document).split('\n');
        QByteArray written;
        for (const QByteArray &line : lines.mid(1))
            written += line.trimmed();
        EXPECT_EQ(written, read) << text.data();
    }
}

TEST(Xml, ReadsTheReferencesOfASoundDocument)
{
    pugi::xml_document document;
    EXPECT_TRUE(parseXml(document, "<R n='&lt;&#x4E2D;&#10;&amp;&quot;'>&#38;lt;&#X41;</R>"));
    EXPECT_EQ(attributeText(findElement(document, "R"), "n"), QString("<中\n&\""));
    EXPECT_STREQ(findElement(document, "R").text().get(), "&lt;&#X41;");
}

TEST(Xml, NoDepthOfNestingCrashesIt)
{
    pugi::xml_document document;
    parseXml(document,
             QString("<a>").repeated(500'000) + QString("</b>").repeated(500'000) + "<b n='1'/>");
    EXPECT_EQ(attributeText(findElement(document, "b"), "n"), QString("1"));
}
