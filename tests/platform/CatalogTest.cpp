#include "platform/Catalog.h"

#include "support/Testing.h"

using namespace platform;
using namespace support;

namespace {

QByteArray compiledCatalog(const QString &endianness)
{
    writeFile("tr.po", R"(
msgid ""
msgstr "Content-Type: text/plain; charset=UTF-8\n"
msgid "{} of {}"
msgstr "{1}之{0}"
msgid "Load {}"
msgstr "载入{"
)");
    runTool("msgfmt", {"--endianness=" + endianness, "-o", "tr.mo", "tr.po"});
    return readFile("tr.mo");
}

} // namespace

TEST(Catalog, TranslatesInEitherByteOrderAndFallsBackOnEnglish)
{
    for (const char *endianness : {"little", "big"}) {
        compiledCatalog(endianness);
        installCatalog("tr.mo");
        EXPECT_EQ(translated("{} of {}", 1, QString("{}")), "{}之1");
        EXPECT_EQ(translated("Load {}", "a"), "Load a");
        EXPECT_EQ(translated("Unknown"), "Unknown");
        EXPECT_EQ(translated(""), "");
        removeCatalog();
        EXPECT_EQ(translated("{} of {}", 1, 2), "1 of 2");
    }
}

TEST(Catalog, ADamagedFileIsRefused)
{
    const QByteArray content = compiledCatalog("little");
    for (int size = 0; size < content.size() - 1; ++size)
        EXPECT_FALSE(parseCatalog(content.left(size))) << size;
    for (const int field : {0, 8, 12, 16})
        EXPECT_FALSE(parseCatalog(QByteArray(content).replace(field, 4, "\xF0\xFF\xFF\xFF")));
}
