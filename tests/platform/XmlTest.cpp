#include "platform/Xml.h"

#include "platform/Text.h"
#include "support/Testing.h"

#include <QRandomGenerator>

using namespace platform;
using support::PeakMemory;

TEST(Xml, IsReadInTheEncodingThatItDeclares)
{
    EXPECT_EQ(decodeXml("<?xml version='1.0' encoding='gbk'?>\xD6\xD0"),
              QString("<?xml version='1.0' encoding='gbk'?>中"));
    EXPECT_EQ(decodeXml("\xEF\xBB\xBF<a>中</a>"), QString("<a>中</a>"));
    EXPECT_EQ(decodeXml(QByteArray("\xFF\xFE<\0\x2D\x4E", 6)), QString("<中"));
    EXPECT_FALSE(decodeXml("<a>\xD6\xD0</a>"));
}

namespace {

/// The document as written, without its declaration and layout.
QByteArray compactly(const pugi::xml_document &document)
{
    QByteArray written;
    for (const QByteArray &line : prettyXml(document).value().split('\n').mid(1))
        written += line.trimmed();
    return written;
}

} // namespace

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
        // A declaration that runs into markup is text, and the markup is read.
        {"<S><!<Language name='zh_cn'/></S>", "<S>&lt;!<Language name=\"zh_cn\"/></S>"},
        {"<S><!ELEMENT x <Language name='zh_cn'/></S>",
         "<S>&lt;!ELEMENT x<Language name=\"zh_cn\"/></S>"},
        {"<!DOCTYPE S <Language name='zh_cn'/>", "<Language name=\"zh_cn\"/>"},
        {"<S><!DOCTYPE S <Language name='zh_cn'/><!x></S>",
         "<S>&lt;!DOCTYPE S<Language name=\"zh_cn\"/></S>"},
        {"<!DOCTYPE S SYSTEM \"[\"><S><Language name='zh_cn'/></S><a>]</a><b>1 < 2</b>",
         "<S><Language name=\"zh_cn\"/></S><a>]</a><b>1 &lt; 2</b>"},
        // Nor does a '<?' that begins no instruction, or one that lacks its end.
        {"<S><? stray <Language name='zh_cn'/><?pi x?></S>",
         "<S>&lt;? stray<Language name=\"zh_cn\"/><?pi x?></S>"},
        {"<S><?-- x --><Language name='zh_cn'/><?pi x?></S>",
         "<S>&lt;?-- x --&gt;<Language name=\"zh_cn\"/><?pi x?></S>"},
        {"<S><?pi\"x?><?pi x <Language name='zh_cn'/>?></S>",
         "<S>&lt;?pi\"x?&gt;&lt;?pi x<Language name=\"zh_cn\"/>?&gt;</S>"},
        {"<?xml version='1.0' encoding='utf-8'><S><Language name='zh_cn'/></S><?pi x?><T/>",
         "<S><Language name=\"zh_cn\"/></S><?pi x?><T/>"},
        // A quoted value that runs into markup lacks its closing quote.
        {"<!DOCTYPE S SYSTEM \"x\n<S><Language name='zh_cn'/></S>\"><T/>",
         "<S><Language name=\"zh_cn\"/></S><T/>"},
        {"<?xml version=\"1.0\n<S><Language name='zh_cn'/></S>\"?><T/>",
         "<S><Language name=\"zh_cn\"/></S><T/>"},
        {"<S><x y=\"<Language name='zh_cn'/>\"/></S>",
         "<S><x y=\"\"><Language name=\"zh_cn\"/>\"/&gt;</x></S>"},
        // A comment or character data that holds the opening of another lacks its own end.
        {"<S><!-- x <Language name='zh_cn'/><!-- y --></S>",
         "<S>&lt;!-- x<Language name=\"zh_cn\"/><!-- y --></S>"},
        {"<S><![CDATA[ x <Language name='zh_cn'/><![CDATA[ y ]]></S><T/>",
         "<S>&lt;![CDATA[ x<Language name=\"zh_cn\"/><![CDATA[ y ]]></S><T/>"},
        {"<S><?pi x <Language name='zh_cn'/>?></S><T/>",
         "<S>&lt;?pi x<Language name=\"zh_cn\"/>?&gt;</S><T/>"},
    };
    for (const auto &[text, read] : cases) {
        pugi::xml_document document;
        EXPECT_FALSE(parseXml(document, QString::fromUtf8(text.constData(), text.size())))
            << text.data();
        EXPECT_EQ(compactly(document), read) << text.data();
    }
}

TEST(Xml, ReadsAWellFormedDocumentAsItStandsWhateverItsMarkupHolds)
{
    const std::pair<QByteArray, QByteArray> cases[] = {
        {"<?xml version='1.0'?><R><?editor note a<b?><a/></R>", "<R><?editor note a<b?><a/></R>"},
        {"<S><?note <Language name='zh_cn'/>?><Language name='en'/></S>",
         "<S><?note <Language name='zh_cn'/>?><Language name=\"en\"/></S>"},
        {"<S><![CDATA[ x <Language name='zh_cn'/><![CDATA[ y ]]></S>",
         "<S><![CDATA[ x <Language name='zh_cn'/><![CDATA[ y ]]></S>"},
        {"<!DOCTYPE Devices SYSTEM \"devices>v1.dtd\"><Devices><Device Name='a>b'/></Devices>",
         "<!DOCTYPE Devices SYSTEM \"devices>v1.dtd\"><Devices><Device Name=\"a&gt;b\"/></Devices>"},
        {"<!DOCTYPE S [<!ENTITY e \"]><T/>\"><?pi <T/>?>]><S><!--<a/>--></S>",
         "<!DOCTYPE S [<!ENTITY e \"]><T/>\"><?pi <T/>?>]><S><!--<a/>--></S>"},
        // What the document type declares is part of what the elements hold.
        {"<!DOCTYPE S [<!ENTITY l \"zh_cn\"><!ATTLIST a d CDATA \"x\">]><S><a n='&l;'/>t&l;</S>",
         "<!DOCTYPE S [<!ENTITY l \"zh_cn\"><!ATTLIST a d CDATA \"x\">]><S><a n=\"zh_cn\" d=\"x\"/>"
         "tzh_cn</S>"},
        {"<!DOCTYPE S [<!ENTITY b \"<x>&#38;lt;</x>\">]><S>&b;<![CDATA[&b;]]>&b;</S>",
         "<!DOCTYPE S [<!ENTITY b \"<x>&#38;lt;</x>\">]><S><x>&lt;</x><![CDATA[&b;]]><x>&lt;</x></S>"},
        // A reference that no reader here expands keeps its meaning.
        {"<!DOCTYPE S [<!ENTITY x SYSTEM \"notes.xml\">]><S>a&x;b</S>",
         "<!DOCTYPE S [<!ENTITY x SYSTEM \"notes.xml\">]><S>a&x;b</S>"},
        {"<!DOCTYPE S [<!ENTITY x SYSTEM 'n.xml'><!ENTITY y '[&x;]'>]><S>&y;&amp;x;<b/></S>",
         "<!DOCTYPE S [<!ENTITY x SYSTEM 'n.xml'><!ENTITY y '[&x;]'>]><S>[&x;]&amp;x;<b/></S>"},
        {"<!DOCTYPE S SYSTEM \"s.dtd\"><S> a &x; &y;<b/>&x;</S>",
         "<!DOCTYPE S SYSTEM \"s.dtd\"><S>a &x; &y;<b/>&x;</S>"},
        // Whatever the document's instructions are named.
        {"<!DOCTYPE S [<!ENTITY x SYSTEM 'n.xml'>]><S>a&x;b<?unexpanded-external-entity y?></S>",
         "<!DOCTYPE S [<!ENTITY x SYSTEM 'n.xml'>]><S>a&x;b<?unexpanded-external-entity y?></S>"},
        {"<!DOCTYPE S [<!ENTITY x SYSTEM 'n.xml'><!ENTITY p '&#60;?unexpanded-external-entity "
         "y?>'>]><S>&p;&x;</S>",
         "<!DOCTYPE S [<!ENTITY x SYSTEM 'n.xml'><!ENTITY p '&#60;?unexpanded-external-entity "
         "y?>'>]><S><?unexpanded-external-entity y?>&x;</S>"},
        // What the conforming reader would refuse by itself, since the document stays in bounds.
        {"<!DOCTYPE S [<!ENTITY e '" + QByteArray(5000, 'x') + "'>]><S>a&e;b</S>",
         "<!DOCTYPE S [<!ENTITY e '" + QByteArray(5000, 'x') + "'>]><S>a" + QByteArray(5000, 'x')
             + "b</S>"},
    };
    for (const auto &[text, read] : cases) {
        pugi::xml_document document;
        EXPECT_TRUE(parseXml(document, QString::fromUtf8(text))) << text.data();
        EXPECT_EQ(compactly(document), read) << text.data();
        // What is written is read as it was.
        pugi::xml_document again;
        EXPECT_TRUE(parseXml(again, decode(prettyXml(document).value(), utf8).value()))
            << text.data();
        EXPECT_EQ(prettyXml(again), prettyXml(document)) << text.data();
    }
}

namespace {

/// Counts every byte that pugixml allocates while it lives, freed or not.
class PugiAllocations
{
public:
    PugiAllocations()
    {
        s_bytes = 0;
        pugi::set_memory_management_functions(counted, std::free);
    }
    ~PugiAllocations() { pugi::set_memory_management_functions(std::malloc, std::free); }
    Q_DISABLE_COPY_MOVE(PugiAllocations)

    [[nodiscard]] static std::size_t bytes() { return s_bytes; }

private:
    static void *counted(std::size_t size)
    {
        s_bytes += size;
        return std::malloc(size);
    }

    static inline std::size_t s_bytes = 0;
};

/// The nodes and attributes below `parent`.
std::size_t partsOf(pugi::xml_node parent)
{
    std::size_t parts = 0;
    parent.find_node([&](pugi::xml_node node) {
        parts += 1 + std::size_t(std::distance(node.attributes_begin(), node.attributes_end()));
        return false;
    });
    return parts;
}

} // namespace

TEST(Xml, ReadsAnyDocumentInMemoryAndTimeInProportionToItsSize)
{
    const QString entity = "<!DOCTYPE S [<!ENTITY e \"" + QString(4000, 'x') + "\">]><S>";
    QString laughs = "<!DOCTYPE S [<!ENTITY l0 'xxxxxxxxxx'>";
    for (int level = 1; level < 8; ++level)
        laughs += QString("<!ENTITY l%1 '%2'>")
                      .arg(level)
                      .arg(QString("&l%1;").arg(level - 1).repeated(10));
    QString attributes;
    for (int attribute = 0; attribute < 50'000; ++attribute)
        attributes += QString(" a%1=''").arg(attribute);
    QString manyInOne = "<a";
    for (int attribute = 0; attribute < 500; ++attribute)
        manyInOne += QString(" a%1=''").arg(attribute);
    QString longNames;
    for (int attribute = 0; attribute < 25; ++attribute)
        longNames += QString(" d%1%2 CDATA 'x'").arg(attribute).arg(QString(4'000, 'n'));
    QString otherNames;
    for (int attribute = 0; attribute < 10'000; ++attribute)
        otherNames += QString(" d%1 CDATA #IMPLIED").arg(attribute);
    const struct
    {
        const char *what;
        QString text;
        bool isSound;
        std::size_t parts; ///< The nodes and attributes that the reader builds.
    } cases[] = {
        // Refused, and read as if the document type declared nothing.
        {"blow-up",
         "<?xml version=\"1.0\"?><!-- <!DOCTYPE -->" + entity + QString("&e;").repeated(25'000)
             + "</S>",
         false, 3},
        {"nested", laughs + "]><S>&l7;</S>", false, 3},
        {"defaults",
         "<!DOCTYPE S [<!ATTLIST a d CDATA '" + QString(1'000'000, 'x') + "'>]><S>"
             + QString("<a/>").repeated(200) + "</S>",
         false, 202},
        // Each element gets the names of the defaults as well.
        {"long names",
         "<!DOCTYPE S [<!ATTLIST a" + longNames + ">]><S>" + QString("<a/>").repeated(5'000)
             + "</S>",
         false, 2 + 5'000},
        // What an entity's elements get and cost counts at every reference to it.
        {"defaults in entities",
         "<!DOCTYPE S [<!ATTLIST a d CDATA '" + QString(1000, 'x') + "'><!ENTITY e '"
             + QString("<a/>").repeated(1000) + "'>]><S>" + QString("&e;").repeated(250) + "</S>",
         false, 3},
        {"attributes in entities",
         "<!DOCTYPE S [<!ENTITY e \"" + manyInOne + "/>\">]><S>" + QString("&e;").repeated(250)
             + "</S>",
         false, 3},
        // Reading every attribute against every other would take the square of their number.
        {"many attributes", "<!DOCTYPE S []><S" + attributes + "/>", false, 2 + 50'000},
        // Every element is read against every attribute that the document type declares, for
        // whatever element.
        {"attributes of other elements",
         "<!DOCTYPE S [<!ATTLIST z" + otherNames + ">]><S>" + QString("<a/>").repeated(100'000)
             + "</S>",
         false, 2 + 100'000},
        // What a comment, an instruction or character data holds cannot hide references that
        // follow it.
        {"references after markup in comments",
         "<!DOCTYPE S [<!ATTLIST d x CDATA '" + QString(1000, 'x') + "'><!ENTITY e '<d/>'>]><S>"
             + "<!--<a b=\"-->" + QString("&e;").repeated(10'000) + "\"<?pi <a b='?>"
             + QString("&e;").repeated(10'000) + "'<![CDATA[<a b=\"]]>"
             + QString("&e;").repeated(10'000) + "\"</S>",
         false, 8},
        // Read as a conforming reader reads them.
        {"many references",
         "<!DOCTYPE S [<!ENTITY e 'xx'>]><S>" + QString("<a>&e;</a>").repeated(100'000) + "</S>",
         true, 2 + 2 * 100'000},
        {"outer references",
         "<!DOCTYPE S SYSTEM 's.dtd'><S>" + QString("a&x;").repeated(100'000) + "</S>", true,
         2 + 2 * 100'000},
    };
    for (const auto &[what, text, isSound, parts] : cases) {
        const std::size_t size = std::size_t(text.size());
        pugi::xml_document document;
        const PeakMemory peak;
        const PugiAllocations allocations;
        EXPECT_EQ(parseXml(document, text), isSound) << what;
        if (PeakMemory::isTheProgramsOwn) {
            // Signed: the kernel counts a thread's pages in batches, so the figure can come out
            // a few pages below what it was at the start.
            EXPECT_LT(peak.growth(), qint64(64 * size + (16 << 20))) << what;
        }
        EXPECT_LT(allocations.bytes(), 64 * size + (1 << 20)) << what;
        EXPECT_EQ(partsOf(document), parts) << what;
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

TEST(Xml, DeepElementsAreReadAtTheDeepestLevelWithAllTheyHold)
{
    const auto nested = [](int levels, bool closed) {
        return "<R><a>" + QString("<e n='1'>").repeated(levels)
               + (closed ? QString("</e>").repeated(levels) : QString()) + "<b/></a></R>";
    };
    const auto deepest = [](const pugi::xml_document &document) {
        int most = 0;
        for (pugi::xml_node element : findElements(document, "e")) {
            int levels = 0;
            for (pugi::xml_node node = element; node != document; node = node.parent())
                ++levels;
            most = std::max(most, levels);
        }
        return most;
    };
    for (const bool closed : {true, false}) {
        pugi::xml_document document;
        EXPECT_FALSE(parseXml(document, nested(1000, closed)));
        const std::vector<pugi::xml_node> elements = findElements(document, "e");
        EXPECT_EQ(elements.size(), 1000U);
        EXPECT_TRUE(std::all_of(elements.begin(), elements.end(),
                                [](pugi::xml_node e) { return e.attribute("n"); }));
        EXPECT_EQ(deepest(document), 256);
        EXPECT_EQ(findElement(document, "b").parent().name(), std::string(closed ? "a" : "e"));
        // Each line is indented by no more than the deepest level.
        const auto written = prettyXml(document);
        ASSERT_TRUE(written);
        EXPECT_LT(written->size(), 2 * 1000 * (256 + 12));
    }
    pugi::xml_document document;
    EXPECT_TRUE(parseXml(document, nested(254, true)));
    EXPECT_EQ(deepest(document), 256);
}

TEST(Xml, ADocumentIsNotWrittenPastTheLimit)
{
    pugi::xml_document document;
    parseXml(document, "<R><a n='1'>text</a></R>");
    const QByteArray written = prettyXml(document).value();
    // The limit counts a line end as one byte.
    const int size = written.size() - written.count('\r');
    EXPECT_EQ(prettyXml(document, size), written);
    EXPECT_FALSE(prettyXml(document, size - 1));
}

TEST(Xml, WhatADamagedDocumentGaveIsWrittenAsSoundUtf8)
{
    const QByteArray sound =
        "<?xml version='1.0'?><!DOCTYPE s [<!ENTITY x 'y'>]><S><!-- c --><L n='zh_cn'/>"
        "<a x=\"1&amp;2\">t&lt;&#x4E2D;<![CDATA[ <> ]]><?pi v?></a><B><d n='VQ32'/>"
        "<p b='115200' c='COM3 中'/></B></S>";
    const char pieces[] = "<>/=\"'&#;x!-?[] \r\n\t\fa";
    // A text that references give is blank as well when they give only blanks.
    for (const char *text : {"<R><a>&#32;</a></R>", "<R><a>&#13;</a></R>",
                             "<R><a>&#9;&#10;<b/></a></R>", "<R><a>&#32;</b></a></R>"}) {
        pugi::xml_document first;
        parseXml(first, text);
        const QByteArray written = prettyXml(first).value();
        pugi::xml_document second;
        EXPECT_TRUE(parseXml(second, decode(written, utf8).value())) << text;
        EXPECT_EQ(prettyXml(second).value(), written) << text;
    }
    QRandomGenerator random(15);
    for (int round = 0; round < 3000; ++round) {
        QByteArray damaged = sound;
        for (int edit = random.bounded(1, 6); edit > 0; --edit) {
            const int at = random.bounded(damaged.size());
            if (random.bounded(3) == 0)
                damaged.remove(at, random.bounded(1, 4));
            else if (random.bounded(2) == 0)
                damaged.insert(at, pieces[random.bounded(int(sizeof pieces) - 1)]);
            else
                damaged.insert(at, "&#x" + QByteArray::number(random.bounded(0x120000), 16) + ';');
        }
        const auto text = decode(damaged, utf8);
        if (!text)
            continue;
        pugi::xml_document first;
        parseXml(first, *text);
        const QByteArray written = prettyXml(first).value();
        const auto writtenText = decode(written, utf8);
        ASSERT_TRUE(writtenText) << damaged.data();
        pugi::xml_document second;
        EXPECT_TRUE(parseXml(second, *writtenText)) << damaged.data();
        EXPECT_EQ(prettyXml(second).value(), written) << damaged.data();
    }
}
